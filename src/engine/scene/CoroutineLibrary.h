// The coroutine library types under one name: the standard header where the C++ library has it, else its
// experimental forerunner (the browser toolchain's library), which the compiler accepts in its place.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>

namespace zx::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
}  // namespace zx::coro
#else
#include <experimental/coroutine>

namespace zx::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
}  // namespace zx::coro
#endif
