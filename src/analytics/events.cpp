// Recording events under the consent mode, and the mode's changes.
#include <chrono>

#include "analytics/state.hpp"
#include "paths/paths.hpp"
#include "util/digest.hpp"
#include "util/fs.hpp"

namespace analytics {

namespace detail {

std::filesystem::path queue_path() { return paths::data_dir() / "analytics-queue.jsonl"; }
std::filesystem::path id_path() { return paths::data_dir() / "analytics-id"; }

}  // namespace detail

namespace {

bool scalar(const util::json::Json& v) { return v.is_null() || v.is_boolean() || v.is_number() || v.is_string(); }

// A clock set before 1970 gives a negative count, which would wrap to a huge unsigned number; it
// becomes 0 instead.
std::uint64_t now_ms() {
  auto d = std::chrono::system_clock::now().time_since_epoch();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

// A copy whose objects keep their keys sorted.
nlohmann::json sorted(const util::json::Json& v) { return nlohmann::json::parse(v.dump()); }

}  // namespace

nlohmann::json checked_props(const util::json::Json& props) {
  if (!props.is_object()) return nullptr;
  for (const auto& [k, v] : props.items()) {
    if (scalar(v)) continue;
    if (!v.is_array()) return nullptr;
    for (const auto& e : v)
      if (!scalar(e)) return nullptr;
  }
  nlohmann::json out = sorted(props);
  // The size is that of the compact text, so keys, quotes and braces count too; exactly 2048 bytes
  // still passes.
  if (util::json::dump_compact(out).size() > max_props_bytes) return nullptr;
  return out;
}

// A bad name drops the whole event, while bad props cost only the props. The event is built before
// the lock is taken, to hold it briefly; the mode is read and acted on under one lock, so a
// consent change cannot fall between the check and the write.
void track(Analytics& a, std::string_view name, const util::json::Json& props) {
  if (name.empty() || name.size() > max_name_bytes) return;
  Event e{std::string(name), now_ms(), nullptr};
  try {
    e.props = checked_props(props);
  } catch (...) {
    e.props = nullptr;
  }
  auto& s = a;
  std::lock_guard lock(s.lock);
  switch (s.mode) {
    case Mode::off:
      return;
    case Mode::undecided:
      // Once 200 events are held, the earliest stay and later ones are dropped.
      if (s.buffer.size() < max_buffered) s.buffer.push_back(std::move(e));
      return;
    case Mode::on:
      try {
        append_queue({e});
      } catch (...) {
      }
      return;
  }
}

void set_context(Analytics& a, const std::optional<std::string>& loc, const std::optional<std::string>& tz,
                 const std::optional<std::string>& account) {
  auto& s = a;
  std::lock_guard lock(s.lock);
  if (loc) s.ctx.loc = loc;
  if (tz) s.ctx.tz = tz;
  if (account) s.ctx.account = account;
}

void set_account(Analytics& a, std::string id) {
  auto& s = a;
  std::lock_guard lock(s.lock);
  s.ctx.account = std::move(id);
}

Context context(Analytics& a) {
  auto& s = a;
  std::lock_guard lock(s.lock);
  return s.ctx;
}

std::vector<Event> buffered_events(Analytics& a) {
  auto& s = a;
  std::lock_guard lock(s.lock);
  return s.buffer;
}

Mode mode(Analytics& a) {
  auto& s = a;
  std::lock_guard lock(s.lock);
  return s.mode;
}

// Takes the lock through mode(), and std::mutex is not recursive, so code that already holds the
// lock must read the mode field directly.
bool is_enabled(Analytics& a) { return mode(a) == Mode::on; }

void init_mode(Analytics& a, std::optional<bool> usage_stats) {
  auto& s = a;
  std::lock_guard lock(s.lock);
  s.mode = !usage_stats ? Mode::undecided : *usage_stats ? Mode::on : Mode::off;
}

void apply_consent(Analytics& a, std::optional<bool> usage_stats) {
  if (!usage_stats) return;
  Mode wanted = *usage_stats ? Mode::on : Mode::off;
  auto& s = a;
  std::lock_guard lock(s.lock);
  // A repeated answer ends here, so the files are touched only when the mode really changes.
  if (s.mode == wanted) return;
  s.mode = wanted;
  if (wanted == Mode::on) {
    (void)load_or_create_id();
    // A moved-from vector has no promised content, so the clear below is what makes the buffer
    // surely empty.
    std::vector<Event> held = std::move(s.buffer);
    s.buffer.clear();
    try {
      append_queue(held);
    } catch (...) {
    }
  } else {
    s.buffer.clear();
    // With an error code, remove does not throw when a file cannot be deleted; a file that is not
    // there is no error either.
    std::error_code ec;
    std::filesystem::remove(detail::id_path(), ec);
    std::filesystem::remove(detail::queue_path(), ec);
  }
}

std::optional<std::string> load_or_create_id() {
  auto path = detail::id_path();
  if (auto text = util::read_file(path); text.ok() && detail::is_utf8(*text)) {
    std::string_view v = *text;
    auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!v.empty() && ws(v.front())) v.remove_prefix(1);
    while (!v.empty() && ws(v.back())) v.remove_suffix(1);
    // The length is checked after trimming, so a 16-byte id followed by a line feed is accepted
    // and returned without it.
    if (v.size() >= 16) return std::string(v);
  }
  std::string id = util::uuid_v4();
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) return std::nullopt;
  // An id that could not be saved is not handed out, since the next call would make a different
  // one.
  if (!util::write_file_atomic(path, id).ok()) return std::nullopt;
  return id;
}

}  // namespace analytics
