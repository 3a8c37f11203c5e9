// The launch runner: the order of a plan's steps and what each needs, the stage a failure names,
// steps that run together, the phase marks and the stop token; and that Play's list is whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "block_on.hpp"
#include "core/completion.hpp"
#include "core/runtime.hpp"
#include "launch/plan.hpp"
#include "launch/play.hpp"
#include "support/wait.hpp"
#include "test_state.hpp"

namespace {

using launch::Has;
using launch::Step;

// What the steps of a test plan did, in order, from any runtime thread.
struct Trace {
  // Guards ran, since steps joined in one group may call add at the same moment.
  std::mutex m;
  std::vector<std::string> ran;
  void add(std::string what) {
    std::lock_guard lock(m);
    ran.push_back(std::move(what));
  }
  // Returns a copy made under the lock, so a test can search or compare it without holding the
  // mutex.
  std::vector<std::string> all() {
    std::lock_guard lock(m);
    return ran;
  }
};

// Builds a step that logs its name first and only then succeeds or fails, so a failed step still
// shows in the trace. The lambda holds the trace by reference and the name as a view: the trace
// and the name's characters must outlive every run of the step.
Step recording(Trace& trace, std::string_view name, std::string_view stage, bool ok = true, Has needs = Has::nothing,
               Has adds = Has::nothing) {
  return {name, stage, needs, adds, [&trace, name, ok](launch::Launch&) -> lib::Task<lib::Status> {
            trace.add(std::string(name));
            if (!ok) co_return lib::fail(lib::CommandError::state(std::string(name) + " failed"));
            co_return lib::Status{};
          }};
}

// Phase marks of the test state while one test runs.
struct Marks {
  // The hook captures this, so a Marks must stay where it was built, and the destructor clears the
  // hook because the test state outlives the test. Leaving it set would let a later plan write
  // into a destroyed trace.
  Trace trace;
  Marks() {
    fakes::test_state().subsystem<launch::PlayPhases>().mark = [this](std::string_view p) { trace.add(std::string(p)); };
  }
  ~Marks() { fakes::test_state().subsystem<launch::PlayPhases>().mark = nullptr; }
};

// Blocks until the plan has ended, so a plan passed as a temporary, with the closures its steps
// run from, lives as long as the steps do. Afterwards l.stage and l.has can be read without a
// lock.
lib::Status run(launch::Launch& l, const launch::Plan& plan) {
  return fakes::block_on(launch::run_plan(l, plan, "test"));
}

TEST(LaunchPlan, PlaysStepsAreInAnOrderThatGivesEachWhatItNeeds) {
  const launch::Plan plan = launch::play_plan(fakes::test_state());
  // The second argument counts as already held before the first step. With the drop given no step
  // lacks anything; without it the search stops at "instance", the first step that needs it.
  EXPECT_EQ(launch::unmet_step(plan, Has::drop), nullptr);
  const Step* first = launch::unmet_step(plan);
  ASSERT_NE(first, nullptr) << "Play is given its drop";
  EXPECT_EQ(first->name, "instance");
  EXPECT_EQ(launch::clashing_step(plan), nullptr) << "the steps Play runs together keep to fields of their own";
  // Each phase ends at the step it is named after.
  std::vector<std::pair<std::string_view, std::string_view>> phases;
  // Collected in plan order, so the comparison below fails on a missing, extra or moved phase as
  // well as on a wrong name.
  for (const auto& s : plan)
    if (!s.phase.empty()) phases.emplace_back(s.phase, s.name);
  EXPECT_EQ(phases, (std::vector<std::pair<std::string_view, std::string_view>>{{"instant path", "instance"},
                                                                                  {"account folder", "account folder"},
                                                                                  {"details", "version details"},
                                                                                  {"arguments", "arguments"},
                                                                                  {"AOT", "AOT"},
                                                                                  {"spawn", "spawn"}}));
}

TEST(LaunchPlan, StepsThatRunTogetherMayNotTouchWhatTheOtherAdds) {
  Trace trace;
  // This step and adds_settings below add the same thing under different names, and so do account
  // and also_account, so the name returned tells which step of a pair was reported.
  const Step settings = recording(trace, "settings", "setup", true, Has::nothing, Has::settings);
  const Step account = recording(trace, "account", "auth", true, Has::settings, Has::account);
  const Step instance = recording(trace, "instance", "setup", true, Has::settings, Has::instance);
  const Step also_account = recording(trace, "also account", "auth", true, Has::settings, Has::account);
  const Step reads_account = recording(trace, "reads account", "config", true, Has::account);
  const Step adds_settings = recording(trace, "adds settings", "setup", true, Has::nothing, Has::settings);
  struct Case {
    const char* what;
    launch::Plan plan;
    const char* clash;  // null: none
  };
  // alongside joins a step to the one after it, and a chain of them makes a larger group: in the
  // fifth case account, instance and also_account run together. The step reported is the later one
  // of the clashing pair, whichever of the two does the adding. In the third case settings is
  // already held from the first step, yet adding it again beside account, which reads it, still
  // clashes.
  const Case cases[] = {
      {"fields of their own", {settings, launch::alongside(account), instance}, nullptr},
      {"both add the account", {settings, launch::alongside(account), also_account}, "also account"},
      {"one adds what the other needs", {settings, launch::alongside(account), adds_settings}, "adds settings"},
      {"the one that needs comes second", {settings, launch::alongside(adds_settings), account}, "account"},
      {"the third of a group", {settings, launch::alongside(account), launch::alongside(instance), also_account},
       "also account"},
      {"one after the other", {settings, account, also_account, reads_account}, nullptr},
      {"after a group", {settings, launch::alongside(account), instance, also_account}, nullptr},
  };
  for (const auto& c : cases) {
    const Step* clash = launch::clashing_step(c.plan);
    // Null is turned into "none" on both sides, because a std::string can't be built from or
    // compared with a null pointer.
    EXPECT_EQ(clash ? std::string(clash->name) : std::string("none"), c.clash ? c.clash : "none") << c.what;
  }
  launch::Launch l(fakes::test_state(), "26.1");
  // The runner makes the same check itself before the first step: even settings, which clashes
  // with nothing, stays out of the trace. The caller gets a general sentence without step names,
  // and the stage is left at that of the clashing pair, "auth".
  auto refused = run(l, {settings, launch::alongside(account), also_account});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().message, "That didn't go through — try again.");
  EXPECT_EQ(l.stage, "auth");
  EXPECT_TRUE(trace.all().empty()) << "no step of a plan with a clash runs";
}

TEST(LaunchPlan, UnmetNeedsAreFoundBeforeAnythingRuns) {
  Trace trace;
  const Step adds_dir = recording(trace, "dir", "config", true, Has::nothing, Has::game_dir);
  const Step needs_dir = recording(trace, "uses dir", "start", true, Has::game_dir);
  struct Case {
    const char* what;
    launch::Plan plan;
    const char* unmet;  // null: whole
  };
  // What a step adds counts only once its whole group has ended. So "uses dir" is unmet beside
  // "dir" in the third case, but met in the fourth, where "dir" and "other" form the group before
  // it.
  const Case cases[] = {
      {"in order", {adds_dir, needs_dir}, nullptr},
      {"reversed", {needs_dir, adds_dir}, "uses dir"},
      {"together", {launch::alongside(adds_dir), needs_dir}, "uses dir"},
      {"after a pair", {launch::alongside(adds_dir), recording(trace, "other", "setup"), needs_dir}, nullptr},
  };
  for (const auto& c : cases) {
    const Step* gap = launch::unmet_step(c.plan);
    EXPECT_EQ(gap ? std::string(gap->name) : std::string("whole"), c.unmet ? c.unmet : "whole") << c.what;
  }
  launch::Launch l(fakes::test_state(), "26.1");
  auto refused = run(l, {needs_dir, adds_dir});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().message, "That didn't go through — try again.");
  EXPECT_TRUE(trace.all().empty()) << "no step of a plan with a gap runs";
}

TEST(LaunchPlan, AFailureEndsThePlanAndNamesItsStage) {
  Marks marks;
  Trace trace;
  launch::Launch l(fakes::test_state(), "26.1");
  // The second step would add the command but fails. What it adds and its phase "two" must both be
  // withheld, while the settings and the phase "one" from the first step stay.
  auto done = run(l, {launch::ending_phase(recording(trace, "first", "setup", true, Has::nothing, Has::settings), "one"),
                      launch::ending_phase(recording(trace, "second", "config", false, Has::nothing, Has::command), "two"),
                      launch::ending_phase(recording(trace, "third", "start"), "three")});
  ASSERT_FALSE(done.ok());
  EXPECT_EQ(done.error().message, "second failed");
  EXPECT_EQ(l.stage, "config");
  EXPECT_EQ(trace.all(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(marks.trace.all(), (std::vector<std::string>{"one"})) << "a phase is marked only when its step ends well";
  EXPECT_TRUE(launch::holds(l.has, Has::settings));
  EXPECT_FALSE(launch::holds(l.has, Has::command));
}

TEST(LaunchPlan, StepsThatRunTogetherBothEndAndTheFirstFailureInListOrderCounts) {
  struct Case {
    bool first_ok, second_ok;
    const char* stage;  // null: the plan succeeds
  };
  // When both fail the stage is "auth", that of the step listed first, whichever of them ended
  // first.
  for (const Case c : {Case{true, true, nullptr}, Case{false, true, "auth"}, Case{true, false, "setup"},
                       Case{false, false, "auth"}}) {
    Marks marks;
    Trace trace;
    // The first step waits for the second to begin: it ends only when both run at once (the
    // ceiling keeps a runner that runs them one after the other from hanging).
    auto begun = lib::Completion<bool>::create(fakes::test_runtime().executor());
    // The completion is passed as a parameter, not captured: a coroutine's parameters are copied
    // into its frame, while captures would go with the temporary lambda. The shared pointer keeps
    // the completion alive for this task, which may wake after the loop has moved on.
    lib::spawn(fakes::test_runtime().executor(),
               [](std::shared_ptr<lib::Completion<bool>> b) -> lib::Task<void> {
                 co_await lib::sleep_for(support::kEventCeiling);
                 b->set(false);
               }(begun),
               "ceiling");
    // ok is captured by value, the rest by reference, which holds because run below returns only
    // after the plan has ended.
    Step waits{"waits", "auth", Has::nothing, Has::account, [&, ok = c.first_ok](launch::Launch&) -> lib::Task<lib::Status> {
                 const bool together = co_await begun->wait();  // wait-bound: the "ceiling" task
                 trace.add(together ? "waits saw the other" : "waits ran alone");
                 if (!ok) co_return lib::fail(lib::CommandError::state("waits failed"));
                 co_return lib::Status{};
               }};
    Step starts{"starts", "setup", Has::nothing, Has::instance, [&, ok = c.second_ok](launch::Launch&) -> lib::Task<lib::Status> {
                  // Set before anything else, so the other step is released even when this one
                  // goes on to fail. From here the two may log in either order, which is why the
                  // checks below search the trace instead of comparing it whole.
                  begun->set(true);
                  trace.add("starts");
                  if (!ok) co_return lib::fail(lib::CommandError::state("starts failed"));
                  co_return lib::Status{};
                }};
    launch::Launch l(fakes::test_state(), "26.1");
    auto done = run(l, {launch::alongside(std::move(waits)), launch::ending_phase(std::move(starts), "instant path"),
                        recording(trace, "after", "config")});
    auto ran = trace.all();
    EXPECT_NE(std::find(ran.begin(), ran.end(), "waits saw the other"), ran.end()) << "both ran at once";
    EXPECT_NE(std::find(ran.begin(), ran.end(), "starts"), ran.end());
    if (!c.stage) {
      EXPECT_TRUE(done.ok());
      // Only the last place is fixed: "after" starts once both steps of the pair have ended.
      EXPECT_EQ(ran.back(), "after");
      EXPECT_EQ(marks.trace.all(), (std::vector<std::string>{"instant path"}));
      EXPECT_TRUE(launch::holds(l.has, Has::account | Has::instance));
      continue;
    }
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(l.stage, c.stage) << c.first_ok << c.second_ok;
    EXPECT_EQ(std::find(ran.begin(), ran.end(), "after"), ran.end()) << "nothing runs after a failed pair";
    // This covers the case where only "waits" fails: "starts" ended well and carries the phase,
    // but the mark is withheld because its group failed.
    EXPECT_TRUE(marks.trace.all().empty());
  }
}

TEST(LaunchPlan, AFiredStopTokenEndsThePlanBeforeItsNextStep) {
  Trace trace;
  std::stop_source stop;
  launch::Launch l(fakes::test_state(), "26.1", stop.get_token());
  // The step asks for the stop and still returns success, so the failure can come only from the
  // runner looking at the token between steps.
  Step stopping{"stopping", "setup", Has::nothing, Has::nothing, [&](launch::Launch&) -> lib::Task<lib::Status> {
                  trace.add("stopping");
                  stop.request_stop();
                  co_return lib::Status{};
                }};
  auto done = run(l, {std::move(stopping), recording(trace, "next", "start")});
  ASSERT_FALSE(done.ok());
  // The stage is that of the step that was about to run, not of the one during which the stop was
  // asked for.
  EXPECT_EQ(l.stage, "start");
  EXPECT_EQ(trace.all(), (std::vector<std::string>{"stopping"}));
}

}  // namespace

// Each id would do harm as a folder name or in an address: "..” climbs out of its folder, "a/b"
// adds a level, a quote and bracket can end a quoted string early, and CON is a reserved device
// name on Windows.
TEST(LaunchPlan, TheInstanceStepRefusesADropIdThatIsNoPlainVersion) {
  // Checked once here, before the preparation makes a folder or an address of it.
  for (const char* bad : {"..", "a/b", "26.1\"]", "CON"}) {
    SCOPED_TRACE(bad);
    Trace trace;
    launch::Launch l(fakes::test_state(), bad);
    // The drop is given by hand because no step of this plan adds it. Without it the plan would be
    // refused for an unmet need, with the general sentence, and the id would never be looked at.
    l.has = Has::drop;
    auto done = run(l, {recording(trace, "settings", "setup", true, Has::nothing, Has::settings),
                        launch::steps::instance_ready(nullptr)});
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().kind, lib::ErrorKind::state);
    // The exact message shows that the instance step itself refused the id; the stage alone can't,
    // since both steps here belong to "setup".
    EXPECT_EQ(done.error().message, std::string("Invalid version id: ") + bad);
    EXPECT_EQ(l.stage, "setup");
  }
}
