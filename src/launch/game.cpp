/*
 * Starts the game as a Java child process and follows it to its end. spawn_game writes the
 * argument file, spawns the process, registers the session and starts four tasks: one that drops
 * the file, a reader for each output stream, and watch_game. The tasks share a Session: watch_game
 * sets exited, and the readers answer through idle, pending and ended. watch_game reaps the
 * process, lets the readers drain, decides whether it was a crash, and only then reports the exit.
 * Argument files, live sessions and the process record are each guarded by a mutex of their own.
 */
#include "launch/game.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <asio/posix/stream_descriptor.hpp>
#include <asio/redirect_error.hpp>
#include <asio/strand.hpp>
#include <fmt/format.h>
#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "analytics/analytics.hpp"
#include "analytics/session_summary.hpp"
#include "commands/app_state.hpp"
#include "commands/game_processes.hpp"
#include "crash/crash.hpp"
#include "http/client.hpp"
#include "http/session.hpp"
#include "jre/installer.hpp"
#include "launch/aot.hpp"
#include "launch/nvidia.hpp"
#include "paths/data_folders.hpp"
#include "platform/display.hpp"
#include "platform/spawn.hpp"
#include "settle/settle.hpp"
#include "store_ipc/store_link.hpp"
#include "core/user_error.hpp"
#include "util/digest.hpp"
#include "util/fs.hpp"

namespace launch {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

util::json::Json game_exit_json(const GameExit& e) {
  util::json::Json j;
  j["drop_id"] = e.drop_id;
  // An absent code or crash report is written as null, so the keys are present in every exit
  // event.
  j["code"] = e.code ? util::json::Json(*e.code) : util::json::Json(nullptr);
  j["killed"] = e.killed;
  j["crash_report"] = e.crash_report ? util::json::Json(*e.crash_report) : util::json::Json(nullptr);
  return j;
}

const std::vector<std::string>& dropped_java_variables() {
  static const std::vector<std::string> names = {"JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS", "JDK_JAVA_OPTIONS",
                                                 "JDK_AOT_VM_OPTIONS", "CLASSPATH"};
  return names;
}

GameProcess game_process(const instance::InstanceMeta& meta, const LaunchCommand& command) {
  GameProcess p;
  p.program = jre::javaw_path(meta.java_component);
  p.argv.push_back(p.program.string());
  p.argv.insert(p.argv.end(), command.jvm_args.begin(), command.jvm_args.end());
  // The position matters: Java takes what stands before the main class as its own options and
  // everything after it as the program's arguments.
  p.argv.push_back(command.main_class);
  p.argv.insert(p.argv.end(), command.game_args.begin(), command.game_args.end());
  return p;
}

std::string java_argument_file_text(const std::vector<std::string>& args) {
  std::string out;
  // Inside the quotes, spaces don't end an argument and '#' doesn't start a comment. The argument
  // a"b is written as "a\"b".
  for (const auto& a : args) {
    out += '"';
    for (char c : a) {
      if (c == '\\' || c == '"') out += '\\', out += c;
      else if (c == '\n') out += "\\n";
      else if (c == '\r') out += "\\r";
      else out += c;
    }
    out += "\"\n";
  }
  return out;
}

namespace {

// The sessions of the games that run, by session number.
struct LiveGames {
  std::mutex m;
  std::map<std::uint64_t, std::shared_ptr<Session>> sessions;
};

struct ArgumentFiles {
  // Guards live and also the folder's contents: sweeping, writing and releasing all happen under
  // it.
  std::mutex m;
  std::set<std::string> live;  // files of starts whose game may not have read them yet
};

// Removes every file in the folder that no start of this launcher holds. The caller holds the lock.
void sweep_unheld(ArgumentFiles& files, const fs::path& dir) {
  // A folder that can't be opened gives the end iterator, and an error while advancing stops the
  // loop, so a sweep may be partial but doesn't throw.
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (!files.live.count(it->path().string())) ::unlink(it->path().c_str());
}

}  // namespace

fs::path argument_file_dir() { return paths::cache_dir() / "game-args"; }

void sweep_argument_files(lib::AppState& state) {
  const fs::path dir = argument_file_dir();
  struct stat st {};
  // Only a folder of this user, never through a link.
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return;
  auto& files = state.subsystem<ArgumentFiles>();
  std::lock_guard lock(files.m);
  sweep_unheld(files, dir);
}

std::vector<std::string> game_environment(const fs::path& work_dir) {
  std::vector<std::string> env = platform::environment_without(dropped_java_variables());
  const std::string name = "LD_LIBRARY_PATH=";
  for (auto it = env.begin(); it != env.end(); ++it) {
    if (!it->starts_with(name)) continue;
    // The loader splits at ':' and ';'; an empty entry is the working folder, a relative one is
    // taken from it.
    std::string kept;
    const std::string value = it->substr(name.size());
    std::size_t start = 0;
    // The comparison includes the end so that an empty entry after a trailing separator is visited
    // as well: for "a:" the second round starts at 2, the value's size.
    while (start <= value.size()) {
      std::size_t end = value.find_first_of(":;", start);
      if (end == std::string::npos) end = value.size();
      const std::string entry = value.substr(start, end - start);
      fs::path folder = entry.empty() ? work_dir : fs::path(entry);
      if (folder.is_relative()) folder = work_dir / folder;
      std::error_code ec;
      // Empty entries are dropped without regard to what the working folder holds, and so is an
      // entry whose check fails with an error. A folder that simply doesn't exist is no error and
      // stays.
      if (!entry.empty() && !fs::exists(folder / "libjvm.so", ec) && !ec) {
        if (!kept.empty()) kept += ':';
        // The entry is kept as it was written; the absolute form serves only for the check.
        kept += entry;
      }
      start = end + 1;
    }
    if (kept.empty()) env.erase(it);
    else *it = name + kept;
    // Only the first LD_LIBRARY_PATH entry is handled. The loop must end here, since erase has
    // invalidated the iterator.
    break;
  }
  return env;
}

lib::Result<fs::path> write_argument_file(lib::AppState& state, const std::vector<std::string>& args) {
  const fs::path dir = argument_file_dir();
  std::error_code ec;
  // The error is not looked at here: if the folder couldn't be made, lstat below fails and reports
  // it.
  fs::create_directories(dir, ec);
  struct stat st {};
  // The folder must be a folder of this user, not a link to somewhere else.
  if (::lstat(dir.c_str(), &st) != 0) return lib::fail(util::io_error_errno(errno));
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return lib::fail(util::io_error_errno(ENOTDIR));
  // create_directories leaves the mode of an existing folder alone, so the mode is set on every
  // start, after the owner check.
  if (::chmod(dir.c_str(), 0700) != 0) return lib::fail(util::io_error_errno(errno));
  auto& files = state.subsystem<ArgumentFiles>();
  // Held from the sweep until the new name is in live. Otherwise a second start could sweep this
  // file away before it was registered.
  std::lock_guard lock(files.m);
  sweep_unheld(files, dir);
  const fs::path file = dir / ("game-" + util::to_hex(util::random_bytes(8)) + ".args");
  const std::string text = java_argument_file_text(args);
  // O_EXCL makes an existing name an error instead of overwriting it, and O_CLOEXEC keeps a game
  // started meanwhile from inheriting the descriptor.
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return lib::fail(util::io_error_errno(errno));
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing is treated as EIO, or the loop might never end. The error number
    // is saved first because close and unlink can change errno.
    if (n <= 0) {
      int e = n < 0 ? errno : EIO;
      ::close(fd);
      ::unlink(file.c_str());
      return lib::fail(util::io_error_errno(e));
    }
    done += static_cast<std::size_t>(n);
  }
  // close can still report a failed write, so a file is only handed out after it succeeds.
  if (::close(fd) != 0) {
    int e = errno;
    ::unlink(file.c_str());
    return lib::fail(util::io_error_errno(e));
  }
  files.live.insert(file.string());
  return file;
}

void release_argument_file(lib::AppState& state, const fs::path& file) {
  auto& files = state.subsystem<ArgumentFiles>();
  std::lock_guard lock(files.m);
  ::unlink(file.c_str());
  // From here on the name is no longer protected. The unlink result is ignored, so releasing a
  // file that is already gone does no harm.
  files.live.erase(file.string());
}

std::optional<std::int32_t> exit_code_of(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A game ended by SIGKILL (9) gives 137, one ended by SIGSEGV (11) gives 139. A status that is
  // neither an exit nor a signal's end gives no code.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return std::nullopt;
}

ExitDecision decide_exit(bool crash_seen, bool killed, const std::optional<std::int32_t>& code) {
  ExitDecision d;
  // A crash seen in the run counts even if the game was also killed. Without one, a killed game is
  // neither crashed nor clean, code 0 is clean, and any other or unknown code is a crash.
  d.crashed = crash_seen || (!killed && (!code || *code != 0));
  d.clean = !crash_seen && !killed && code && *code == 0;
  return d;
}

namespace {

// The game's process until it has been reaped: a stop ends its whole session group.
struct Process {
  pid_t pid = -1;
  std::mutex m;
  bool reaped = false;
  bool killed = false;
  // Does nothing once watch_game has marked the process reaped, because its pid may then belong to
  // another process. Setting killed under the same lock lets watch_game tell a stop from an end of
  // the game's own.
  void stop() {
    std::lock_guard lock(m);
    if (reaped) return;
    killed = true;
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
  }
};

// Reads one pipe, 0 for stdout and 1 for stderr, cuts it into lines and passes them on in batches.
// It alternates between reading until the pipe is empty and waiting for new data or the batch
// deadline. The stream descriptor owns the pipe's end and closes it when this task finishes.
lib::Task<void> pump_game_output(lib::AppState& state, std::shared_ptr<Session> s, int which) {
  auto ex = co_await asio::this_coro::executor;
  StreamState& stream = s->streams[which];
  const int fd = stream.fd.load();
  asio::posix::stream_descriptor sd(ex, fd);
  std::error_code ec;
  // The read loop below relies on this: it ends at EAGAIN, where a blocking read would hold up the
  // executor's thread.
  sd.non_blocking(true, ec);
  asio::steady_timer timer(ex);
  LineSink sink(state, *s, which == 0 ? "stdout" : "stderr");
  auto deadline = Clock::now();
  LineCutter cutter([&](std::string line) {
    sink.line(std::move(line));
    // Each line moves the deadline, so it counts from the latest line, not from the first of the
    // batch.
    deadline = Clock::now() + kBatchWait;
  });
  std::vector<char> buf(kReadBuffer);
  // Shared with the batch timer's handler, which may run after this frame has ended (its expiry
  // queued before the cancel): it then finds the count moved on and touches nothing else.
  auto generation = std::make_shared<std::uint64_t>(0);
  bool end = false;
  while (!end) {
    for (;;) {
      ssize_t n = ::read(fd, buf.data(), buf.size());
      if (n > 0) {
        cutter.feed(std::string_view(buf.data(), static_cast<std::size_t>(n)));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      end = true;  // end of stream or a read error
      break;
    }
    if (end) break;
    // After the game's end a batch no longer waits for its deadline; otherwise pending would keep
    // stream_drained false for that long.
    if (s->exited.load()) sink.flush();
    if (sink.pending() && Clock::now() >= deadline) sink.flush();
    // Stored before idle, while stream_drained reads idle first, so a reader seen as idle comes
    // with its current pending value.
    stream.pending.store(sink.pending());
    stream.idle.store(true);
    ec.clear();
    if (sink.pending()) {
      // Two things can end this wait. New data moves the count on, so a late timer handler does
      // nothing; an expired timer still finds its own number and cancels the wait, which shows up
      // below as operation_aborted and flushes the batch.
      const std::uint64_t mine = ++*generation;
      timer.expires_at(deadline);
      timer.async_wait([&sd, generation, mine](std::error_code e) {
        if (!e && *generation == mine) sd.cancel();
      });
      co_await sd.async_wait(asio::posix::descriptor_base::wait_read, asio::redirect_error(asio::use_awaitable, ec));
      ++*generation;
      timer.cancel();
      if (ec == asio::error::operation_aborted) sink.flush();
      else if (ec) end = true;
    } else {
      // With nothing pending there is no deadline to keep, so only the pipe can wake the reader.
      // An aborted wait just goes round the loop again.
      co_await sd.async_wait(asio::posix::descriptor_base::wait_read, asio::redirect_error(asio::use_awaitable, ec));
      if (ec && ec != asio::error::operation_aborted) end = true;
    }
    // Cleared before the next read, so that stream_drained doesn't take an emptied pipe for
    // finished while its bytes are still being cut into lines.
    stream.idle.store(false);
  }
  // Must come before the flush, so that a line the cutter still hands over goes out with the last
  // batch.
  cutter.finish();
  sink.flush();
  // Withdrawn before the descriptor closes on return, so later stream_drained calls don't ask
  // about a closed or reused number.
  stream.fd.store(-1);
  stream.ended.store(true);
}

bool stream_drained(StreamState& st) {
  if (st.ended.load()) return true;
  if (!st.idle.load() || st.pending.load()) return false;
  int fd = st.fd.load();
  int unread = 0;
  // A withdrawn or unusable descriptor counts as drained, since waiting longer would bring
  // nothing.
  if (fd < 0 || ::ioctl(fd, FIONREAD, &unread) != 0) return true;
  // idle is read a second time because the reader may have woken and emptied the pipe between the
  // first check and the ioctl; zero unread bytes would then not mean that the lines were taken in.
  return unread == 0 && st.idle.load();
}

// True once the process has loaded the Java runtime's library, which the launcher does only
// after it has read its argument files.
bool runtime_loaded(pid_t pid) {
  // A maps file that can't be read counts as not loaded, so drop_argument_file keeps polling until
  // another sign or its limit.
  auto maps = platform::read_kernel_file(fmt::format("/proc/{}/maps", pid), 64u << 20);
  return maps && maps->find("/libjvm.so") != std::string::npos;
}

// Removes the start's argument file once the game has read it: its runtime is loaded, it wrote a
// line, or it ended; at the latest after kArgumentFileLimit.
lib::Task<void> drop_argument_file(lib::AppState& state, std::shared_ptr<Session> s, pid_t pid, fs::path file) {
  const auto until = Clock::now() + kArgumentFileLimit;
  auto pause = std::chrono::milliseconds(2);
  while (Clock::now() < until && !s->exited.load() && !s->output_seen.load() && !runtime_loaded(pid)) {
    co_await lib::sleep_for(pause);
    // The pauses run 2, 4, 8, 16, 32, 64 and then 100 ms: quick while the runtime is likely to
    // load, cheap afterwards.
    pause = std::min(pause * 2, std::chrono::milliseconds(100));
  }
  release_argument_file(state, file);
}

// Waits for the process to end; the wait status, or none when waiting failed.
lib::Task<std::optional<int>> wait_for_exit(pid_t pid) {
  auto ex = co_await asio::this_coro::executor;
  // A pidfd becomes readable when the process ends, so the wait needs no polling. Where the call
  // fails, the loop below checks every 10 ms instead.
  int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0) {
    asio::posix::stream_descriptor pd(ex, pidfd);
    std::error_code ec;
    co_await pd.async_wait(asio::posix::descriptor_base::wait_read, asio::redirect_error(asio::use_awaitable, ec));
  }
  for (;;) {
    int status = 0;
    // WNOHANG keeps the call from blocking the executor's thread while the game still runs.
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) co_return status;
    if (r < 0 && errno != EINTR) co_return std::nullopt;
    co_await lib::sleep_for(std::chrono::milliseconds(10));
  }
}

lib::Task<void> watch_game(lib::AppState& state, std::shared_ptr<Session> s, std::shared_ptr<Process> proc,
                           std::uint64_t session_number, fs::path game_dir, Clock::time_point start,
                           ExitNotifier notifier) {
  auto status = co_await wait_for_exit(proc->pid);
  bool killed = false;
  {
    // The same lock as in stop: killed is read together with setting reaped, so a later stop can
    // neither signal nor change the result.
    std::lock_guard lock(proc->m);
    proc->reaped = true;
    killed = proc->killed;
  }
  state.subsystem<lib::GameProcesses>().remove(session_number);
  GameExit exit;
  exit.drop_id = s->drop_id;
  exit.code = status ? exit_code_of(*status) : std::nullopt;
  exit.killed = killed;

  // The readers take in what the game wrote before its end: both streams at their end, or with
  // nothing left unread (a child of the game may hold the pipes open).
  s->exited.store(true);
  // The limit matters when a child of the game holds the pipes open and keeps writing, as the
  // streams might then never look drained.
  const auto drain_until = Clock::now() + kDrainLimit;
  while (Clock::now() < drain_until && !(stream_drained(s->streams[0]) && stream_drained(s->streams[1])))
    co_await lib::sleep_for(std::chrono::milliseconds(2));

  {
    // Removed only after the drain, so running_game_log still includes the game while its last
    // lines come in.
    auto& live = state.subsystem<LiveGames>();
    std::lock_guard lock(live.m);
    live.sessions.erase(session_number);
  }
  if (state.running_games.retire(s->drop_id, session_number))
    settle::schedule_settle(state, "game exit", std::chrono::milliseconds(1500));

  // Decided after the drain, so a crash flag raised while the last output was taken in still
  // counts.
  const ExitDecision d = decide_exit(s->crash_seen.load(), killed, exit.code);
  spawn_aot_assemble(state, s->drop_id, s->aot_training, d.clean, d.crashed, s->aot_recorded.load());
  if (d.crashed) {
    // The store link's token is a secret of this run whatever this start handed the game.
    std::vector<std::string> secrets = s->secrets;
    if (auto link = store_ipc::published_endpoint()) secrets.push_back(link->token);
    // Awaited before the exit event goes out, because the event carries the report.
    exit.crash_report = co_await crash::write_crash_report(state, s->drop_id, exit.code, s->tail.copy(), std::move(secrets));
  }

  if (s->from_play) {
    auto secs = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count();
    util::json::Json props;
    props["code"] = exit.code ? util::json::Json(*exit.code) : util::json::Json(nullptr);
    props["crashed"] = d.crashed;
    props["dur"] = static_cast<std::uint64_t>(secs < 0 ? 0 : secs);
    auto& a = state.subsystem<analytics::Analytics>();
    analytics::track(a, "game.exit", props);
    // Awaited, so the summary is tracked before the upload below starts.
    auto summary_job = [&a, dir = game_dir] {
      analytics::track_session_summary(a, dir);
      return 0;
    };
    (void)co_await lib::run_blocking(std::move(summary_job));
    if (state.http_client)
      state.runtime().spawn(analytics::analytics_flush(a, state.subsystem<http::ServiceSessionSlot>(), state.http_client),
                            "usage upload");
  }
  state.events.emit("game://exit", game_exit_json(exit));
  // Without a wait status the game's end is unknown: the notifier hears that it lost the game,
  // not an exit that never happened.
  if (status) notifier.report(exit);
  else notifier.lost();
}

}  // namespace

lib::Task<lib::Result<std::uint32_t>> spawn_game(lib::AppState& state, LaunchCommand command,
                                                 const instance::InstanceMeta& meta, fs::path game_dir,
                                                 const settings::Settings& settings, ExitNotifier notifier) {
  GameProcess p = game_process(meta, command);
  co_await driver_profile_before_start(state, p.program, settings);
  // Leaves out the program itself, which stays on the real command line. The job has its own copy
  // of the arguments.
  auto file_job = [&state, args = std::vector<std::string>(p.argv.begin() + 1, p.argv.end())] {
    return write_argument_file(state, args);
  };
  auto arg_file = co_await lib::run_blocking(std::move(file_job));
  // On this and the next early return the notifier is destroyed unreported, and its destructor
  // tells a caller outside Play that no exit will come.
  if (!arg_file.ok()) {
    util::log_error("game arguments", arg_file.error().message);
    co_return lib::fail(lib::CommandError::state("Couldn't start Java — press Play again to repair it."));
  }
  const std::vector<std::string> argv = {p.argv.front(), "@" + arg_file->string()};

  platform::SpawnOptions options;
  options.working_dir = game_dir.string();
  options.environment = game_environment(game_dir);
  options.environment->insert(options.environment->end(), command.environment.begin(), command.environment.end());
  // stop signals the process group -pid, which needs the game to lead a group of its own.
  options.own_session = true;
  options.cpu_affinity = command.cpu_affinity;
  auto started = platform::spawn_piped(argv, options);
  if (!started.ok()) {
    // The task that normally releases the file hasn't been started yet, so it must be done here.
    release_argument_file(state, *arg_file);
    util::log_error(fmt::format("start java at {}", display_text(p.program)), started.error().message);
    co_return lib::fail(lib::CommandError::state("Couldn't start Java — press Play again to repair it."));
  }
  auto proc = std::make_shared<Process>();
  // Must be set before the stop handler is registered: with the initial -1, stop would call
  // kill(-1), which signals every process this user may signal.
  proc->pid = started->pid;
  lib::GameSession reg = state.running_games.register_session(meta.drop_id);
  reg.stop->on_fire([proc] { proc->stop(); });
  state.subsystem<lib::GameProcesses>().add(reg.session, meta.drop_id, static_cast<std::uint32_t>(started->pid));

  auto s = std::make_shared<Session>();
  s->drop_id = meta.drop_id;
  // Read before the notifier is moved into watch_game, as a moved-from notifier is empty and would
  // look like Play.
  s->from_play = !notifier;
  s->secrets = std::move(command.secrets);
  s->streams[0].fd.store(started->stdout_fd);
  s->streams[1].fd.store(started->stderr_fd);
  // The in-game mod ends a training run's recording once the game is up; the runtime's line
  // that it wrote the configuration lets a stop after it keep the run.
  s->aot_configuration = training_configuration(command.jvm_args);
  s->aot_training = command.aot_training;
  {
    auto& live = state.subsystem<LiveGames>();
    std::lock_guard lock(live.m);
    // Added before the tasks start. If watch_game could finish first, its erase would find nothing
    // and the ended session would stay in the map.
    live.sessions[reg.session] = s;
  }
  const auto start = Clock::now();
  auto ex = state.runtime().executor();
  state.runtime().spawn(drop_argument_file(state, s, started->pid, *arg_file), "game arguments");
  // Each reader gets its own strand, so its coroutine and its timer handler never run at the same
  // time and the shared count needs no lock.
  for (int which : {0, 1})
    asio::co_spawn(asio::make_strand(ex), pump_game_output(state, s, which), asio::detached);
  state.runtime().spawn(watch_game(state, s, proc, reg.session, std::move(game_dir), start, std::move(notifier)),
                        "game watch");
  co_return static_cast<std::uint32_t>(started->pid);
}

util::json::Json running_game_log(lib::AppState& state) {
  // The shared pointers are copied under the lock and the tails read after it is released. They
  // also keep each drop_id alive, which lines refers to by pointer.
  std::vector<std::shared_ptr<Session>> running;
  {
    auto& live = state.subsystem<LiveGames>();
    std::lock_guard lock(live.m);
    for (const auto& [number, s] : live.sessions) running.push_back(s);
  }
  // The lines of all running games in the order they were read.
  std::vector<std::pair<const std::string*, LogTail::Entry>> lines;
  for (const auto& s : running)
    for (auto& e : s->tail.entries()) lines.emplace_back(&s->drop_id, std::move(e));
  std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.second.seq < b.second.seq; });
  // Created as an array so that no running game gives [] and not null.
  util::json::Json out = util::json::Json::array();
  for (auto& [drop, e] : lines)
    out.push_back(util::json::Json{
        {"drop_id", *drop}, {"stream", std::move(e.stream)}, {"line", std::move(e.line)}, {"seq", e.seq}});
  return out;
}

bool signal_stop(lib::RunningGames& games, const std::string& drop_id) { return games.signal_stop(drop_id); }

}  // namespace launch
