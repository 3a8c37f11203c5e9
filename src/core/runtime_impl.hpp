// Template parts of the runtime; included by runtime.hpp only.
#pragma once
#include "core/completion.hpp"
#include "core/user_error.hpp"

namespace lib {

// Runs a callable on the blocking pool while the calling coroutine is suspended, then resumes it
// with the outcome passed through a shared completion. The parameters are taken by value, so they
// live in the coroutine frame until the job is done.
template <typename F>
auto run_blocking_with(std::string sentence, std::string tag, F fn)
    -> Task<typename detail::as_result<std::invoke_result_t<F>>::type> {
  using R = typename detail::as_result<std::invoke_result_t<F>>::type;
  struct Done {
    std::optional<R> value;
    std::string report;
  };
  asio::any_io_executor ex = co_await asio::this_coro::executor;
  auto done = Completion<std::shared_ptr<Done>>::create(ex);
  asio::post(Runtime::of(ex).blocking_pool(), [fn = std::move(fn), done]() mutable {
    auto d = std::make_shared<Done>();
    try {
      if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
        fn();
        d->value.emplace(R{});
      } else {
        d->value.emplace(fn());
      }
    } catch (const std::exception& e) {
      d->report = std::string("job ended abnormally: ") + e.what();
    } catch (...) {
      d->report = "job ended abnormally";
    }
    done->set(std::move(d));
  });
  std::shared_ptr<Done> d = co_await done->wait();
  // The value is empty only when fn threw. A failed Result returned by fn is a value too and
  // passes through unchanged.
  if (d->value.has_value()) co_return std::move(*d->value);
  co_return fail(util::user_error(sentence, tag, d->report));
}

}  // namespace lib
