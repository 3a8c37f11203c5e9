/*
 * Turns the raw output of a running game into numbered lines, a short history and events for the
 * page. LineCutter joins the byte chunks into lines and hands each to its callback; LineSink does
 * the work on one line, storing it in the session's LogTail and in a batch. Two sinks may share
 * one Session, which is why its flags are atomic and the tail has a lock, while a cutter and a
 * sink have no lock of their own. The reader has to call finish and flush at the end, or the last
 * partial line and batch stay behind.
 */
#include "launch/session.hpp"

#include <cmath>
#include <cstdlib>

#include "analytics/analytics.hpp"
#include "commands/app_state.hpp"
#include "launch/aot.hpp"
#include "util/text.hpp"

namespace launch {

std::uint64_t next_log_seq() {
  // Relaxed order is enough: the addition itself makes each number unique, and no other data is
  // published through it.
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::uint64_t LogTail::push(std::string line, std::string stream) {
  std::lock_guard lock(m_);
  const std::uint64_t seq = next_log_seq();
  if (lines_.size() >= kTailLines) lines_.pop_front();
  lines_.push_back(Entry{std::move(stream), std::move(line), seq});
  return seq;
}

std::vector<std::string> LogTail::copy() const {
  std::lock_guard lock(m_);
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const auto& e : lines_) out.push_back(e.line);
  return out;
}

std::vector<LogTail::Entry> LogTail::entries() const {
  std::lock_guard lock(m_);
  return {lines_.begin(), lines_.end()};
}

// A line may arrive over several calls: "ab" and then "c\n" deliver "abc". Between calls the
// pending text is at most kMaxLineBytes long, so the room computed below is at least one byte.
void LineCutter::feed(std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t lf = bytes.find('\n');
    std::string_view part = bytes.substr(0, lf);
    if (!skipping_) {
      std::size_t room = kMaxLineBytes + 1 - pending_.size();  // one more for a CR before the LF
      pending_.append(part.substr(0, room));
      // Too long with no LF in sight: the head is delivered now, and later bytes are skipped up to
      // the LF.
      if (pending_.size() > kMaxLineBytes && lf == std::string_view::npos) {
        pending_.resize(kMaxLineBytes);
        deliver();
        skipping_ = true;
      }
    }
    if (lf == std::string_view::npos) return;
    if (!skipping_) {
      if (!pending_.empty() && pending_.back() == '\r') pending_.pop_back();
      if (pending_.size() > kMaxLineBytes) pending_.resize(kMaxLineBytes);
      deliver();
    }
    skipping_ = false;
    bytes.remove_prefix(lf + 1);
  }
}

// While skipping, the head of the cut line was already delivered, so nothing is added for it.
void LineCutter::finish() {
  if (!skipping_ && !pending_.empty()) deliver();
  skipping_ = false;
}

void LineCutter::deliver() {
  std::string line;
  // The swap leaves the pending text empty before the callback runs.
  line.swap(pending_);
  on_line_(std::move(line));
}

std::string lossy_utf8(std::string_view s) { return util::lossy_utf8(s); }

// The game writes its standard output through its logging library, which puts a time and thread
// prefix before the marker: the marker counts wherever it sits in the line.
bool is_crash_line(std::string_view line) { return line.find(kCrashMarker) != std::string_view::npos; }

// "startup: click-to-title 12.345 s" gives 12345. The unit must begin with "s", so "12 ms" is
// refused.
std::optional<std::uint64_t> startup_ms(std::string_view line) {
  std::size_t at = line.find(kStartupNeedle);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = line.substr(at + kStartupNeedle.size());
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  std::size_t n = 0;
  while (n < rest.size() && (std::isdigit(static_cast<unsigned char>(rest[n])) || rest[n] == '.')) ++n;
  if (n == 0) return std::nullopt;
  std::string number(rest.substr(0, n));
  rest.remove_prefix(n);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  if (rest.empty() || rest.front() != 's') return std::nullopt;
  char* end = nullptr;
  double seconds = std::strtod(number.c_str(), &end);
  // A number such as "1.2.3" stops strtod early and is refused here.
  if (end != number.c_str() + number.size() || !std::isfinite(seconds) || seconds < 0) return std::nullopt;
  return static_cast<std::uint64_t>(std::llround(seconds * 1000.0));
}

void LineSink::line(std::string raw) {
  std::string text = lossy_utf8(raw);
  if (is_crash_line(text) && !session_.crash_seen.exchange(true))
    state_.events.emit("game://crashed", util::json::Json(session_.drop_id));
  session_.output_seen.store(true);
  if (auto ms = startup_ms(text)) {
    if (session_.from_play)
      analytics::track(state_.subsystem<analytics::Analytics>(), "game.ready", util::json::Json{{"ms", *ms}});
  }
  if (!session_.aot_configuration.empty() && reports_recorded(text, session_.aot_configuration))
    session_.aot_recorded.store(true);
  // The tail gets a copy, since the batch entry below takes the text itself; both carry the same
  // number.
  const std::uint64_t seq = session_.tail.push(text, stream_);
  batch_.push_back(
      util::json::Json{{"drop_id", session_.drop_id}, {"stream", stream_}, {"line", std::move(text)}, {"seq", seq}});
  if (batch_.size() >= kBatchLines) flush();
}

void LineSink::flush() {
  if (batch_.empty()) return;
  util::json::Json out = util::json::Json::array();
  // The batch becomes an empty array again, ready for the next line.
  out.swap(batch_);
  state_.events.emit("game://log", out);
}

}  // namespace launch
