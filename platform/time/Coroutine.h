#pragma once

// The only include of the coroutine support library. The web toolchain's
// standard library has the pre-standard <experimental/coroutine> only, so the
// names we use are aliased into ws::co from whichever header exists. Define
// WS_EXPERIMENTAL_COROUTINE to force the old header.
#if !defined(WS_EXPERIMENTAL_COROUTINE) && __has_include(<coroutine>)
#include <coroutine>
namespace ws::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace ws::co
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace ws::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace ws::co
#else
#error "this toolchain offers no coroutine support"
#endif
