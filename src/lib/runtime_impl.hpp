// Template parts of the runtime; included by runtime.hpp only.
#pragma once
#include <asio/async_result.hpp>
#include <asio/dispatch.hpp>

#include "util/user_error.hpp"

namespace lib {

// Runs fn on the blocking pool while the awaiting coroutine is suspended, then resumes it with the
// value. An exception from fn becomes an error built from the sentence, the tag and the report.
template <typename F>
auto run_blocking_with(std::string sentence, std::string tag, F fn)
    -> Task<typename detail::as_result<std::invoke_result_t<F>>::type> {
  using R = typename detail::as_result<std::invoke_result_t<F>>::type;
  auto ex = co_await asio::this_coro::executor;
  // Shared because the job writes them on a pool thread and the coroutine reads them after
  // resuming; an outcome left empty means fn threw.
  auto outcome = std::make_shared<std::optional<R>>();
  auto report = std::make_shared<std::string>();
  co_await asio::async_initiate<decltype(asio::use_awaitable), void()>(
      [&](auto handler) {
        // Keeps the coroutine's executor from running out of work while the job is on the other
        // pool.
        auto work = asio::make_work_guard(ex);
        asio::post(runtime().blocking_pool(),
                   [fn = std::move(fn), handler = std::move(handler), work = std::move(work), outcome,
                    report]() mutable {
                     try {
                       if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
                         fn();
                         outcome->emplace(R{});
                       } else {
                         outcome->emplace(fn());
                       }
                     } catch (const std::exception& e) {
                       *report = std::string("job ended abnormally: ") + e.what();
                     } catch (...) {
                       *report = "job ended abnormally";
                     }
                     // Hands the handler back to the coroutine's executor, so the code after the
                     // co_await does not run on a blocking thread.
                     auto wex = work.get_executor();
                     asio::dispatch(wex, [handler = std::move(handler)]() mutable { std::move(handler)(); });
                   });
      },
      asio::use_awaitable);
  if (outcome->has_value()) co_return std::move(**outcome);
  co_return fail(util::user_error(sentence, tag, *report));
}

}  // namespace lib
