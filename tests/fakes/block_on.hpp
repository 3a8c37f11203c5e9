// Runs a coroutine of the product on the tests' runtime and waits for its result (tests only).
#pragma once
#include <exception>
#include <future>
#include <optional>
#include <type_traits>

#include <asio/co_spawn.hpp>

#include "core/runtime.hpp"

namespace fakes {

// The runtime a test program runs product coroutines on; never destroyed, so a transfer that
// finishes while the program exits still finds it.
inline lib::Runtime& test_runtime() {
  static lib::Runtime* runtime = new lib::Runtime();
  return *runtime;
}

namespace detail {
template <typename T>
lib::Task<void> store_result(lib::Task<T> task, std::optional<T>* out) {
  out->emplace(co_await std::move(task));
}
}  // namespace detail

template <typename T>
T block_on(lib::Task<T> task) {
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  if constexpr (std::is_void_v<T>) {
    asio::co_spawn(test_runtime().executor(), std::move(task), [&done](std::exception_ptr e) {
      if (e) done.set_exception(e);
      else done.set_value();
    });
    finished.get();
  } else {
    std::optional<T> out;
    asio::co_spawn(test_runtime().executor(), detail::store_result(std::move(task), &out),
                   [&done](std::exception_ptr e) {
                     if (e) done.set_exception(e);
                     else done.set_value();
                   });
    finished.get();
    return std::move(*out);
  }
}

}  // namespace fakes
