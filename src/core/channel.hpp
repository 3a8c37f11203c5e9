// An unbounded first-in-first-out channel with any number of senders and one receiver.
#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace lib {

template <typename T>
class Channel {
 public:
  // False when the receiver has gone; senders ignore that.
  bool send(T v) {
    {
      std::lock_guard lock(m_);
      if (closed_) return false;
      q_.push_back(std::move(v));
    }
    cv_.notify_one();
    return true;
  }
  // Waits for the next message; nothing once closed and drained.
  std::optional<T> recv() {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return !q_.empty() || closed_; });
    if (q_.empty()) return std::nullopt;
    T v = std::move(q_.front());
    q_.pop_front();
    return v;
  }
  std::optional<T> recv_for(std::chrono::milliseconds d) {
    std::unique_lock lock(m_);
    if (!cv_.wait_for(lock, d, [&] { return !q_.empty() || closed_; })) return std::nullopt;
    if (q_.empty()) return std::nullopt;
    T v = std::move(q_.front());
    q_.pop_front();
    return v;
  }
  // Whether close() was called (messages sent before it may still be waiting).
  bool closed() {
    std::lock_guard lock(m_);
    return closed_;
  }
  void close() {
    {
      std::lock_guard lock(m_);
      closed_ = true;
    }
    cv_.notify_all();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<T> q_;
  bool closed_ = false;
};

}  // namespace lib
