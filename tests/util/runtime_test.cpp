#include <gtest/gtest.h>

#include <future>

#include "lib/runtime.hpp"

// Coroutines take what they need as parameters: a capturing lambda would dangle once it returns.
static lib::Task<void> blocking_cases(std::promise<std::pair<int, std::string>>* done) {
  auto good = co_await lib::run_blocking([] { return lib::Result<int>(41 + 1); });
  auto bad = co_await lib::run_blocking([]() -> lib::Result<int> { throw std::runtime_error("boom"); });
  done->set_value({good.ok() ? *good : -1, bad.ok() ? "" : bad.error().message});
}

static lib::Task<void> passthrough(std::promise<std::string>* done) {
  auto r = co_await lib::run_blocking([]() -> lib::Result<int> { return lib::fail(lib::CommandError::io("disk")); });
  done->set_value(r.error().message);
}

TEST(Runtime, RunBlockingReturnsValueAndMapsFailure) {
  std::promise<std::pair<int, std::string>> done;
  lib::spawn(blocking_cases(&done));
  auto [v, msg] = done.get_future().get();
  EXPECT_EQ(v, 42);
  EXPECT_EQ(msg, "That didn't go through — try again.");
}

TEST(Runtime, JobErrorsPassThroughUnchanged) {
  std::promise<std::string> done;
  lib::spawn(passthrough(&done));
  EXPECT_EQ(done.get_future().get(), "disk");
}
