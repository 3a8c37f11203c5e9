// One started game's shared state (its two output readers and its watch task), and the reader's
// line work, kept apart from the pipes so it can be driven directly.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/json.hpp"

namespace lib {
struct AppState;
}

namespace launch {

inline constexpr std::size_t kTailLines = 300;
inline constexpr std::size_t kBatchLines = 256;
inline constexpr std::chrono::milliseconds kBatchWait{50};
inline constexpr std::size_t kReadBuffer = 8192;
// A longer line is cut there (at a character boundary) and the rest of it up to its LF dropped.
inline constexpr std::size_t kMaxLineBytes = 64 * 1024;
inline constexpr std::string_view kCrashMarker = "#@!@# Game crashed!";
inline constexpr std::string_view kStartupNeedle = "startup: click-to-title";

// The number of the next output line read from any game, counted from 1 for the whole run: the
// two streams of a game (and all games) are read by separate readers, so this keeps the order
// the lines were read in across them.
std::uint64_t next_log_seq();

// The last output lines of both streams, oldest first, each with its stream's name and number.
class LogTail {
 public:
  struct Entry {
    std::string stream;
    std::string line;
    std::uint64_t seq = 0;
  };
  // Appends the line under the next number, taken under the tail's lock so that the tail's order
  // is the numbers' order; returns the number.
  std::uint64_t push(std::string line, std::string stream = {});
  std::vector<std::string> copy() const;
  std::vector<Entry> entries() const;

 private:
  mutable std::mutex m_;
  std::deque<Entry> lines_;
};

struct StreamState {
  std::atomic<bool> ended{false};  // its reader has seen the end (or an error) and stopped
  std::atomic<bool> idle{false};   // its reader waits for data with nothing unread in hand
  std::atomic<bool> pending{false};  // lines wait in its batch (sent within kBatchWait)
  std::atomic<int> fd{-1};         // the reading end while the reader holds it
};

struct Session {
  std::string drop_id;
  bool from_play = true;
  std::atomic<bool> crash_seen{false};
  LogTail tail;
  std::atomic<bool> exited{false};  // the game's process has ended
  StreamState streams[2];           // stdout, stderr
  std::vector<std::string> secrets; // kept out of the crash report
  std::atomic<bool> output_seen{false};  // a first line came: the runtime has read its arguments
  // A training run's configuration file (empty for another start), and whether its runtime has
  // reported it written while the game ran.
  std::string aot_configuration;
  // The fingerprint of that training run (empty for a start that did not train).
  std::string aot_training;
  std::atomic<bool> aot_recorded{false};
};

// Cuts a byte stream into lines at LF, dropping the LF and one CR before it. A line longer than
// kMaxLineBytes is delivered cut and the rest of it skipped.
class LineCutter {
 public:
  explicit LineCutter(std::function<void(std::string)> on_line) : on_line_(std::move(on_line)) {}
  void feed(std::string_view bytes);
  void finish();  // bytes after the last LF form a final line

 private:
  void deliver();
  std::function<void(std::string)> on_line_;
  std::string pending_;
  bool skipping_ = false;
};

// Invalid UTF-8 replaced by U+FFFD, and a cut character at the end dropped.
std::string lossy_utf8(std::string_view bytes);
// The start-up time in whole milliseconds from a line with the in-game mod's start-up line.
std::optional<std::uint64_t> startup_ms(std::string_view line);
// True for a line that starts with the game's crash marker.
bool is_crash_line(std::string_view line);

// The per-line work of a reader: the crash marker ("game://crashed" once per session), the
// start-up time ("game.ready", Play only), the tail, and the batch of "game://log" entries.
class LineSink {
 public:
  LineSink(lib::AppState& state, Session& session, std::string stream)
      : state_(state), session_(session), stream_(std::move(stream)) {}
  void line(std::string raw);
  void flush();
  bool pending() const { return !batch_.empty(); }

 private:
  lib::AppState& state_;
  Session& session_;
  std::string stream_;
  util::json::Json batch_ = util::json::Json::array();
};

}  // namespace launch
