/*
 * Limits this machine to a weaker hardware tier for a benchmark and puts it back afterwards.
 * apply_tier plans the processors, finds nvidia-smi, then locks the GPU clocks or switches the
 * graphics preference as the tier requires, and hands back a TierGuard that holds what to undo. A
 * marker file is written before such a change, so that replay_pending_undo can undo it if the
 * guard never gets to. release_tier, which the guard's destructor also calls, is the normal way
 * back. Pinning is only planned here; record_pinning takes the mask that was read back.
 */
#include "bench_tier/tier.hpp"

#include <sched.h>

#include <algorithm>
#include <functional>
#include <thread>

#include <fmt/format.h>

#include "platform/gpu_pref.hpp"
#include "bench_tier/smi.hpp"
#include "core/runtime.hpp"
#include "core/user_error.hpp"
#include "http/test_config.hpp"
#include "paths/paths.hpp"
#include "util/fs.hpp"
#include "util/json.hpp"
#include "util/text.hpp"

namespace bench_tier {

namespace fs = std::filesystem;
using util::json::Json;

namespace {

constexpr std::uint32_t kMinGraphicsMhz = 180;
constexpr std::uint32_t kTolerance = 30;
// Six readings have five waits between them, 2000 ms in all before scaling, besides the time the
// runs take.
constexpr int kReads = 6;
constexpr std::chrono::milliseconds kReadbackWait{400};

// The marker names what must be undone: the clocks (through which nvidia-smi) and the graphics
// preference to restore. It is rewritten before each new kind of change.
void write_marker(TierGuard& g) {
  Json j = Json::object();
  j["nvidia_smi"] = g.nvidia_smi ? Json(*g.nvidia_smi) : Json(nullptr);
  j["clocks_locked"] = g.clocks_locked.load();
  {
    // The lock covers only the read of restore, not the file write. A caller must not hold
    // restore_lock when it comes here.
    std::lock_guard lock(g.restore_lock);
    if (g.restore) {
      Json r = Json::object();
      r["exe_path"] = g.restore->exe_path;
      r["previous"] = g.restore->previous ? Json(*g.restore->previous) : Json(nullptr);
      j["gpu_preference"] = std::move(r);
    } else {
      j["gpu_preference"] = nullptr;
    }
  }
  std::error_code ec;
  fs::create_directories(paths::data_dir(), ec);
  auto w = util::write_file_atomic(pending_undo_path(), util::json::dump_pretty(j));
  // A marker that cannot be written is logged and the tier change goes on; the guard still holds
  // what it needs to undo it.
  if (!w.ok()) util::log_line(fmt::format("ostrel bench tier: could not write the undo marker — {}", w.error().message));
}

void remove_marker() {
  std::error_code ec;
  fs::remove(pending_undo_path(), ec);
}

void reset_clocks(const std::string& smi) {
  // Both releases are attempted, so a failure to release the graphics clock does not leave the
  // memory clock untried.
  for (const char* arg : {"-rgc", "-rmc"}) {
    SmiRun r = run_smi(smi, {arg});
    if (!r.ok()) util::log_line(fmt::format("ostrel bench tier: could not release the clock lock — {}", r.failure));
  }
}

void restore_preference(const GpuPreferenceRestore& r) {
  auto w = gpu_pref::write_gpu_preference(r.exe_path, r.previous);
  if (!w.ok())
    util::log_line(fmt::format("ostrel bench tier: could not restore the GPU preference — {}", w.error().message));
}

// Sets the flag and, the first time, records it in the marker before the command runs.
void mark_clocks(TierGuard& g) {
  // exchange returns the old value, so only the first lock command writes the marker. Writing it
  // before the command means that a process which dies in between still leaves a record to replay.
  if (!g.clocks_locked.exchange(true)) write_marker(g);
}

std::string quoted_debug(const std::optional<std::string>& v) {
  if (!v) return "None";
  std::string s = "Some(\"";
  for (char c : *v) {
    if (c == '"' || c == '\\') s += '\\';
    if (c == '\n') s += "\\n";
    else if (c == '\r') s += "\\r";
    else if (c == '\t') s += "\\t";
    else s += c;
  }
  return s + "\")";
}

lib::Status ultra_low_preference(TierGuard& g, const std::string& javaw) {
  // The old value goes into the guard and the marker before the new one is written, because a
  // later read would return the new value. If the write or the check below fails, the guard still
  // has what it needs to restore it.
  std::optional<std::string> before = gpu_pref::read_gpu_preference(javaw);
  {
    std::lock_guard lock(g.restore_lock);
    g.restore = GpuPreferenceRestore{javaw, before};
  }
  write_marker(g);
  if (auto w = gpu_pref::write_gpu_preference(javaw, std::string("GpuPreference=1;")); !w.ok()) return w;
  // A successful write is not enough: the value is read back, and the report says integrated only
  // when the text matches exactly.
  std::optional<std::string> after = gpu_pref::read_gpu_preference(javaw);
  if (after && *after == "GpuPreference=1;") {
    std::lock_guard lock(g.report_lock);
    g.report.gpu_preference = "1 (integrated)";
    return {};
  }
  return lib::fail(util::user_error(
      "Couldn't move the game onto the built-in graphics, so an ultra-low run would really be measuring the fast "
      "card. Nothing was measured.",
      "ultra-low gpu preference", fmt::format("reads back as {}", quoted_debug(after))));
}

}  // namespace

TierGuard::~TierGuard() { release_tier(*this); }

TierReport TierGuard::snapshot() const {
  std::lock_guard lock(report_lock);
  return report;
}

bool TierGuard::record_pinning(std::uint64_t read_back_mask) {
  // A tier without a plan, or a mask that differs from it, leaves the report unchanged.
  // affinity_mask_hex therefore holds a confirmed mask, beside the requested one set by
  // apply_tier.
  if (!plan || read_back_mask != plan->mask) return false;
  std::lock_guard lock(report_lock);
  report.affinity_mask_hex = mask_hex(read_back_mask);
  report.logical_processors = plan->logical_processors;
  report.physical_cores = plan->physical_cores;
  return true;
}

fs::path pending_undo_path() { return paths::data_dir() / "pending-tier-undo.json"; }

namespace {

// Runs the lock command, then reads the clocks back up to six times, 400 ms apart, until `holds`
// accepts the reading `pick` takes from them. The last reading comes back in `last`.
struct Readback {
  // An error status means that a command failed. With a good status, held tells whether the
  // reading was accepted, and an empty last means the final read-out had no such clock.
  lib::Status status;
  bool held = false;
  std::optional<std::uint32_t> last;
};
Readback lock_and_read_back(TierGuard& g, const std::vector<std::string>& lock_args,
                            std::optional<std::uint32_t> (*pick)(const ClockReadout&),
                            const std::function<bool(std::uint32_t)>& holds) {
  Readback out;
  // Marked before the command runs, so even a lock that reports failure is released later.
  mark_clocks(g);
  SmiRun lock = run_smi(*g.nvidia_smi, lock_args);
  if (!lock.ok()) {
    out.status = lib::fail(explain_lock_failure(lock.failure));
    return out;
  }
  for (int i = 0; i < kReads && !out.held; ++i) {
    if (i > 0) std::this_thread::sleep_for(http::scaled(kReadbackWait));
    SmiRun read = run_smi(*g.nvidia_smi, {"-q", "-d", "CLOCK"});
    if (!read.ok()) {
      out.status = lib::fail(lib::CommandError::state(read.failure));
      return out;
    }
    out.last = pick(parse_clock_readout(*read.out));
    out.held = out.last && holds(*out.last);
  }
  return out;
}

}  // namespace

lib::Status lock_graphics_clock(TierGuard& g, std::uint32_t max_mhz) {
  // g.nvidia_smi must be set, as the helper dereferences it without a test. The tolerance is added
  // rather than subtracted, because a small unsigned reading would wrap if 30 were taken from it.
  // With max_mhz at 1500, readings from 150 to 1530 are accepted.
  Readback r = lock_and_read_back(
      g, {"-lgc", fmt::format("{},{}", kMinGraphicsMhz, max_mhz)}, [](const ClockReadout& c) { return c.graphics_mhz; },
      [&](std::uint32_t mhz) { return mhz + kTolerance >= kMinGraphicsMhz && mhz <= max_mhz + kTolerance; });
  if (!r.status.ok()) return r.status;
  if (r.held) {
    std::lock_guard l(g.report_lock);
    g.report.graphics_lock_mhz = std::make_pair(kMinGraphicsMhz, max_mhz);
    g.report.graphics_clock_mhz = *r.last;
    return {};
  }
  if (r.last)
    return lib::fail(lib::CommandError::state(fmt::format(
        "The graphics-clock lock did not take: asked for {}–{} MHz, the GPU is running at {} MHz. Refusing to measure "
        "stock clocks under a tier label. (Locking clocks usually needs an elevated shell.)",
        kMinGraphicsMhz, max_mhz, *r.last)));
  return lib::fail(lib::CommandError::state("nvidia-smi reported no graphics clock at all, so the lock cannot be verified."));
}

lib::Status lock_memory_clock(TierGuard& g, std::uint32_t mhz) {
  // No tolerance for the memory clock: it reads back exactly or the lock did not take.
  Readback r = lock_and_read_back(
      g, {"-lmc", std::to_string(mhz)}, [](const ClockReadout& c) { return c.memory_mhz; },
      [&](std::uint32_t read) { return read == mhz; });
  if (!r.status.ok()) return r.status;
  if (r.held) {
    std::lock_guard l(g.report_lock);
    g.report.memory_lock_mhz = mhz;
    g.report.memory_clock_mhz = *r.last;
    return {};
  }
  if (r.last)
    return lib::fail(lib::CommandError::state(fmt::format(
        "The memory-clock lock did not take: asked for {} MHz, the GPU is running at {} MHz. Refusing to measure full "
        "bandwidth under a tier label. (Locking clocks usually needs an elevated shell.)",
        mhz, *r.last)));
  return lib::fail(lib::CommandError::state("nvidia-smi reported no memory clock at all, so the lock cannot be verified."));
}

lib::Result<std::unique_ptr<TierGuard>> apply_tier(HardwareTier tier, const std::string& javaw_path) {
  std::optional<AffinityPlan> plan;
  // The high tier gets no plan. For the others a topology or selection error returns here, before
  // anything has been changed.
  if (tier != HardwareTier::high) {
    auto cores = read_topology(sysfs_root());
    if (!cores.ok()) return lib::fail(std::move(cores).error());
    auto chosen = choose_processors(tier, *cores);
    if (!chosen.ok()) return lib::fail(std::move(chosen).error());
    plan = std::move(*chosen);
  }
  TierSmi smi = locate_tier_smi();
  // The guard exists before the first change, so an early return runs its destructor and undoes
  // what was recorded.
  auto g = std::make_unique<TierGuard>();
  g->tier = tier;
  g->plan = plan;
  g->nvidia_smi = smi.path;
  g->report.tier = tier_name(tier);
  g->report.driver_version = smi.driver_version;
  if (plan) {
    g->report.affinity_requested_hex = mask_hex(plan->mask);
    g->report.physical_cores = plan->physical_cores;
    g->report.active_processor_count = static_cast<std::uint32_t>(plan->logical_processors.size());
  }
  lib::Status step;
  if (tier == HardwareTier::mid || tier == HardwareTier::low) {
    // The path is also empty when nvidia-smi answered only through PATH, so that case is refused
    // here too.
    if (!g->nvidia_smi)
      return lib::fail(lib::CommandError::state(
          "The mid and low tiers lock GPU clocks with nvidia-smi, and nvidia-smi was not found (PATH, System32, "
          "NVIDIA Corporation\\NVSMI). Without it the tier cannot be simulated."));
    bool mid = tier == HardwareTier::mid;
    step = lock_graphics_clock(*g, mid ? 1500 : 900);
    // Memory is locked only after the graphics lock held. The pairs are 1500 and 13801 MHz for
    // mid, 900 and 7001 MHz for low.
    if (step.ok()) step = lock_memory_clock(*g, mid ? 13801 : 7001);
  } else if (tier == HardwareTier::ultra_low) {
    step = ultra_low_preference(*g, javaw_path);
  }
  if (!step.ok()) {
    g.reset();  // undoes whatever the step changed
    return lib::fail(std::move(step).error());
  }
  return g;
}

void release_tier(TierGuard& g) {
  if (g.released) return;
  // Set first, so a later call, such as the one from the destructor, returns at once.
  g.released = true;
  bool touched = false;
  if (g.clocks_locked.exchange(false)) {
    touched = true;
    if (g.nvidia_smi) reset_clocks(*g.nvidia_smi);
  }
  std::optional<GpuPreferenceRestore> restore;
  {
    std::lock_guard lock(g.restore_lock);
    restore = std::move(g.restore);
    // Moving from an optional leaves it engaged with a moved-from value, so it has to be emptied
    // explicitly.
    g.restore.reset();
    if (restore) {
      touched = true;
      restore_preference(*restore);
    }
  }
  // A guard that changed nothing leaves the marker alone, since one found then would not be its
  // own.
  if (touched) remove_marker();
}

lib::Task<lib::Result<std::unique_ptr<TierGuard>>> apply_tier_job(HardwareTier tier, std::string javaw_path) {
  // Named jobs: g++ 12 mishandles lambdas with captures inside a co_await expression.
  std::function<lib::Result<std::unique_ptr<TierGuard>>()> job = [tier, javaw_path] { return apply_tier(tier, javaw_path); };
  auto r = co_await lib::run_blocking(std::move(job));
  co_return r;
}

lib::Task<void> release_tier_job(std::unique_ptr<TierGuard> guard) {
  // std::function needs a callable that can be copied, which a lambda holding a unique_ptr is not,
  // so ownership moves to a shared_ptr.
  std::shared_ptr<TierGuard> g(std::move(guard));
  std::function<void()> job = [g] { release_tier(*g); };
  (void)co_await lib::run_blocking(std::move(job));
}

bool replay_pending_undo() {
  auto text = util::read_regular_file(pending_undo_path(), 1 << 20);
  // False means that no marker could be read; once one has been read the result is true, whatever
  // its content led to.
  if (!text) return false;
  Json j;
  try {
    j = Json::parse(*text);
  } catch (const std::exception&) {
    // A marker that does not parse is treated as an empty object, so nothing is undone from it and
    // it is still removed below.
    j = Json::object();
  }
  if (j.is_object()) {
    auto smi = j.find("nvidia_smi");
    auto locked = j.find("clocks_locked");
    // The marker only names the tool; it runs only when that is one of the fixed places, so an
    // edited marker cannot make the launcher start some other program.
    if (locked != j.end() && locked->is_boolean() && locked->get<bool>() && smi != j.end() && smi->is_string()) {
      auto places = fixed_smi_locations();
      if (std::find(places.begin(), places.end(), smi->get<std::string>()) != places.end())
        reset_clocks(smi->get<std::string>());
      else
        util::log_line("ostrel bench tier: could not release the clock lock — the recorded nvidia-smi is not one "
                       "of its fixed places");
    }
    auto pref = j.find("gpu_preference");
    if (pref != j.end() && pref->is_object()) {
      auto exe = pref->find("exe_path");
      auto prev = pref->find("previous");
      if (exe != pref->end() && exe->is_string()) {
        GpuPreferenceRestore r{exe->get<std::string>(), std::nullopt};
        // A previous value that is null or missing stays nullopt, which stands for no value before
        // the change.
        if (prev != pref->end() && prev->is_string()) r.previous = prev->get<std::string>();
        restore_preference(r);
      }
    }
  }
  remove_marker();
  return true;
}

std::optional<std::uint64_t> read_process_affinity(pid_t pid) {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(pid, sizeof set, &set) != 0) return std::nullopt;
  std::uint64_t mask = 0;
  // Processors 0 to 63 fit the mask and higher ones are left out; with 0 and 2 allowed the result
  // is 0x5.
  for (int n = 0; n < 64; ++n)
    if (CPU_ISSET(n, &set)) mask |= std::uint64_t{1} << n;
  return mask;
}

}  // namespace bench_tier
