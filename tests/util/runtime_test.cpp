/*
 * Runs coroutines on a lib::Runtime and brings what they saw back to the gtest thread through a
 * std::promise. The coroutine holds only a pointer to that promise on the test's stack, so the
 * test blocks on the future before its scope ends.
 */
#include <gtest/gtest.h>

#include <future>

#include "core/runtime.hpp"

// Coroutines take what they need as parameters: a capturing lambda would dangle once it returns.
static lib::Task<void> blocking_cases(std::promise<std::pair<int, std::string>>* done) {
  auto good = co_await lib::run_blocking([] { return lib::Result<int>(41 + 1); });
  // The exception reaches the coroutine as a failed Result, not as a throw out of co_await; the
  // test expects a general sentence in place of "boom".
  auto bad = co_await lib::run_blocking([]() -> lib::Result<int> { throw std::runtime_error("boom"); });
  done->set_value({good.ok() ? *good : -1, bad.ok() ? "" : bad.error().message});
}

static lib::Task<void> passthrough(std::promise<std::string>* done) {
  auto r = co_await lib::run_blocking([]() -> lib::Result<int> { return lib::fail(lib::CommandError::io("disk")); });
  done->set_value(r.error().message);
}

TEST(Runtime, RunBlockingReturnsValueAndMapsFailure) {
  lib::Runtime runtime(2, 2);
  std::promise<std::pair<int, std::string>> done;
  runtime.spawn(blocking_cases(&done));
  auto [v, msg] = done.get_future().get();
  EXPECT_EQ(v, 42);
  EXPECT_EQ(msg, "That didn't go through — try again.");
}

TEST(Runtime, JobErrorsPassThroughUnchanged) {
  lib::Runtime runtime(2, 2);
  std::promise<std::string> done;
  runtime.spawn(passthrough(&done));
  EXPECT_EQ(done.get_future().get(), "disk");
}

TEST(Runtime, EachTaskFindsTheRuntimeItRunsOn) {
  lib::Runtime first(1, 1), second(1, 1);
  EXPECT_EQ(&lib::Runtime::of(first.executor()), &first);
  EXPECT_EQ(&lib::Runtime::of(second.executor()), &second);
  asio::io_context other;
  // No lib::Runtime owns this io_context, so there is no reference to return.
  EXPECT_THROW(lib::Runtime::of(other.get_executor()), std::logic_error);
}
