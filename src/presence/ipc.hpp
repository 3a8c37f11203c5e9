// A client of the Discord desktop client's local IPC socket ($XDG_RUNTIME_DIR/discord-ipc-N):
// Discord's framing (opcode, length, JSON payload, little-endian), the handshake, SET_ACTIVITY
// and close. The peer is checked before anything is sent and its answers are bounded.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace presence {

// The largest frame length a peer may announce; a longer one fails the connection.
inline constexpr std::uint32_t max_frame_bytes = 64 * 1024;

// The frame bytes: header (opcode, payload length) followed by the payload.
std::string frame(std::uint32_t opcode, const std::string& payload);
// The payloads, keys in ascending order at every level.
std::string handshake_payload(const std::string& client_id);
std::string set_activity_payload(std::int64_t start_ms, long pid, const std::string& nonce);
std::string clear_activity_payload(long pid, const std::string& nonce);

struct IpcOptions {
  // The folder holding discord-ipc-0 … discord-ipc-9; empty: $XDG_RUNTIME_DIR (no folder, no
  // connection).
  std::filesystem::path dir;
  std::string client_id;
  // Bounds each wait for the handshake answer and each blocked write.
  std::chrono::milliseconds timeout{5000};
};

class DiscordIpc {
 public:
  explicit DiscordIpc(IpcOptions options) : options_(std::move(options)) {}
  ~DiscordIpc() { close_quietly(); }
  DiscordIpc(const DiscordIpc&) = delete;
  DiscordIpc& operator=(const DiscordIpc&) = delete;

  // Opens the first socket of discord-ipc-0 … 9 that accepts, whose peer is this user, and
  // whose handshake answer is one frame of UTF-8 JSON; false (and nothing open) otherwise.
  bool connect();
  bool connected() const { return fd_ >= 0; }
  bool set_activity(std::int64_t start_ms);
  bool clear_activity();
  // Sends the close frame, then closes; failures are ignored.
  void close();
  // Closes without sending anything.
  void close_quietly();

 private:
  bool try_socket(const std::filesystem::path& path);
  bool send_frame(std::uint32_t opcode, const std::string& payload);
  bool read_answer();
  bool discard_pending();

  IpcOptions options_;
  int fd_ = -1;
};

}  // namespace presence
