// A one-shot completion that a coroutine awaits and any thread fulfils. Built on a timer rather
// than a custom initiation: simple, and free of the lambda-in-coroutine pitfalls of older GCC.
#pragma once
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

#include <asio/any_io_executor.hpp>
#include <asio/post.hpp>
#include <asio/redirect_error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

namespace lib {

template <typename T>
class Completion : public std::enable_shared_from_this<Completion<T>> {
 public:
  explicit Completion(asio::any_io_executor ex) : ex_(ex), timer_(ex) {
    timer_.expires_at(std::chrono::steady_clock::time_point::max());
  }
  static std::shared_ptr<Completion> create(asio::any_io_executor ex) { return std::make_shared<Completion>(ex); }

  // Fulfils the completion from any thread; only the first value counts.
  void set(T value) {
    auto self = this->shared_from_this();
    asio::post(ex_, [self, value = std::move(value)]() mutable {
      if (self->value_) return;
      self->value_ = std::move(value);
      self->timer_.cancel();
    });
  }

  asio::awaitable<T> wait() {
    auto self = this->shared_from_this();
    while (!value_) {
      std::error_code ec;
      co_await timer_.async_wait(asio::redirect_error(asio::use_awaitable, ec));
    }
    co_return std::move(*value_);
  }

 private:
  asio::any_io_executor ex_;
  asio::steady_timer timer_;
  std::optional<T> value_;
};

}  // namespace lib
