// Coroutine: the standard coroutine names wherever the compiler runs C++20 coroutines. A standard
// library that still keeps them under std::experimental (libc++ 13, the one Emscripten's
// toolchain ships) gets them brought into std, so Sequence is written once against std.
#pragma once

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
