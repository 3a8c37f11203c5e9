/*
 * Decides whether a game start uses, records or ignores an ahead-of-time cache, and turns a
 * finished recording into that cache. A start that may train claims the drop, then aot_cache_job
 * writes the pending record, raises the try count and returns the recording options. After the
 * game ends, spawn_aot_assemble runs aot_assemble on the blocking pool, which consumes the record,
 * runs Java to build the cache and then releases the claim. The state between those steps lives in
 * files in the drop's folder, tied together by the fingerprint, while claims exist only in memory.
 */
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

// The tries file's lines "{fingerprint} {count}", in file order; a line that is not one is left
// out.
std::vector<std::pair<std::string, int>> read_tries(const fs::path& dir) {
  std::vector<std::pair<std::string, int>> out;
  auto text = util::read_file(dir / kAotTries);
  if (!text.ok()) return out;
  std::string_view rest = *text;
  while (!rest.empty()) {
    const std::size_t nl = rest.find('\n');
    std::string_view line = util::trim_unicode_space(rest.substr(0, nl));
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    const std::size_t space = line.find(' ');
    if (space == 0 || space == std::string_view::npos) continue;
    int n = 0;
    std::string_view count = line.substr(space + 1);
    // The number must fill the rest of the line and be above zero: "abc 2" gives the pair abc and
    // 2, while "abc 2x" and "abc 0" are left out.
    auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), n);
    if (ec == std::errc() && end == count.data() + count.size() && n > 0) out.emplace_back(line.substr(0, space), n);
  }
  return out;
}

// Sets this fingerprint's count (0 drops its line), keeping every other fingerprint's.
void write_tries(const fs::path& dir, const std::string& fp, int count) {
  std::string text;
  for (const auto& [other, n] : read_tries(dir))
    if (other != fp) text += fmt::format("{} {}\n", other, n);
  if (count > 0) text += fmt::format("{} {}\n", fp, count);
  std::error_code ec;
  // Once no count is left the file itself is removed, which read_tries sees as no tries.
  if (text.empty()) fs::remove(dir / kAotTries, ec);
  else (void)util::write_file_atomic(dir / kAotTries, text);
}

// The training record, keys in their order; null when unreadable.
util::json::Json read_pending(const fs::path& dir) {
  auto text = util::read_file(dir / kAotPending);
  if (!text.ok()) return nullptr;
  // With exceptions turned off, bad JSON gives a discarded value, which fails the is_object test
  // below. The elements of "args" are not checked here but in aot_assemble.
  util::json::Json pending = util::json::Json::parse(*text, nullptr, false);
  if (!pending.is_object() || !pending.contains("fingerprint") || !pending["fingerprint"].is_string() ||
      !pending.contains("args") || !pending["args"].is_array())
    return nullptr;
  return pending;
}

// Drop ids whose training is claimed, shared through the application state; the mutex guards the
// set.
struct Training {
  std::mutex m;
  std::set<std::string> claimed;
};

}  // namespace

std::string aot_configuration_name(const std::string& fingerprint) { return "ostrel-aot-" + fingerprint + ".aotconf"; }

int aot_training_tries(const fs::path& drop_dir, const std::string& fingerprint) {
  for (const auto& [fp, n] : read_tries(drop_dir))
    if (fp == fingerprint) return n;
  return 0;
}

int runtime_feature(const fs::path& runtime_dir) {
  std::ifstream in(runtime_dir / "release");
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "JAVA_VERSION=\"";
    if (!line.starts_with(key)) continue;
    std::string v = line.substr(key.size());
    // Old releases put "1." in front: "1.8.0" becomes "8.0" and gives 8, while "25.0.3" gives 25
    // directly. The bound on n in the loop stops a long run of digits from overflowing the int.
    if (v.starts_with("1.")) v = v.substr(2);
    int n = 0;
    std::size_t i = 0;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9' && n < 10000) n = n * 10 + (v[i++] - '0');
    return n;
  }
  return 0;
}

// A zero byte ends every part, so the lists "ab", "c" and "a", "bc" hash differently. Order counts
// too, while a changed -D option keeps the fingerprint and therefore the cache.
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
  const std::string fp = aot_fingerprint(meta, jvm_args);
  const fs::path cache = dir / kAotCache, conf = dir / aot_configuration_name(fp);
  auto stored = util::read_file(dir / kAotFingerprint);
  std::string have = stored.ok() ? std::string(util::trim_unicode_space(*stored)) : std::string();
  std::error_code ec;
  // The cache file alone is not enough: the stored fingerprint must match this start's, or the
  // cache belongs to another runtime, class path or set of options.
  if (fs::exists(cache, ec) && have == fp) return {"-XX:AOTCache=" + cache.string()};
  if (!training) return {};
  // These are the arguments for the later assembly, saved now because aot_assemble does not get
  // the start's options. It puts the Java program in front of them.
  util::json::Json args = util::json::Json::array();
  for (const auto& a : jvm_args)
    if (!is_property(a)) args.push_back(a);
  args.push_back("-XX:AOTMode=create");
  args.push_back("-XX:AOTConfiguration=" + conf.string());
  args.push_back("-XX:AOTCache=" + cache.string());
  // Runs that never became a cache (stopped early, crashed, failed to assemble) are counted, so
  // a drop whose runs keep failing stops recording on every start.
  const int tries = aot_training_tries(dir, fp);
  // With a limit of 3, counts of 0, 1 and 2 still record, and a count of 3 stops training for this
  // fingerprint.
  if (tries >= kAotTrainingTries) {
    util::log_line(fmt::format("ostrel: AOT training skipped ({} training runs made no cache)", tries));
    return {};
  }
  util::json::Json pending;
  pending["fingerprint"] = fp;
  pending["javaw"] = java.string();
  pending["args"] = args;
  // The record must be on disk before recording is requested, because aot_assemble discards a
  // recording that has no matching record.
  auto written = util::write_file_atomic(dir / kAotPending, pending.dump(2));
  if (!written.ok()) {
    util::log_line(fmt::format("ostrel: AOT training skipped ({})", lib::fmt_command_error(written.error())));
    return {};
  }
  // Counted before the outcome is known, so a run that crashes or is killed still uses up a try. A
  // successful assembly sets the count back to zero.
  write_tries(dir, fp, tries + 1);
  // The shared recording an earlier version left is assembled by nobody now.
  fs::remove(dir / kAotConf, ec);
  util::log_line(fmt::format("ostrel: AOT training run for {} — this start records, later starts load faster", meta.drop_id));
  return {"-XX:AOTMode=record", "-XX:AOTConfiguration=" + conf.string()};
}

void aot_assemble(const std::string& drop_id, const std::string& training, bool clean, bool crashed, bool recorded) {
  if (!paths::is_safe_name(drop_id)) return;
  const fs::path dir = paths::instances_dir() / drop_id;
  std::error_code ec;
  // This run's record and recording; another run's (a later start that trains with another
  // fingerprint) are left alone.
  util::json::Json pending = training.empty() ? util::json::Json(nullptr) : read_pending(dir);
  // A record that names another fingerprint is treated as absent, which also keeps drop_own_files
  // from deleting it.
  if (!pending.is_null() && pending["fingerprint"].get<std::string>() != training) pending = nullptr;
  const fs::path conf = training.empty() ? fs::path() : dir / aot_configuration_name(training);
  auto drop_own_files = [&] {
    if (!pending.is_null()) fs::remove(dir / kAotPending, ec);
    if (!conf.empty()) fs::remove(conf, ec);
  };
  // A crash clears the cache even when the game only used it, so the next start does not load the
  // same cache again. The try count stays.
  if (crashed) {
    for (const char* f : {kAotCache, kAotConf, kAotFingerprint}) fs::remove(dir / f, ec);
    drop_own_files();
    return;
  }
  // A stopped training run whose configuration was written while it ran is as good as a clean one.
  if (!clean && !recorded) {
    drop_own_files();
    return;
  }
  if (training.empty()) return;
  if (pending.is_null()) {
    fs::remove(conf, ec);
    return;
  }
  // The record is already in memory, and removing it before the assembly means it is used at most
  // once.
  fs::remove(dir / kAotPending, ec);
  if (!fs::exists(conf, ec)) return;
  // The program comes from the drop's record, never from the file in the instance folder.
  auto meta = instance::load_instance_meta(drop_id);
  bool ok = false;
  if (meta) {
    std::vector<std::string> argv = {jre::javaw_path(meta->java_component).string()};
    bool args_ok = true;
    // One argument that is not a string cancels the assembly, as running with part of the list
    // would be a different command.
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
        // A signal can interrupt the wait, which is then repeated; the thread blocks here until
        // the assembly process ends.
        while (::waitpid(*pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Success needs both a normal exit with code 0 and a cache file on disk.
        ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::exists(dir / kAotCache, ec);
      }
    }
  }
  // The fingerprint is written only after the cache is complete, since aot_cache_job accepts a
  // cache by that file. On failure the cache file is removed, so a partial one is not picked up.
  if (ok) {
    (void)util::write_file_atomic(dir / kAotFingerprint, pending["fingerprint"].get<std::string>());
    write_tries(dir, training, 0);
    util::log_line(fmt::format("ostrel: AOT cache assembled at {}", (dir / kAotCache).string()));
  } else {
    fs::remove(dir / kAotCache, ec);
    util::log_line(fmt::format("ostrel: AOT cache assembly failed at {} — next start trains again", dir.string()));
  }
  fs::remove(conf, ec);
}

// Matches the exact option text that aot_cache_job returns, so the two must change together.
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

// The text may stand anywhere in the line, so a log prefix does no harm, but what follows must
// equal the whole path once trailing blanks and a carriage return are cut. An empty configuration
// never matches.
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
  // The test and the insert happen under one lock, so of two starts at once only one gets the
  // claim. A running game of the drop also refuses it.
  if (t.claimed.count(drop_id) || state.running_games.is_running(drop_id)) return false;
  t.claimed.insert(drop_id);
  return true;
}

void release_training(lib::AppState& state, const std::string& drop_id) {
  auto& t = state.subsystem<Training>();
  std::lock_guard lock(t.m);
  // Erases by drop id without asking who holds the claim, so only the start that got true from
  // claim_training, or its assembly, may call this.
  t.claimed.erase(drop_id);
}

bool training_claimed(lib::AppState& state, const std::string& drop_id) {
  auto& t = state.subsystem<Training>();
  std::lock_guard lock(t.m);
  return t.claimed.count(drop_id) > 0;
}

void spawn_aot_assemble(lib::AppState& state, const std::string& drop_id, const std::string& training, bool clean,
                        bool crashed, bool recorded) {
  // The strings are copied into the job, but state is held by reference and must outlive it.
  asio::post(state.runtime().blocking_pool(), [&state, drop_id, training, clean, crashed, recorded] {
    // The claim is the training run's: it goes once its assembly is done, whatever the outcome,
    // so no later start trains (and writes the record or the count) while it runs.
    struct Release {
      lib::AppState& state;
      const std::string& drop_id;
      // False for a game that did not train, since a claim on the drop would then belong to
      // another start. Being released in a destructor, the claim also goes if the assembly throws.
      bool held;
      ~Release() {
        if (held) release_training(state, drop_id);
      }
    } release{state, drop_id, !training.empty()};
    aot_assemble(drop_id, training, clean, crashed, recorded);
  });
}

}  // namespace launch
