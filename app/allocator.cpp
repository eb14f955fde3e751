// The desktop game allocates through mimalloc (linked ahead of the C library, so every library of
// the process, ours and Bullet's, uses it), with its heap on transparent huge pages where the
// system offers them on request. A headless run's start-up builds some ten thousand small objects
// from content: the C library's allocator cost a quarter of its instructions, and the first touch
// of each 4 KiB heap page a fault of its own (about 1,000 of the 1,600 of a start-up).
//
// The option must be set before the allocator's first use, which comes while the shared libraries
// are started, before any constructor of ours: a pre-initialisation function of the executable
// runs ahead of them all. It only stores the option's value. Without huge pages (or with them
// switched off by the system) the heap is the same, on ordinary pages.
#include <mimalloc.h>

namespace {
void UseLargePages() { mi_option_enable(mi_option_large_os_pages); }
}  // namespace

__attribute__((section(".preinit_array"), used)) static void (*const g_useLargePages)() = UseLargePages;
