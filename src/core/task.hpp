// The coroutine task type, apart from the runtime: a header that declares tasks, or a body that
// only co_awaits other tasks, needs this alone. Starting tasks, timers and blocking jobs are in
// core/runtime.hpp.
#pragma once
#include <asio/awaitable.hpp>

namespace lib {

template <typename T>
using Task = asio::awaitable<T>;

}  // namespace lib
