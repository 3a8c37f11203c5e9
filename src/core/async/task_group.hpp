// A bounded group of concurrent jobs over the indices 0..n-1: at most `limit` run at a time and a
// new one starts whenever one ends, taking the indices in order. Results come back in the order
// the jobs finished.
//
//   lib::async::TaskGroup group(16);
//   auto done = co_await group.run<lib::Status>(items.size(), [&](std::size_t i, std::stop_token stop) {
//     return fetch(items[i], stop);
//   });
//
// A job is a callable taking the index (and, when it accepts one, the group's stop token) and
// returning a lib::Task<R>. Each worker keeps its own copy of the callable, so what the callable
// holds lives as long as the worker that uses it. The group stops on the first job that throws:
// no further job starts, the running ones see the stop token fire, and once they have all ended
// the exception reaches the caller. A group that is destroyed (its caller abandoned) stops the
// same way. A failed result is a result like any other and stops nothing.
#pragma once
#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <utility>
#include <vector>

#include <asio/co_spawn.hpp>
#include <asio/this_coro.hpp>

#include "core/completion.hpp"
#include "core/runtime.hpp"

namespace lib::async {

class TaskGroup {
 public:
  explicit TaskGroup(std::size_t limit) : limit_(std::max<std::size_t>(limit, 1)) {}
  ~TaskGroup() { stop_.request_stop(); }
  TaskGroup(const TaskGroup&) = delete;
  TaskGroup& operator=(const TaskGroup&) = delete;

  std::stop_token token() const { return stop_.get_token(); }
  void request_stop() { stop_.request_stop(); }
  std::size_t limit() const { return limit_; }

  template <typename R, typename Job>
  Task<std::vector<std::pair<std::size_t, R>>> run(std::size_t n, Job job);

 private:
  template <typename R>
  struct Run {
    std::mutex m;
    std::size_t next = 0;
    std::size_t total = 0;
    std::size_t running = 0;
    std::vector<std::pair<std::size_t, R>> done;  // in finishing order
    std::exception_ptr error;
    std::stop_source stop;
    std::shared_ptr<Completion<bool>> finished;

    std::optional<std::size_t> take() {
      std::lock_guard lock(m);
      if (error || stop.stop_requested() || next >= total) return std::nullopt;
      return next++;
    }
    void put(std::size_t i, R r) {
      std::lock_guard lock(m);
      done.emplace_back(i, std::move(r));
    }
    // Called once per worker, however it ended.
    void worker_ended(std::exception_ptr e) {
      bool last = false;
      {
        std::lock_guard lock(m);
        if (e && !error) error = e;
        last = --running == 0;
      }
      if (e) stop.request_stop();
      if (last) finished->set(true);
    }
  };

  template <typename R, typename Job>
  static Task<void> worker(std::shared_ptr<Run<R>> run, Job job) {
    while (auto i = run->take()) {
      if constexpr (std::is_invocable_v<Job&, std::size_t, std::stop_token>) {
        R r = co_await job(*i, run->stop.get_token());
        run->put(*i, std::move(r));
      } else {
        R r = co_await job(*i);
        run->put(*i, std::move(r));
      }
    }
  }

  std::size_t limit_;
  std::stop_source stop_;
};

template <typename R, typename Job>
Task<std::vector<std::pair<std::size_t, R>>> TaskGroup::run(std::size_t n, Job job) {
  if (n == 0 || stop_.stop_requested()) co_return std::vector<std::pair<std::size_t, R>>{};
  auto ex = co_await asio::this_coro::executor;
  auto r = std::make_shared<Run<R>>();
  r->total = n;
  r->stop = stop_;
  r->finished = Completion<bool>::create(ex);
  const std::size_t workers = std::min(limit_, n);
  r->running = workers;
  // The completion handler runs however the worker ended, so the count always comes down.
  for (std::size_t w = 0; w < workers; ++w)
    asio::co_spawn(ex, worker<R, Job>(r, job), [r](std::exception_ptr e) { r->worker_ended(e); });
  co_await r->finished->wait();
  std::exception_ptr error;
  {
    std::lock_guard lock(r->m);
    error = r->error;
  }
  if (error) std::rethrow_exception(error);
  std::lock_guard lock(r->m);
  co_return std::move(r->done);
}

// The same through a group of its own.
template <typename R, typename Job>
Task<std::vector<std::pair<std::size_t, R>>> run_bounded(std::size_t n, std::size_t limit, Job job) {
  TaskGroup group(limit);
  co_return co_await group.run<R>(n, std::move(job));
}

}  // namespace lib::async
