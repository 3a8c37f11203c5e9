/*
 * Runs coroutines on a set of worker threads and blocking jobs on a separate pool, so a slow job
 * does not hold up the coroutines. The process shares one Runtime, made on first use; spawn starts
 * detached tasks on it and logs their exceptions.
 */
#include "lib/runtime.hpp"

#include <thread>

#include "util/user_error.hpp"

namespace lib {

Runtime::Runtime(unsigned workers, unsigned blocking)
    : guard_(asio::make_work_guard(io_)), blocking_(blocking ? blocking : 8) {
  // hardware_concurrency may return 0 when the count is unknown; two workers is the floor.
  if (workers == 0) workers = std::max(2u, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { io_.run(); });
}

Runtime::~Runtime() { shutdown(); }

// Waiting work is dropped, not finished. Must not run on a worker thread, which would then join
// itself.
void Runtime::shutdown() {
  if (stopped_) return;
  stopped_ = true;
  guard_.reset();
  io_.stop();
  for (auto& t : threads_)
    if (t.joinable()) t.join();
  blocking_.stop();
  blocking_.join();
}

Runtime& runtime() {
  // Never destroyed: detached tasks may still run while the process exits.
  static Runtime* rt = new Runtime();
  return *rt;
}

void spawn(Task<void> task, std::string tag) {
  asio::co_spawn(runtime().executor(), std::move(task), [tag = std::move(tag)](std::exception_ptr ep) {
    if (!ep) return;
    try {
      std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      util::log_error(tag, e.what());
    } catch (...) {
      util::log_error(tag, "task ended abnormally");
    }
  });
}

Task<void> sleep_for(std::chrono::steady_clock::duration d) {
  asio::steady_timer timer(co_await asio::this_coro::executor, d);
  co_await timer.async_wait(asio::use_awaitable);
}

}  // namespace lib
