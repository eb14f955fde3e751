#pragma once
// C++20 coroutine support under one name. The browser build's standard library (libc++ of
// Emscripten 3.1) has it only as the pre-standard <experimental/coroutine> of the Coroutines
// TS, whose types the compiler there looks up in std::experimental; this header gives both
// builds std::coroutine_handle and the standard awaiters.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
