#include "launch/aot.hpp"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <asio/post.hpp>
#include <charconv>
#include <chrono>
#include <fmt/format.h>
#include <fstream>
#include <mutex>
#include <set>

#include "commands/app_state.hpp"
#include "instance/meta.hpp"
#include "jre/installer.hpp"
#include "launch/game.hpp"
#include "paths/paths.hpp"
#include "paths/safe_name.hpp"
#include "platform/spawn.hpp"
#include "core/user_error.hpp"
#include "util/digest.hpp"
#include "util/fs.hpp"
#include "util/json.hpp"
#include "util/text.hpp"

namespace launch {

namespace fs = std::filesystem;

namespace {

bool is_property(const std::string& a) { return a.size() >= 2 && a[0] == '-' && a[1] == 'D'; }

// The training runs counted for this fingerprint (0 for another one or none).
int training_tries(const fs::path& dir, const std::string& fp) {
  auto text = util::read_file(dir / kAotTries);
  if (!text.ok()) return 0;
  std::string_view t = util::trim_unicode_space(*text);
  if (t.size() <= fp.size() + 1 || t.substr(0, fp.size()) != fp || t[fp.size()] != ' ') return 0;
  int n = 0;
  std::string_view count = t.substr(fp.size() + 1);
  auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), n);
  return ec == std::errc() && end == count.data() + count.size() && n > 0 ? n : 0;
}

// The training record, keys in their order; null when unreadable.
util::json::Json read_pending(const fs::path& dir) {
  auto text = util::read_file(dir / kAotPending);
  if (!text.ok()) return nullptr;
  util::json::Json pending = util::json::Json::parse(*text, nullptr, false);
  if (!pending.is_object() || !pending.contains("fingerprint") || !pending["fingerprint"].is_string() ||
      !pending.contains("args") || !pending["args"].is_array())
    return nullptr;
  return pending;
}

struct Training {
  std::mutex m;
  std::set<std::string> claimed;
};

}  // namespace

int runtime_feature(const fs::path& runtime_dir) {
  std::ifstream in(runtime_dir / "release");
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "JAVA_VERSION=\"";
    if (!line.starts_with(key)) continue;
    std::string v = line.substr(key.size());
    if (v.starts_with("1.")) v = v.substr(2);
    int n = 0;
    std::size_t i = 0;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9' && n < 10000) n = n * 10 + (v[i++] - '0');
    return n;
  }
  return 0;
}

std::string aot_fingerprint(const instance::InstanceMeta& meta, const std::vector<std::string>& jvm_args) {
  std::string bytes = meta.java_component;
  bytes += '\0';
  for (const auto& c : meta.classpath) bytes += c, bytes += '\0';
  for (const auto& a : jvm_args)
    if (!is_property(a)) bytes += a, bytes += '\0';
  return util::sha1_hex(bytes);
}

std::vector<std::string> aot_cache_job(const instance::InstanceMeta& meta, const std::vector<std::string>& jvm_args,
                                       const fs::path& java, bool training) {
  if (runtime_feature(jre::runtime_dir(meta.java_component)) < kAotFeature) return {};
  const fs::path dir = paths::instances_dir() / meta.drop_id;
  const fs::path cache = dir / kAotCache, conf = dir / kAotConf;
  const std::string fp = aot_fingerprint(meta, jvm_args);
  auto stored = util::read_file(dir / kAotFingerprint);
  std::string have = stored.ok() ? std::string(util::trim_unicode_space(*stored)) : std::string();
  std::error_code ec;
  if (fs::exists(cache, ec) && have == fp) return {"-XX:AOTCache=" + cache.string()};
  if (!training) return {};
  util::json::Json args = util::json::Json::array();
  for (const auto& a : jvm_args)
    if (!is_property(a)) args.push_back(a);
  args.push_back("-XX:AOTMode=create");
  args.push_back("-XX:AOTConfiguration=" + conf.string());
  args.push_back("-XX:AOTCache=" + cache.string());
  // Runs that never became a cache (stopped early, crashed, failed to assemble) are counted, so
  // a drop whose runs keep failing stops recording on every start.
  const int tries = training_tries(dir, fp);
  if (tries >= kAotTrainingTries) {
    util::log_line(fmt::format("ostrel: AOT training skipped ({} training runs made no cache)", tries));
    return {};
  }
  util::json::Json pending;
  pending["fingerprint"] = fp;
  pending["javaw"] = java.string();
  pending["args"] = args;
  auto written = util::write_file_atomic(dir / kAotPending, pending.dump(2));
  if (!written.ok()) {
    util::log_line(fmt::format("ostrel: AOT training skipped ({})", lib::fmt_command_error(written.error())));
    return {};
  }
  (void)util::write_file_atomic(dir / kAotTries, fmt::format("{} {}", fp, tries + 1));
  util::log_line(fmt::format("ostrel: AOT training run for {} — this start records, later starts load faster", meta.drop_id));
  return {"-XX:AOTMode=record", "-XX:AOTConfiguration=" + conf.string()};
}

void aot_assemble(const std::string& drop_id, bool clean, bool crashed, bool recorded) {
  if (!paths::is_safe_name(drop_id)) return;
  const fs::path dir = paths::instances_dir() / drop_id;
  std::error_code ec;
  if (crashed) {
    for (const char* f : {kAotCache, kAotConf, kAotFingerprint, kAotPending}) fs::remove(dir / f, ec);
    return;
  }
  util::json::Json pending = read_pending(dir);
  // A stopped training run whose configuration was written while it ran is as good as a clean one.
  if (!clean && !recorded) {
    fs::remove(dir / kAotPending, ec);
    fs::remove(dir / kAotConf, ec);
    return;
  }
  if (pending.is_null()) return;
  fs::remove(dir / kAotPending, ec);
  if (!fs::exists(dir / kAotConf, ec)) return;
  // The program comes from the drop's record, never from the file in the instance folder.
  auto meta = instance::load_instance_meta(drop_id);
  bool ok = false;
  if (meta) {
    std::vector<std::string> argv = {jre::javaw_path(meta->java_component).string()};
    bool args_ok = true;
    for (const auto& a : pending["args"]) {
      if (!a.is_string()) args_ok = false;
      else argv.push_back(a.get<std::string>());
    }
    if (args_ok) {
      platform::SpawnOptions options;
      options.environment = platform::environment_without(dropped_java_variables());
      auto pid = platform::spawn_program(argv, options);
      int status = 0;
      if (pid.ok()) {
        while (::waitpid(*pid, &status, 0) < 0 && errno == EINTR) {
        }
        ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::exists(dir / kAotCache, ec);
      }
    }
  }
  if (ok) {
    (void)util::write_file_atomic(dir / kAotFingerprint, pending["fingerprint"].get<std::string>());
    fs::remove(dir / kAotTries, ec);
    util::log_line(fmt::format("ostrel: AOT cache assembled at {}", (dir / kAotCache).string()));
  } else {
    fs::remove(dir / kAotCache, ec);
    util::log_line(fmt::format("ostrel: AOT cache assembly failed at {} — next start trains again", dir.string()));
  }
  fs::remove(dir / kAotConf, ec);
}

bool training_start(const std::vector<std::string>& jvm_args) {
  return std::find(jvm_args.begin(), jvm_args.end(), "-XX:AOTMode=record") != jvm_args.end();
}

std::string training_configuration(const std::vector<std::string>& jvm_args) {
  const std::string option = "-XX:AOTConfiguration=";
  if (!training_start(jvm_args)) return {};
  for (const auto& a : jvm_args)
    if (a.starts_with(option)) return a.substr(option.size());
  return {};
}

bool reports_recorded(std::string_view line, std::string_view configuration) {
  constexpr std::string_view needle = "AOTConfiguration recorded: ";
  const std::size_t at = line.find(needle);
  if (configuration.empty() || at == std::string_view::npos) return false;
  std::string_view rest = line.substr(at + needle.size());
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.remove_suffix(1);
  return rest == configuration;
}

bool claim_training(lib::AppState& state, const std::string& drop_id) {
  auto& t = state.subsystem<Training>();
  std::lock_guard lock(t.m);
  if (t.claimed.count(drop_id) || state.running_games.is_running(drop_id)) return false;
  t.claimed.insert(drop_id);
  return true;
}

void release_training(lib::AppState& state, const std::string& drop_id) {
  auto& t = state.subsystem<Training>();
  std::lock_guard lock(t.m);
  t.claimed.erase(drop_id);
}

void spawn_aot_assemble(lib::AppState& state, const std::string& drop_id, bool clean, bool crashed, bool recorded) {
  if (!state.running_games.is_running(drop_id)) release_training(state, drop_id);
  asio::post(state.runtime().blocking_pool(),
             [drop_id, clean, crashed, recorded] { aot_assemble(drop_id, clean, crashed, recorded); });
}

}  // namespace launch
