// Runs a job over indices 0..n-1 with at most `limit` of them in flight: a new one starts
// whenever one finishes. Results come back in the order the jobs finished.
//
// The job is a copyable value with a coroutine member `lib::Task<R> run(std::size_t i)`; each
// worker keeps its own copy, so the job's members live as long as the worker that uses them.
#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/this_coro.hpp>

#include "lib/completion.hpp"
#include "lib/runtime.hpp"

namespace modrinth::bounded {

template <typename R>
struct Pool {
  std::mutex m;
  std::size_t next = 0;
  std::size_t total = 0;
  std::size_t running = 0;
  std::vector<std::pair<std::size_t, R>> done;  // in finishing order
  std::shared_ptr<lib::Completion<bool>> finished;
};

template <typename R, typename Job>
lib::Task<void> worker(Job job, std::shared_ptr<Pool<R>> pool) {
  for (;;) {
    std::size_t i = 0;
    {
      std::lock_guard lock(pool->m);
      if (pool->next >= pool->total) break;
      i = pool->next++;
    }
    R result = co_await job.run(i);
    std::lock_guard lock(pool->m);
    pool->done.emplace_back(i, std::move(result));
  }
  bool last = false;
  {
    std::lock_guard lock(pool->m);
    last = --pool->running == 0;
  }
  if (last) pool->finished->set(true);
}

template <typename R, typename Job>
lib::Task<std::vector<std::pair<std::size_t, R>>> run(Job job, std::size_t n, std::size_t limit) {
  if (n == 0) co_return std::vector<std::pair<std::size_t, R>>{};
  auto ex = co_await asio::this_coro::executor;
  auto pool = std::make_shared<Pool<R>>();
  pool->total = n;
  pool->running = std::min(std::max<std::size_t>(limit, 1), n);
  pool->finished = lib::Completion<bool>::create(ex);
  std::size_t workers = pool->running;
  for (std::size_t w = 0; w < workers; ++w) asio::co_spawn(ex, worker<R, Job>(job, pool), asio::detached);
  co_await pool->finished->wait();
  std::lock_guard lock(pool->m);
  co_return std::move(pool->done);
}

}  // namespace modrinth::bounded
