// A stand-in for the Discord desktop client's IPC socket: listens on <dir>/discord-ipc-<index>,
// answers the handshake as told and records every frame each connection sends.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fakes {

struct DiscordFrame {
  int connection;  // 0 for the first connection accepted, 1 for the next, …
  std::uint32_t opcode;
  std::string payload;
};

class FakeDiscord {
 public:
  enum class Answer {
    ready,          // a JSON READY frame
    not_json,       // a frame whose payload is not JSON
    huge_length,    // a header announcing 4 GiB, then nothing
    never,          // reads the handshake and never answers
  };

  FakeDiscord(std::filesystem::path dir, int index, Answer answer = Answer::ready);
  ~FakeDiscord();
  FakeDiscord(const FakeDiscord&) = delete;
  FakeDiscord& operator=(const FakeDiscord&) = delete;

  std::vector<DiscordFrame> frames() const;
  int connections() const;
  // Connections whose peer closed its end.
  int closed() const;
  // Waits (at most 20 s) until `done` holds over the recorded frames; false if it never did.
  bool wait_for(const std::function<bool(const std::vector<DiscordFrame>&)>& done) const;
  bool wait_frames(std::size_t n) const {
    return wait_for([n](const std::vector<DiscordFrame>& f) { return f.size() >= n; });
  }
  bool wait_closed(int n) const;
  // Closes every accepted connection from this side (as a Discord client that quit).
  void drop_connections();

 private:
  void accept_loop();
  void serve(int fd, int id);

  std::filesystem::path path_;
  Answer answer_;
  int listen_fd_ = -1;
  int stop_[2] = {-1, -1};
  mutable std::mutex m_;
  mutable std::condition_variable cv_;
  std::vector<DiscordFrame> frames_;
  std::vector<int> open_fds_;
  int connections_ = 0;
  int closed_ = 0;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

}  // namespace fakes
