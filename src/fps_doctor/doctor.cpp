#include "fps_doctor/doctor.hpp"

#include <memory>

#include "analytics/analytics.hpp"
#include "commands/app_state.hpp"
#include "commands/game_processes.hpp"
#include "commands/settings_restore.hpp"
#include "core/completion.hpp"
#include "core/user_error.hpp"

namespace fps_doctor {

namespace {

struct Run {
  std::shared_ptr<lib::Completion<DoctorReport>> done;
  std::shared_ptr<bench_tier::ToolCancel> cancel;
};

DoctorReport failed_report(Finding f) { return DoctorReport{std::nullopt, false, {std::move(f)}}; }

// The static half on the blocking pool. The flag is cleared by the job itself when it ends, so
// a job that outlives its run still counts as in flight until it is really done.
lib::Task<std::optional<StaticDiagnosis>> static_job(DoctorState& state, std::optional<std::string> drop,
                                                     std::function<StaticDiagnosis(const std::optional<std::string>&)> fn) {
  struct Outcome {
    std::optional<StaticDiagnosis> value;
    std::string error;
  };
  auto ex = co_await asio::this_coro::executor;
  auto done = lib::Completion<std::shared_ptr<Outcome>>::create(ex);
  asio::post(lib::Runtime::of(ex).blocking_pool(), [&state, drop = std::move(drop), fn = std::move(fn), done] {
    auto o = std::make_shared<Outcome>();
    try {
      o->value = fn(drop);
    } catch (const std::exception& e) {
      o->error = std::string("the job panicked: ") + e.what();
    } catch (...) {
      o->error = "the job panicked";
    }
    state.static_in_flight.store(false);
    done->set(std::move(o));
  });
  auto o = co_await done->wait();
  if (!o->value) util::log_line("ostrel fps doctor: static half ended unexpectedly — " + o->error);
  co_return std::move(o->value);
}

lib::Task<void> diagnose(DoctorState& state, std::optional<std::string> drop, DoctorHooks hooks, Run run) {
  std::optional<StaticDiagnosis> diag = co_await static_job(state, std::move(drop), hooks.diagnose);
  if (!diag) {
    run.done->set(failed_report(diagnosis_failed_finding()));
    co_return;
  }
  if (!diag->drop_id) {
    run.done->set(DoctorReport{std::nullopt, diag->game_pid.has_value(), std::move(diag->findings)});
    co_return;
  }
  DoctorReport report{diag->drop_id, diag->game_pid.has_value(), std::move(diag->findings)};
  if (diag->game_pid) {
    ProbeSetup setup = hooks.probes();
    setup.cancel = run.cancel;
    co_await run_live_probes(report.findings, diag->meta, *diag->game_pid, std::move(setup));
  }
  sort_findings(report.findings);
  run.done->set(std::move(report));
}

lib::Task<void> limit_timer(std::chrono::milliseconds limit, Run run) {
  co_await lib::sleep_for(limit);
  run.cancel->cancelled.store(true);  // a tool still running is killed
  run.done->set(failed_report(timed_out_finding()));
}

}  // namespace

lib::Task<DoctorReport> run_doctor(DoctorState& state, std::optional<std::string> drop_id, DoctorHooks hooks) {
  if (state.static_in_flight.exchange(true)) co_return failed_report(timed_out_finding());
  auto ex = co_await asio::this_coro::executor;
  Run run{lib::Completion<DoctorReport>::create(ex), std::make_shared<bench_tier::ToolCancel>()};
  auto limit = hooks.limit;
  lib::spawn(ex, diagnose(state, std::move(drop_id), std::move(hooks), run), "fps doctor");
  lib::spawn(ex, limit_timer(limit, run), "fps doctor limit");
  DoctorReport report = co_await run.done->wait();
  // The diagnosis may still be waiting on a tool: it is told to stop, and its result is dropped.
  run.cancel->cancelled.store(true);
  co_return report;
}

}  // namespace fps_doctor

namespace fps_doctor::cmd {

lib::Task<lib::CommandResult> fps_doctor_run(lib::CommandContext ctx) {
  std::optional<std::string> drop = ctx.args.opt_str("dropId");
  analytics::track(ctx.state->subsystem<analytics::Analytics>(), "feature.use", {{"id", "fps_doctor"}});
  // It reads the video settings: the player's, once a cut benchmark's are put back.
  co_await lib::settings_restored(*ctx.state);
  fps_doctor::DoctorHooks hooks;
  lib::GameProcesses* games = &ctx.state->subsystem<lib::GameProcesses>();
  hooks.diagnose = [games](const std::optional<std::string>& requested) {
    return fps_doctor::diagnose_static(requested, [games](const std::string& drop_id) { return games->of(drop_id); });
  };
  fps_doctor::DoctorReport report =
      co_await fps_doctor::run_doctor(ctx.state->subsystem<fps_doctor::DoctorState>(), std::move(drop), std::move(hooks));
  co_return lib::Reply(fps_doctor::report_json(report));
}

}  // namespace fps_doctor::cmd

namespace fps_doctor {

std::vector<lib::CommandRow> command_rows() {
  return {{.name = "fps_doctor_run", .args = {{.key = "dropId", .type = lib::ArgType::opt_string}},
           .body = lib::TaskBody{&cmd::fps_doctor_run}}};
}

}  // namespace fps_doctor
