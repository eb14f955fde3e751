// One libFuzzer executable per target; PAWTRAIL_FUZZ_ENTRY names its entry (tests/fuzz/CMakeLists.txt).
#include "tests/fuzz/fuzz_targets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::PAWTRAIL_FUZZ_ENTRY(data, size);
  return 0;
}
