/*
 * Runs coroutine tasks on several threads that share one event loop. The constructor stores a link
 * to the Runtime in that loop; Runtime::of follows it back from an executor, which is how the free
 * spawn finds where to start a task. shutdown ends the loop and its threads first, then blocking_.
 */
#include "core/runtime.hpp"

#include <stdexcept>
#include <thread>

#include "core/user_error.hpp"

namespace lib {

namespace {

// Kept in the runtime's event loop: the way from an executor back to its runtime.
struct RuntimeLink : asio::detail::execution_context_service_base<RuntimeLink> {
  RuntimeLink(asio::execution_context& ctx, Runtime* r) : execution_context_service_base(ctx), owner(r) {}
  // use_service needs a constructor taking only the context. Runtime::of tests has_service first,
  // so it doesn't create a link with a null owner.
  explicit RuntimeLink(asio::execution_context& ctx) : RuntimeLink(ctx, nullptr) {}
  void shutdown() override {}
  Runtime* owner;
};

}  // namespace

Runtime::Runtime(unsigned workers, unsigned blocking)
    : guard_(asio::make_work_guard(io_)), blocking_(blocking ? blocking : 8) {
  // Registered before the threads start, so tasks running on them can already find their runtime.
  asio::make_service<RuntimeLink>(io_, this);
  // hardware_concurrency may return 0 when the count is unknown; the minimum of 2 covers that.
  if (workers == 0) workers = std::max(2u, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { io_.run(); });
}

Runtime::~Runtime() { shutdown(); }

// Must not run on one of the loop's own threads, which would then join itself. Later calls, such
// as the destructor's, return at once.
void Runtime::shutdown() {
  if (stopped_) return;
  stopped_ = true;
  guard_.reset();
  // Makes run() return without waiting for pending tasks, which could otherwise hold up the joins
  // below.
  io_.stop();
  for (auto& t : threads_)
    if (t.joinable()) t.join();
  blocking_.stop();
  blocking_.join();
}

Runtime& Runtime::of(const asio::any_io_executor& ex) {
  asio::execution_context& ctx = asio::query(ex, asio::execution::context);
  if (!asio::has_service<RuntimeLink>(ctx)) throw std::logic_error("the task does not run on a runtime");
  return *asio::use_service<RuntimeLink>(ctx).owner;
}

void Runtime::spawn(Task<void> task, std::string tag) {
  // Nobody awaits a spawned task, so its exception ends here, logged under the tag.
  asio::co_spawn(executor(), std::move(task), [tag = std::move(tag)](std::exception_ptr ep) {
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

void spawn(const asio::any_io_executor& ex, Task<void> task, std::string tag) {
  Runtime::of(ex).spawn(std::move(task), std::move(tag));
}

Task<void> sleep_for(std::chrono::steady_clock::duration d) {
  asio::steady_timer timer(co_await asio::this_coro::executor, d);
  co_await timer.async_wait(asio::use_awaitable);
}

}  // namespace lib
