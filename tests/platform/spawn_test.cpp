// Programs the launcher starts hold nothing of it but their standard streams.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/opener.hpp"
#include "platform/spawn.hpp"

namespace fs = std::filesystem;

namespace {

std::string read_all(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Descriptors as a careless library would leave them: none of them close-on-exec.
struct LeakyDescriptors {
  int file = ::open("/dev/null", O_RDONLY);
  int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  int pipe_ends[2] = {-1, -1};
  LeakyDescriptors() {
    // Zeroed, so the port is 0 and the kernel picks a free one; runs side by side don't compete
    // for a number.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(::listen(listener, 4), 0);
    EXPECT_EQ(::pipe(pipe_ends), 0);
    // Guards the test's own premise: with the flag set, exec would close these by itself and the
    // child would hold only its streams whatever the helper did.
    for (int fd : {file, listener, pipe_ends[0], pipe_ends[1]}) EXPECT_EQ(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  }
  ~LeakyDescriptors() {
    for (int fd : {file, listener, pipe_ends[0], pipe_ends[1]}) ::close(fd);
  }
};

}  // namespace

TEST(Spawn, TheChildHoldsOnlyItsStandardStreams) {
  LeakyDescriptors leaky;
  fs::path dir = fs::temp_directory_path() / ("ostrel-spawn-" + std::to_string(::getpid()));
  fs::create_directories(dir);

  // The opener (the browser of sign-in and links) as the probe, and the helper itself.
  platform::Opener opener;
  opener.set_program(FD_PROBE);
  ASSERT_TRUE(opener.open((dir / "opener.txt").string()).ok());
  // Read without a wait, so this also requires open() to return only after the probe has written
  // its file.
  EXPECT_EQ(read_all(dir / "opener.txt"), "0\n1\n2\n");

  auto pid = platform::spawn_program({FD_PROBE, (dir / "spawned.txt").string()});
  ASSERT_TRUE(pid.ok());
  int status = 0;
  // The caller reaps the child. Waiting first also means spawned.txt is complete when it is read.
  ASSERT_EQ(::waitpid(*pid, &status, 0), *pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(read_all(dir / "spawned.txt"), "0\n1\n2\n");
  fs::remove_all(dir);
}

TEST(Spawn, AProgramThatCannotStartSaysWhy) {
  // The failed exec has to reach the caller as the system's error text, not as a child that exits
  // with some code.
  auto pid = platform::spawn_program({"/nonexistent/ostrel-no-such-program"});
  ASSERT_FALSE(pid.ok());
  EXPECT_EQ(pid.error().message, "No such file or directory");
  EXPECT_FALSE(platform::spawn_program({}).ok());
}

namespace {
// Reads until every write end is closed, then closes fd, so the caller must not use it again. A
// read error ends the loop too and returns what came so far.
std::string drain(int fd) {
  std::string out;
  char buf[512];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return out;
}
}  // namespace

TEST(Spawn, APipedChildWritesToUsInItsOwnSessionFolderAndEnvironment) {
  LeakyDescriptors leaky;
  fs::path dir = fs::temp_directory_path() / ("ostrel-spawn-piped-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  platform::SpawnOptions options;
  options.working_dir = dir.string();
  options.own_session = true;
  options.environment = std::vector<std::string>{"OSTREL_PROBE=seen", "PATH=/usr/bin:/bin"};
  // The shell prints its pid and field 6 of its stat line, the session id, then its folder; stderr
  // gets a passed variable and the HOME fallback. PATH is in the environment because cut is looked
  // up through it.
  auto child = platform::spawn_piped(
      {"/bin/sh", "-c", "echo \"$$ $(cut -d' ' -f6 /proc/$$/stat)\"; pwd; echo \"$OSTREL_PROBE ${HOME:-none}\" >&2; " +
                            std::string(FD_PROBE) + " fds.txt"},
      options);
  ASSERT_TRUE(child.ok()) << child.error().message;
  for (int fd : {child->stdout_fd, child->stderr_fd}) EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  // Stdout is emptied before stderr, which works because the child writes only a few bytes to
  // stderr; one that filled that pipe would block before stdout ended.
  std::string out = drain(child->stdout_fd), err = drain(child->stderr_fd);
  int status = 0;
  ASSERT_EQ(::waitpid(child->pid, &status, 0), child->pid);
  std::istringstream lines(out);
  std::string pid, sid, cwd;
  lines >> pid >> sid >> cwd;
  EXPECT_EQ(pid, std::to_string(child->pid));
  EXPECT_EQ(sid, pid) << "the child leads its own session";
  EXPECT_EQ(fs::canonical(cwd), fs::canonical(dir));
  // HOME was not in the list, hence "none": the list replaces our environment instead of adding to
  // it.
  EXPECT_EQ(err, "seen none\n");
  EXPECT_EQ(read_all(dir / "fds.txt"), "0\n1\n2\n");
  fs::remove_all(dir);

  auto missing = platform::spawn_piped({"/nonexistent/ostrel-no-such-program"});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().message, "No such file or directory");
}

TEST(Spawn, TheEnvironmentCopyDropsNamesWhateverTheirCase) {
  ::setenv("OSTREL_DROP_ME", "1", 1);
  ::setenv("ostrel_drop_me_too", "1", 1);
  ::setenv("OSTREL_KEEP_ME", "1", 1);
  auto env = platform::environment_without({"OSTREL_DROP_ME", "OSTREL_DROP_ME_TOO"});
  // The added "=" makes the whole name count: OSTREL_DROP_ME does not match an entry
  // OSTREL_DROP_ME_TOO=1.
  auto has = [&](std::string_view name) {
    for (const auto& e : env)
      if (e.starts_with(std::string(name) + "=")) return true;
    return false;
  };
  EXPECT_FALSE(has("OSTREL_DROP_ME"));
  EXPECT_FALSE(has("ostrel_drop_me_too"));
  EXPECT_TRUE(has("OSTREL_KEEP_ME"));
  for (const char* n : {"OSTREL_DROP_ME", "ostrel_drop_me_too", "OSTREL_KEEP_ME"}) ::unsetenv(n);
}
