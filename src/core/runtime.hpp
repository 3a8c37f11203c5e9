// The asynchronous runtime: a worker pool running C++20 coroutines, timers, and a separate
// blocking pool for file, process and image work.
#pragma once
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/this_coro.hpp>

#include "core/result.hpp"
#include "core/task.hpp"

namespace lib {

class Runtime {
 public:
  // Threads default to the number of cores (at least 2) for workers, 8 for the blocking pool.
  explicit Runtime(unsigned workers = 0, unsigned blocking = 8);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  asio::any_io_executor executor() { return io_.get_executor(); }
  asio::thread_pool& blocking_pool() { return blocking_; }

  // Starts a detached task on this runtime. An exception escaping it is logged.
  void spawn(Task<void> task, std::string tag = "task");

  // Stops the workers and waits for them. Tasks still pending are dropped.
  void shutdown();

  // The runtime whose workers run `ex`; throws std::logic_error for an executor of another context.
  static Runtime& of(const asio::any_io_executor& ex);

 private:
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> guard_;
  asio::thread_pool blocking_;
  std::vector<std::thread> threads_;
  bool stopped_ = false;
};

// Starts a detached task on the runtime of `ex`.
void spawn(const asio::any_io_executor& ex, Task<void> task, std::string tag = "task");

// Waits on a runtime timer.
Task<void> sleep_for(std::chrono::steady_clock::duration d);

// Runs fn() -> T (or Result<T>) on the blocking pool without holding a worker.
// A job that throws becomes the state error "That didn't go through — try again."
// with one line "ostrel: background job — {report}" on standard error.
namespace detail {
template <typename T>
struct as_result { using type = Result<T>; };
template <typename T>
struct as_result<Result<T>> { using type = Result<T>; };
}  // namespace detail

template <typename F>
auto run_blocking_with(std::string sentence, std::string tag, F fn)
    -> Task<typename detail::as_result<std::invoke_result_t<F>>::type>;

template <typename F>
auto run_blocking(F fn) -> Task<typename detail::as_result<std::invoke_result_t<F>>::type> {
  return run_blocking_with("That didn't go through — try again.", "background job", std::move(fn));
}

}  // namespace lib

#include "core/runtime_impl.hpp"
