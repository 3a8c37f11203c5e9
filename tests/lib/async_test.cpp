// The coroutine building blocks: the fair semaphore and mutex, named mutexes and the bounded
// task group.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include <asio/strand.hpp>
#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>

#include "block_on.hpp"
#include "core/async/keyed_mutex.hpp"
#include "core/async/semaphore.hpp"
#include "core/async/task_group.hpp"
#include "core/pixel_budget.hpp"
#include "support/wait.hpp"

namespace {

using namespace std::chrono_literals;
using lib::async::KeyedMutex;
using lib::async::Mutex;
using lib::async::Semaphore;
using lib::async::TaskGroup;

// Waits for what the test needs, at most the event ceiling; a failure names what never came.
template <typename Pred>
void wait_until(Pred pred, const char* what) {
  if (!support::wait_until(pred, support::kEventCeiling, 1ms)) ADD_FAILURE() << "waited in vain for " << what;
}

lib::Task<void> take_turn(Mutex& m, int me, std::vector<int>& order, std::mutex& om) {
  auto guard = co_await m.lock();
  std::lock_guard lock(om);
  order.push_back(me);
}

TEST(AsyncMutex, WaitersGetTheLockInTheOrderTheyAsked) {
  Mutex m;
  auto held = fakes::block_on(m.lock());
  EXPECT_TRUE(m.held());
  EXPECT_FALSE(m.try_lock());
  std::vector<int> order;
  std::mutex om;
  std::atomic<int> ended{0};
  for (int i = 0; i < 6; ++i) {
    asio::co_spawn(fakes::test_runtime().executor(), take_turn(m, i, order, om), [&](std::exception_ptr) { ++ended; });
    wait_until([&] { return m.waiting() == static_cast<std::size_t>(i + 1); }, "the next waiter");
  }
  EXPECT_TRUE(order.empty());
  held.release();
  wait_until([&] { return ended.load() == 6; }, "every waiter's turn");
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_FALSE(m.held());
}

TEST(AsyncSemaphore, PermitsAreCountedAndComeBackWhenDropped) {
  Semaphore s(2);
  auto a = s.try_acquire();
  auto b = fakes::block_on(s.acquire());
  ASSERT_TRUE(a);
  EXPECT_TRUE(b.owns());
  EXPECT_FALSE(s.try_acquire());
  EXPECT_EQ(s.available(), 0u);
  {
    Semaphore::Permit moved = std::move(b);
    EXPECT_FALSE(b.owns());
  }
  EXPECT_EQ(s.available(), 1u);
  a->release();
  a->release();  // a second release gives nothing back twice
  EXPECT_EQ(s.available(), 2u);
}

TEST(PixelBudget, DecodesAtOnceHoldAtMostTheBudget) {
  lib::PixelBudget budget(100);
  // Sizes that fit beside others, one that needs it all and one larger than all of it.
  const std::uint64_t sizes[] = {10, 60, 100, 250, 1, 45, 55, 99};
  std::atomic<std::uint64_t> held{0}, most{0};
  std::vector<std::thread> decoders;
  for (int round = 0; round < 4; ++round)
    for (std::uint64_t n : sizes)
      decoders.emplace_back([&, n] {
        auto permit = budget.acquire(n);
        EXPECT_EQ(permit.pixels(), std::min<std::uint64_t>(n, 100));
        std::uint64_t now = held += permit.pixels();
        for (std::uint64_t seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        std::this_thread::sleep_for(1ms);
        held -= permit.pixels();
      });
  for (auto& t : decoders) t.join();
  EXPECT_LE(most.load(), 100u);
  EXPECT_LE(budget.peak(), 100u);
  EXPECT_EQ(budget.granted(), 4 * std::size(sizes));
  EXPECT_EQ(budget.in_use(), 0u);

  // A moved permit gives its pixels back once.
  auto a = budget.acquire(30);
  lib::PixelBudget::Permit b = std::move(a);
  EXPECT_EQ(budget.in_use(), 30u);
  a.release();
  EXPECT_EQ(budget.in_use(), 30u);
  b.release();
  b.release();
  EXPECT_EQ(budget.in_use(), 0u);
}

TEST(PixelBudget, PngHeadersGiveSizeAndInterlacing) {
  auto header = [](std::uint32_t w, std::uint32_t h, char interlace) {
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (std::uint32_t v : {w, h})
      for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>(v >> shift & 0xFF));
    b += std::string("\x08\x06\0\0", 4);
    b.push_back(interlace);
    return b;
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<std::uint32_t> width, height;
    bool interlaced;
  };
  const Case cases[] = {
      {"plain", header(11000, 11000, 0), 11000, 11000, false},
      {"interlaced", header(3, 0x01020304, 1), 3, 0x01020304, true},
      {"cut short", header(4, 4, 0).substr(0, 28), {}, {}, false},
      {"another first chunk", [&] { auto b = header(4, 4, 0); b[12] = 'i'; return b; }(), {}, {}, false},
      {"not a PNG", "\xFF\xD8\xFF\xE0 and more bytes than a header", {}, {}, false},
  };
  for (const Case& c : cases) {
    auto got = lib::read_png_header(c.bytes);
    ASSERT_EQ(got.has_value(), c.width.has_value()) << c.what;
    if (!got) continue;
    EXPECT_EQ(got->width, *c.width) << c.what;
    EXPECT_EQ(got->height, *c.height) << c.what;
    EXPECT_EQ(got->interlaced, c.interlaced) << c.what;
  }
}

TEST(AsyncSemaphore, AWaiterThatGoesAwayTakesNoPermitWithIt) {
  Semaphore s(1);
  auto held = fakes::block_on(s.acquire());
  auto wait_for_one = [&]() -> lib::Task<void> { auto p = co_await s.acquire(); };
  auto abandon = std::make_shared<asio::cancellation_signal>();  // signals may still be queued at the end
  auto ended = std::make_shared<std::atomic<bool>>(false);
  // A cancellation signal is emitted where its operation runs: the waiter and the signals share
  // one strand of the multi-threaded runtime.
  auto strand = asio::make_strand(fakes::test_runtime().executor());
  asio::co_spawn(strand, wait_for_one(),
                 asio::bind_cancellation_slot(abandon->slot(), [ended](std::exception_ptr) { *ended = true; }));
  wait_until([&] { return s.waiting() == 1; }, "the waiter");
  // The waiter may not be listening yet when the first signal goes out: signal until it has gone.
  wait_until(
      [&] {
        if (ended->load()) return true;
        asio::post(strand, [abandon] { abandon->emit(asio::cancellation_type::terminal); });
        std::this_thread::sleep_for(2ms);
        return ended->load();
      },
      "the abandoned waiter's end");
  // The signals still queued run before this one: none is left once the test ends.
  auto drained = std::make_shared<std::atomic<bool>>(false);
  asio::post(strand, [drained] { *drained = true; });
  wait_until([&] { return drained->load(); }, "the queued signals");
  held.release();  // handed to the waiter that has gone, which gives it back
  EXPECT_EQ(s.available(), 1u);
  EXPECT_EQ(s.waiting(), 0u);
  EXPECT_TRUE(s.try_acquire());
}

TEST(KeyedMutexes, OneNameTakesTurnsOtherNamesDoNot) {
  KeyedMutex names;
  auto a = fakes::block_on(names.lock("a"));
  auto b = fakes::block_on(names.lock("b"));  // would never return if names shared one lock
  EXPECT_EQ(names.size(), 2u);

  std::atomic<bool> second_has_a{false};
  auto second = [&]() -> lib::Task<void> {
    auto g = co_await names.lock("a");
    second_has_a = true;
  };
  std::atomic<bool> ended{false};
  asio::co_spawn(fakes::test_runtime().executor(), second(), [&](std::exception_ptr) { ended = true; });
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(second_has_a.load());
  { auto drop = std::move(a); }
  wait_until([&] { return ended.load(); }, "the second lock of \"a\"");
  EXPECT_TRUE(second_has_a.load());
  { auto drop = std::move(b); }
  EXPECT_EQ(names.size(), 0u);  // entries go with their last user
}

TEST(TaskGroups, AtMostTheLimitRunAndEveryIndexComesBackOnce) {
  std::atomic<int> running{0}, most{0}, started{0};
  auto job = [&](std::size_t i) -> lib::Task<std::size_t> {
    int now = ++running;
    ++started;
    int seen = most.load();
    while (now > seen && !most.compare_exchange_weak(seen, now)) {
    }
    // The first job waits for the second to start (at most the event ceiling): two run at once
    // by arrangement, not by the scheduler's grace.
    auto end = std::chrono::steady_clock::now() + support::kEventCeiling;
    while (started.load() < 2 && std::chrono::steady_clock::now() < end) co_await lib::sleep_for(1ms);
    co_await lib::sleep_for(2ms);
    --running;
    co_return i * 10;
  };
  auto done = fakes::block_on(lib::async::run_bounded<std::size_t>(25, 4, job));
  ASSERT_EQ(done.size(), 25u);
  std::set<std::size_t> indices;
  for (const auto& [i, r] : done) {
    EXPECT_EQ(r, i * 10);
    indices.insert(i);
  }
  EXPECT_EQ(indices.size(), 25u);
  EXPECT_LE(most.load(), 4);
  EXPECT_GE(most.load(), 2);
  EXPECT_TRUE(fakes::block_on(lib::async::run_bounded<int>(0, 4, job)).empty());
}

TEST(TaskGroups, AThrowingJobStopsTheRestAndReachesTheCaller) {
  std::atomic<int> started{0};
  std::atomic<bool> saw_stop{false};
  // Job 0 runs until told to stop; job 1 throws. The caller must hear of the throw once job 0 has
  // ended, and nothing after them starts.
  auto job = [&](std::size_t i, std::stop_token stop) -> lib::Task<int> {
    ++started;
    if (i == 1) throw std::runtime_error("job broke");
    auto end = std::chrono::steady_clock::now() + support::kEventCeiling;
    while (i == 0 && !stop.stop_requested() && std::chrono::steady_clock::now() < end) co_await lib::sleep_for(1ms);
    if (i == 0) saw_stop = stop.stop_requested();
    co_return 0;
  };
  try {
    fakes::block_on(lib::async::run_bounded<int>(10, 2, job));
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "job broke");
  }
  EXPECT_TRUE(saw_stop.load());
  EXPECT_EQ(started.load(), 2);
}

TEST(TaskGroups, FailedResultsStopNothingAndAStoppedGroupStartsNothing) {
  std::atomic<int> started{0};
  auto job = [&](std::size_t i) -> lib::Task<lib::Status> {
    ++started;
    if (i % 2 == 0) co_return lib::fail(lib::CommandError::state("odd one out"));
    co_return lib::Status();
  };
  auto done = fakes::block_on(lib::async::run_bounded<lib::Status>(8, 3, job));
  EXPECT_EQ(done.size(), 8u);
  EXPECT_EQ(started.load(), 8);

  started = 0;
  TaskGroup group(3);
  group.request_stop();
  EXPECT_TRUE(fakes::block_on(group.run<lib::Status>(8, job)).empty());
  EXPECT_EQ(started.load(), 0);
}

}  // namespace
