// One running launcher per user: an exclusive lock on a file, and a UNIX socket beside it through
// which a later launch hands itself to the running one and ends. Needs no session bus.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

// What a later launch hands over.
struct Launch {
  std::vector<std::string> args;
  std::string cwd;
};

class SingleInstance {
 public:
  enum class Role {
    primary,      // this process holds the lock and listens for later launches
    handed_over,  // another process runs; it got this launch and answered
    failed,       // the lock is held but the holder did not answer (or the folder is unusable)
  };
  struct Acquired {
    Role role = Role::failed;
    std::string error;  // for failed
    std::unique_ptr<SingleInstance> instance;  // for primary: keep it for the process's life
  };

  // Takes "<dir>/<name>.lock" (the folder is created private to the user). As the primary, calls
  // `on_launch` on a listener thread of its own for every later launch. Otherwise hands `launch`
  // to the running instance, retrying for a few seconds while that one is still starting.
  static Acquired acquire(const std::filesystem::path& dir, std::string_view name, const Launch& launch,
                          std::function<void(Launch)> on_launch);

  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Whether later launches can reach this instance (the socket could be bound).
  bool listening() const { return listen_fd_ >= 0; }

 private:
  SingleInstance() = default;
  void serve();

  int lock_fd_ = -1;
  int listen_fd_ = -1;
  int wake_fd_[2] = {-1, -1};
  std::filesystem::path socket_path_;
  std::function<void(Launch)> on_launch_;
  std::thread listener_;
};

}  // namespace platform
