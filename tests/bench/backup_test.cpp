#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "bench/backup.hpp"
#include "scratch.hpp"
#include "support/wait.hpp"
#include "util/fs.hpp"

namespace fs = std::filesystem;

namespace {
std::string read(const fs::path& p) { return util::read_file(p).ok() ? *util::read_file(p) : std::string("<none>"); }
}  // namespace

TEST(SettingsBackup, TheListHoldsTheFixedFilesThenThePresetsOnce) {
  Scratch s("bench-collect");
  auto game = s.dir / "accounts" / "p";
  fs::create_directories(game);
  auto list = bench::collect_settings_files(game);
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[2], game / "config" / "ostrel" / "features.json");
  s.put("accounts/p/shaderpacks/a.txt", "");
  s.put("accounts/p/shaderpacks/B.txt", "");
  s.put("accounts/p/config/iris.properties", "shaderPack=a\n");
  list = bench::collect_settings_files(game);
  ASSERT_EQ(list.size(), 8u);
  EXPECT_EQ(list[6], game / "shaderpacks" / "B.txt");
  EXPECT_EQ(list[7], game / "shaderpacks" / "a.txt");
}

TEST(SettingsBackup, PutsBackBytesAndRemovesWhatASideCreated) {
  Scratch s("bench-backup");
  auto game = s.dir / "instances" / "26.2";
  auto options = s.put("instances/26.2/options.txt", "");  // empty, but there
  auto iris = s.put("instances/26.2/config/iris.properties", "shaderPack=x\r\n\xff");
  auto journal = s.dir / "data" / "journal.json";
  {
    auto backup = bench::backup_settings(bench::collect_settings_files(game), journal);
    ASSERT_TRUE(backup.ok());
    EXPECT_TRUE(fs::exists(journal));
    s.put("instances/26.2/options.txt", "maxFps:260\n");
    s.put("instances/26.2/config/sodium-options.json", "{}");
    ASSERT_TRUE(backup->restore().ok());
    EXPECT_EQ(read(options), "");
    EXPECT_FALSE(fs::exists(game / "config" / "sodium-options.json"));
    EXPECT_FALSE(backup->restored());
    s.put("instances/26.2/config/iris.properties", "changed");
    ASSERT_TRUE(backup->final_restore().ok());
    EXPECT_EQ(read(iris), "shaderPack=x\r\n\xff");
    EXPECT_FALSE(fs::exists(journal));
    s.put("instances/26.2/options.txt", "after the run");
  }
  EXPECT_EQ(read(options), "after the run");  // a marked guard restores nothing more

  {
    auto backup = bench::backup_settings(bench::collect_settings_files(game), journal);
    s.put("instances/26.2/options.txt", "side A");
  }
  EXPECT_EQ(read(options), "after the run");  // dropping an unmarked guard restores
}

TEST(SettingsBackup, ARestoreGoesOnPastAFileItCannotWrite) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  Scratch s("bench-restore-fail");
  auto a = s.put("g/locked/a.txt", "a");
  auto b = s.put("g/b.txt", "b");
  auto backup = bench::backup_settings({a, b}, s.dir / "j.json");
  ASSERT_TRUE(backup.ok());
  s.put("g/b.txt", "changed");
  fs::permissions(s.dir / "g" / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  auto r = backup->final_restore();
  fs::permissions(s.dir / "g" / "locked", fs::perms::owner_all);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message,
            "The benchmark couldn't put all your settings back \u2014 check your video settings before you play.");
  EXPECT_EQ(read(b), "b");
  EXPECT_TRUE(fs::exists(s.dir / "j.json"));  // kept for the next start
}

TEST(SettingsBackup, AnUnreadableFileRefusesTheBackup) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  Scratch s("bench-backup-fail");
  auto a = s.put("g/a.txt", "a");
  fs::permissions(a, fs::perms::none);
  auto r = bench::backup_settings({a}, s.dir / "j.json");
  fs::permissions(a, fs::perms::owner_all);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "Couldn't back up your settings before the test \u2014 nothing was changed.");
  EXPECT_FALSE(fs::exists(s.dir / "j.json"));
}

// A launcher killed between the sides leaves the journal; the next start puts the files back.
TEST(SettingsBackup, AKilledRunIsRestoredAtTheNextStart) {
  Scratch s("bench-journal");
  auto root = s.dir / "instances";
  auto options = s.put("instances/26.2/accounts/p/options.txt", "renderDistance:12\n");
  auto journal = s.dir / "data" / "bench-settings-backup.json";
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto backup = bench::backup_settings(bench::collect_settings_files(options.parent_path()), journal);
    s.put("instances/26.2/accounts/p/options.txt", "renderDistance:2\n");
    s.put("instances/26.2/accounts/p/config/ostrel/features.json", "{}");
    ::_exit(backup.ok() ? 0 : 1);  // no destructor runs
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read(options), "renderDistance:2\n");
  bench::restore_pending_backup(journal, root);
  EXPECT_EQ(read(options), "renderDistance:12\n");
  EXPECT_FALSE(fs::exists(options.parent_path() / "config" / "ostrel" / "features.json"));
  EXPECT_FALSE(fs::exists(journal));

  // A journal naming a file outside the instances folder is not followed.
  auto outside = s.put("elsewhere.txt", "mine");
  s.put("data/bench-settings-backup.json",
        R"({"files":[{"path":")" + outside.string() + R"(","content":null}]})");
  bench::restore_pending_backup(journal, root);
  EXPECT_EQ(read(outside), "mine");
  EXPECT_FALSE(fs::exists(journal));
}

// A launcher killed during a side leaves that side's game running; at its exit the game writes its
// options. The next start ends that game before it puts the files back, so its exit writes nothing
// over them.
TEST(SettingsBackup, TheLeftGameEndsBeforeTheFilesGoBack) {
  Scratch s("bench-left-game");
  auto root = s.dir / "instances";
  auto options = s.put("instances/26.2/options.txt", "renderDistance:12\n");
  auto journal = s.dir / "data" / "bench-settings-backup.json";
  auto ready = s.dir / "game-ready";
  // The side's game: a process group of its own that writes side B's options when it is told to end.
  pid_t game = ::fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    ::setpgid(0, 0);
    ::execl("/bin/sh", "sh", "-c",
            "trap 'echo renderDistance:2 > \"$1\"; exit 0' TERM; : > \"$2\"; while :; do sleep 1; done", "sh",
            options.c_str(), ready.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_TRUE(support::wait_until([&] { return fs::exists(ready); }));
  pid_t launcher = ::fork();
  ASSERT_GE(launcher, 0);
  if (launcher == 0) {
    auto backup = bench::backup_settings(bench::collect_settings_files(options.parent_path()), journal);
    bool noted = backup.ok() && backup->note_game(static_cast<std::uint32_t>(game)).ok();
    s.put("instances/26.2/options.txt", "renderDistance:2\n");
    ::_exit(noted ? 0 : 1);  // killed during the side: no destructor runs
  }
  int status = 0;
  ::waitpid(launcher, &status, 0);
  ASSERT_EQ(WEXITSTATUS(status), 0);

  bench::restore_pending_backup(journal, root);
  // The game has ended (it is this test's child, so it waits to be reaped) and the files are back.
  const pid_t reaped = ::waitpid(game, &status, WNOHANG);
  EXPECT_EQ(reaped, game);
  EXPECT_EQ(read(options), "renderDistance:12\n");
  EXPECT_FALSE(fs::exists(journal));
  if (reaped != game) {
    ::kill(-game, SIGKILL);
    ::waitpid(game, nullptr, 0);
  }
}

// A journalled game that is no longer that process (ended, or its pid taken by another) is left
// alone: the files are put back at once.
TEST(SettingsBackup, AJournalledGameThatIsGoneIsNotWaitedFor) {
  Scratch s("bench-gone-game");
  auto root = s.dir / "instances";
  auto options = s.put("instances/26.2/options.txt", "renderDistance:2\n");
  auto journal = s.dir / "data" / "bench-settings-backup.json";
  const std::string files = R"({"files":[{"path":")" + options.string() + R"(","content":"cmVuZGVyRGlzdGFuY2U6MTIK"}],)";
  std::string boot;
  std::getline(std::ifstream("/proc/sys/kernel/random/boot_id"), boot);
  auto mark = [&](pid_t pid, const std::string& on_boot) {
    return R"({"pid":)" + std::to_string(pid) + R"(,"started":1,"boot":")" + on_boot + R"("})";
  };
  struct Case {
    const char* what;
    std::string game;
  } cases[] = {
      {"this process, started at another time", mark(::getpid(), boot)},
      {"a pid no process has", mark(2147483600, boot)},
      {"a process of an earlier boot", mark(::getpid(), "an-earlier-boot")},
  };
  for (const Case& c : cases) {
    s.put("instances/26.2/options.txt", "renderDistance:2\n");
    s.put("data/bench-settings-backup.json", files + R"("game":)" + c.game + "}");
    bench::restore_pending_backup(journal, root);
    EXPECT_EQ(read(options), "renderDistance:12\n") << c.what;
    EXPECT_FALSE(fs::exists(journal)) << c.what;
  }
}

namespace {

// Runs `body` in a child process: its exit code, or minus the signal that ended it.
int in_child(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// A process that waits to be ended: in the caller's process group, or in a session of its own.
pid_t canary(bool own_session) {
  const pid_t p = ::fork();
  if (p == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // ends with the process that made it, whatever happens
    if (own_session) ::setsid();
    for (;;) ::pause();  // wait-bound: until it is signalled, or its parent ends
  }
  return p;
}

// Whether the canary (a child of this process) still runs; it is ended either way.
bool survived(pid_t canary) {
  const bool alive = ::waitpid(canary, nullptr, WNOHANG) == 0;
  ::kill(canary, SIGKILL);
  ::waitpid(canary, nullptr, 0);
  return alive;
}

// Field 22 of /proc/PID/stat: what the journal records against a reused pid.
std::string start_time(pid_t pid) {
  std::ifstream in(fs::path("/proc") / std::to_string(pid) / "stat");
  const std::string stat{std::istreambuf_iterator<char>(in), {}};
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return "0";
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  for (int i = 3; i <= 22; ++i) fields >> field;
  return field;
}

std::string this_boot() {
  std::string boot;
  std::getline(std::ifstream("/proc/sys/kernel/random/boot_id"), boot);
  return boot;
}

}  // namespace

// A journal whose game is no side's game (the first process, the launcher itself, anything in the
// launcher's own process group, a process that is not the one recorded) signals nothing, however
// exactly it names that process: kill(-1) would reach every process the launcher may signal. The
// files are put back as for a game that has gone. Each case runs the restore in a process of its
// own, beside canaries that must outlive it.
TEST(SettingsBackup, AJournalNamingNoSidesGameSignalsNothing) {
  Scratch s("bench-no-game");
  const fs::path root = s.dir / "instances", journal = s.dir / "data" / "bench-settings-backup.json";
  const fs::path options = root / "26.2" / "options.txt";
  auto write_journal = [&](const std::string& pid, const std::string& started, const std::string& boot) {
    s.put("instances/26.2/options.txt", "renderDistance:2\n");
    s.put("data/bench-settings-backup.json",
          R"({"files":[{"path":")" + options.string() + R"(","content":"cmVuZGVyRGlzdGFuY2U6MTIK"}],"game":{"pid":)" + pid +
              R"(,"started":)" + started + R"(,"boot":")" + boot + R"("}})");
  };
  auto restore = [&] { bench::restore_pending_backup(journal, root); };
  auto naming = [&](pid_t pid) { write_journal(std::to_string(pid), start_time(pid), this_boot()); };
  constexpr int kSkipped = 77;
  struct Case {
    const char* what;
    bool restores;  // the files come back (a journal that is not one is only removed)
    std::function<int()> run;  // 0 when nothing was signalled
  } cases[] = {
      {"pid 0, the launcher's own process group", true,
       [&] {
         return in_child([&] {
           ::setpgid(0, 0);
           const pid_t member = canary(false);
           write_journal("0", start_time(::getpid()), this_boot());
           restore();
           return survived(member) ? 0 : 1;
         });
       }},
      {"a negative pid", false,
       [&] {
         return in_child([&] {
           ::setpgid(0, 0);
           const pid_t member = canary(false);
           write_journal("-" + std::to_string(::getpid()), start_time(::getpid()), this_boot());
           restore();
           return survived(member) ? 0 : 1;
         });
       }},
      {"the launcher's own pid, leading its group", true,
       [&] {
         return in_child([&] {
           ::setpgid(0, 0);
           const pid_t member = canary(false);
           naming(::getpid());
           restore();
           return survived(member) ? 0 : 1;
         });
       }},
      {"the leader of the launcher's process group", true,
       [&] {
         return in_child([&] {
           ::setpgid(0, 0);
           // The launcher is a member of this group; signalling the group would end both.
           return in_child([&] {
             naming(::getpgrp());
             restore();
             return 0;
           });
         });
       }},
      {"another member of the launcher's process group", true,
       [&] {
         return in_child([&] {
           ::setpgid(0, 0);
           const pid_t member = canary(false);
           naming(member);
           restore();
           return survived(member) ? 0 : 1;
         });
       }},
      {"a foreign group leader started at another time", true,
       [&] {
         const pid_t foreign = canary(true);
         write_journal(std::to_string(foreign), std::to_string(std::stoull(start_time(foreign)) + 1), this_boot());
         const int launcher = in_child([&] {
           restore();
           return 0;
         });
         return survived(foreign) ? launcher : 1;
       }},
      {"a foreign group leader of another boot", true,
       [&] {
         const pid_t foreign = canary(true);
         write_journal(std::to_string(foreign), start_time(foreign), "an-earlier-boot");
         const int launcher = in_child([&] {
           restore();
           return 0;
         });
         return survived(foreign) ? launcher : 1;
       }},
      // Inside a pid namespace of its own, so that a fault reaches only the namespace: its first
      // process leads its session, a canary runs in another session, and the launcher names pid 1.
      {"pid 1, leading its group", true,
       [&] {
         return in_child([&] {
           if (::unshare(CLONE_NEWPID | CLONE_NEWNS) != 0) return kSkipped;
           if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return kSkipped;
           return in_child([&] {
             ::setsid();
             if (::mount("proc", "/proc", "proc", 0, nullptr) != 0) return kSkipped;
             const pid_t other_session = canary(true);
             const int launcher = in_child([&] {
               naming(1);
               restore();
               return 0;
             });
             return survived(other_session) ? launcher : 1;
           });
         });
       }},
  };
  for (const Case& c : cases) {
    const int outcome = c.run();
    if (outcome == kSkipped) {
      std::cout << "skipped: " << c.what << " (no pid namespace can be made here)\n";
      continue;
    }
    EXPECT_EQ(outcome, 0) << c.what << ": a process was signalled (" << outcome << ")";
    if (c.restores) {
      EXPECT_EQ(read(options), "renderDistance:12\n") << c.what;
    }
    EXPECT_FALSE(fs::exists(journal)) << c.what;
  }
}
