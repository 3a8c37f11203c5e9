#include "launch/aot.hpp"

#include <signal.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <asio/post.hpp>
#include <charconv>
#include <chrono>
#include <thread>
#include <fmt/format.h>
#include <fstream>
#include <mutex>
#include <set>

#include "commands/app_state.hpp"
#include "instance/meta.hpp"
#include "jre/installer.hpp"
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

// Sends one diagnostic command to the runtime of `pid` over its attach socket, starting its
// attach listener first when it has none (a trigger file in its working folder and SIGQUIT).
// True when the runtime answered with the result code 0.
bool runtime_command(int pid, const fs::path& work_dir, const std::string& command) {
  const std::string socket_path = fmt::format("/tmp/.java_pid{}", pid);
  auto ready = [&] {
    struct stat st {};
    return ::lstat(socket_path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid();
  };
  if (!ready()) {
    const fs::path trigger = work_dir / fmt::format(".attach_pid{}", pid);
    int fd = ::open(trigger.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    ::close(fd);
    bool up = false;
    if (::kill(pid, SIGQUIT) == 0)
      for (int i = 0; i < 3000 && !(up = ready()) && ::kill(pid, 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::unlink(trigger.c_str());
    if (!up) return false;
  }
  int sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (sock < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socket_path.c_str());
  // Protocol 1: the version, "jcmd", then the command and two empty arguments, each NUL-ended.
  std::string request = std::string("1") + '\0' + "jcmd" + '\0' + command + '\0' + '\0' + '\0';
  bool sent = ::connect(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  for (std::size_t done = 0; sent && done < request.size();) {
    ssize_t n = ::send(sock, request.data() + done, request.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) sent = false;
    else done += static_cast<std::size_t>(n);
  }
  std::string reply;
  // The answer comes once the runtime has done the work, which pauses it: a long ceiling.
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(10);
  while (sent && reply.size() < 65536 && std::chrono::steady_clock::now() < until) {
    pollfd p{sock, POLLIN, 0};
    int r = ::poll(&p, 1, 1000);
    if (r < 0 && errno == EINTR) continue;
    if (r == 0) continue;
    char buf[4096];
    ssize_t n = r > 0 ? ::recv(sock, buf, sizeof buf, 0) : -1;
    if (n <= 0) break;
    reply.append(buf, static_cast<std::size_t>(n));
  }
  ::close(sock);
  return reply.starts_with("0\n");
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

void aot_assemble(const std::string& drop_id, bool clean, bool crashed) {
  if (!paths::is_safe_name(drop_id)) return;
  const fs::path dir = paths::instances_dir() / drop_id;
  std::error_code ec;
  if (crashed) {
    for (const char* f : {kAotCache, kAotConf, kAotFingerprint, kAotPending}) fs::remove(dir / f, ec);
    return;
  }
  util::json::Json pending = read_pending(dir);
  // A stopped training run whose configuration was written while it ran is as good as a clean one.
  const bool recorded = pending.is_object() && pending.value("recorded", false) == true;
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
      options.environment = platform::environment_without({"JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS", "JDK_JAVA_OPTIONS", "CLASSPATH"});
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

bool aot_end_training(const std::string& drop_id, int pid, const fs::path& work_dir, const fs::path& java) {
  if (!paths::is_safe_name(drop_id)) return false;
  if (runtime_feature(java.parent_path().parent_path()) < kAotEndRecordingFeature) return false;
  const fs::path dir = paths::instances_dir() / drop_id;
  std::error_code ec;
  const auto before = fs::last_write_time(dir / kAotConf, ec);
  const bool had = !ec;
  if (!runtime_command(pid, work_dir, "AOT.end_recording")) return false;
  // The configuration must be this run's, written just now.
  const auto after = fs::last_write_time(dir / kAotConf, ec);
  if (ec || (had && after == before)) return false;
  util::json::Json pending = read_pending(dir);
  if (pending.is_null()) return false;
  pending["recorded"] = true;
  return util::write_file_atomic(dir / kAotPending, pending.dump(2)).ok();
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

void spawn_aot_assemble(lib::AppState& state, const std::string& drop_id, bool clean, bool crashed) {
  if (!state.running_games.is_running(drop_id)) release_training(state, drop_id);
  asio::post(state.runtime().blocking_pool(), [drop_id, clean, crashed] { aot_assemble(drop_id, clean, crashed); });
}

}  // namespace launch
