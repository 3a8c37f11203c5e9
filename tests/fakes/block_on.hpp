// Runs a coroutine of the product on the tests' runtime and waits for its result (tests only).
#pragma once
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <optional>
#include <source_location>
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

// How long block_on waits for one task: far above the longest a task of the tests takes on a
// loaded machine (a whole drop prepared under the sanitizers), and below the test runner's own
// time-out, so a task that never ends is named instead of hanging the program.
inline constexpr std::chrono::seconds kTaskCeiling{900};

namespace detail {
template <typename T>
lib::Task<void> store_result(lib::Task<T> task, std::optional<T>* out) {
  out->emplace(co_await std::move(task));
}

// The task still refers to the caller's frame, so a task past the ceiling ends the program.
inline void wait_or_end(std::future<void>& finished, const std::source_location& where) {
  if (finished.wait_for(kTaskCeiling) == std::future_status::ready) return;
  std::fprintf(stderr, "%s:%u: the task given to block_on did not end within %lld s\n", where.file_name(),
               static_cast<unsigned>(where.line()), static_cast<long long>(kTaskCeiling.count()));
  std::fflush(stderr);
  std::abort();
}
}  // namespace detail

template <typename T>
T block_on(lib::Task<T> task, const std::source_location where = std::source_location::current()) {
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  if constexpr (std::is_void_v<T>) {
    asio::co_spawn(test_runtime().executor(), std::move(task), [&done](std::exception_ptr e) {
      if (e) done.set_exception(e);
      else done.set_value();
    });
    detail::wait_or_end(finished, where);
    finished.get();
  } else {
    std::optional<T> out;
    asio::co_spawn(test_runtime().executor(), detail::store_result(std::move(task), &out),
                   [&done](std::exception_ptr e) {
                     if (e) done.set_exception(e);
                     else done.set_value();
                   });
    detail::wait_or_end(finished, where);
    finished.get();
    return std::move(*out);
  }
}

}  // namespace fakes
