// A one-shot completion that a coroutine awaits and any thread fulfils. Built on a thread-safe
// channel rather than a custom initiation: simple, and free of the lambda-in-coroutine pitfalls
// of older GCC.
#pragma once
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

#include <asio/any_io_executor.hpp>
#include <asio/experimental/concurrent_channel.hpp>
#include <asio/post.hpp>
#include <asio/redirect_error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

namespace lib {

template <typename T>
class Completion : public std::enable_shared_from_this<Completion<T>> {
 public:
  explicit Completion(asio::any_io_executor ex) : channel_(ex, 1) {}
  static std::shared_ptr<Completion> create(asio::any_io_executor ex) { return std::make_shared<Completion>(ex); }

  // Fulfils the completion from any thread; only the first value counts. The wake-up waits in
  // the channel's one buffer slot when nobody waits yet, so a set() that comes before or during
  // the start of wait() is never lost.
  void set(T value) {
    {
      std::lock_guard lock(m_);
      if (value_) return;
      value_.emplace(std::move(value));
    }
    channel_.try_send(std::error_code(), true);
  }

  asio::awaitable<T> wait() {
    auto self = this->shared_from_this();
    co_await channel_.async_receive(asio::use_awaitable);
    std::lock_guard lock(m_);
    co_return std::move(*value_);
  }

 private:
  std::mutex m_;
  std::optional<T> value_;
  asio::experimental::concurrent_channel<void(std::error_code, bool)> channel_;
};

}  // namespace lib
