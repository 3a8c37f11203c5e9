// The queue file: one compact JSON line per event, halved before an append once past 1 MiB.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "analytics/state.hpp"
#include "util/fs.hpp"

namespace analytics {

namespace detail {

bool is_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xC3 >> 5 is 0x6, so two bytes. A stray continuation byte
    // such as 0x80 matches no pattern, gets 0 and fails.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    // The bit patterns alone would admit overlong forms (C0 AF for a slash), surrogates (from ED
    // A0) and values above U+10FFFF (from F4 90); these range checks refuse them.
    if (n == 2 && c < 0xC2) return false;
    if (n == 3) {
      auto c1 = static_cast<unsigned char>(s[i + 1]);
      if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0)) return false;
    }
    if (n == 4) {
      auto c1 = static_cast<unsigned char>(s[i + 1]);
      if (c > 0xF4 || (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90)) return false;
    }
    i += n;
  }
  return true;
}

// Nothing means the file could not be read, which differs from an empty string: append_queue
// rewrites the file only when it got text, so a failed read does not wipe the queue.
std::optional<std::string> read_queue_file() {
  auto text = util::read_file(queue_path());
  if (!text.ok()) return std::nullopt;
  if (is_utf8(*text)) return std::move(*text);
  // A line that is not UTF-8 (a character torn by a crash mid-write, say) is left out, so the
  // lines around it are still sent and the next rewrite of the file drops it.
  std::string_view all = *text;
  std::string kept;
  kept.reserve(all.size());
  std::size_t pos = 0;
  while (pos < all.size()) {
    std::size_t lf = all.find('\n', pos);
    // The line feed stays part of the line, so the kept lines join up again unchanged.
    std::size_t end = lf == std::string_view::npos ? all.size() : lf + 1;
    std::string_view line = all.substr(pos, end - pos);
    if (is_utf8(line)) kept.append(line);
    pos = end;
  }
  return kept;
}

std::string read_queue_text() { return read_queue_file().value_or(std::string()); }

}  // namespace detail

// The views point into the given text, which must outlive them. "a\r\n\nb" gives "a", an empty
// line and "b"; a CR at the end of a last line without a line feed stays.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t lf = text.find('\n', pos);
    std::size_t end = lf == std::string_view::npos ? text.size() : lf;
    std::string_view line = text.substr(pos, end - pos);
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (lf == std::string_view::npos) break;
    pos = lf + 1;
  }
  return lines;
}

// The name goes through the JSON writer for its escapes: a line feed in it is written as \n, so an
// event always takes exactly one line of the file.
std::string queue_line(const Event& event) {
  std::string line = "{\"name\":";
  line += util::json::dump_compact(nlohmann::json(event.name));
  line += ",\"ts\":";
  line += std::to_string(event.ts);
  if (!event.props.is_null()) {
    line += ",\"props\":";
    line += util::json::dump_compact(event.props);
  }
  line += "}";
  return line;
}

std::optional<Event> parse_queue_line(std::string_view line) {
  auto doc = util::json::Document::parse(line);
  if (!doc.ok()) return std::nullopt;
  util::json::Value root = doc->root();
  if (!root.is_object()) return std::nullopt;
  std::set<std::string_view> keys;
  for (const auto& [k, _] : root.members())
    if (!keys.insert(k).second) return std::nullopt;
  Event e;
  auto name = root.find("name");
  auto ts = root.find("ts");
  if (!name || !ts) return std::nullopt;
  if (!util::json::read(*name, e.name).ok() || !util::json::read(*ts, e.ts).ok()) return std::nullopt;
  // Missing and null props both leave e.props null, the same state queue_line writes by leaving
  // the key out.
  if (auto props = root.find("props"); props && !props->is_null()) {
    if (!props->is_object()) return std::nullopt;
    e.props = nlohmann::json::parse(props->to_json().dump());
  }
  return e;
}

std::optional<Event> next_queued_event(const std::vector<std::string_view>& lines, std::size_t* index,
                                       std::size_t* allowance) {
  // Lines that do not parse use up allowance too, which bounds the work on a damaged queue. With a
  // bad line, two good ones and an allowance of 3, the first call returns the second line and
  // leaves index 2 and allowance 1.
  while (*allowance > 0 && *index < lines.size()) {
    std::string_view line = lines[(*index)++];
    --*allowance;
    if (auto e = parse_queue_line(line)) return e;
  }
  return std::nullopt;
}

void append_queue(const std::vector<Event>& events) {
  if (events.empty()) return;
  auto path = detail::queue_path();
  // The queue holds what the player did: it and its folder are the player's alone.
  util::make_private_dir(path.parent_path());
  struct stat st {};
  // The size is checked before the append, so the file may pass the cap until the next call.
  if (::stat(path.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_size) > queue_cap_bytes) {
    if (std::optional<std::string> text = detail::read_queue_file()) {
      auto lines = split_lines(*text);
      std::string kept;
      // Halves by line count and keeps the newer part: of 5 lines, the first 2 go and the last 3
      // stay.
      for (std::size_t i = lines.size() / 2; i < lines.size(); ++i) {
        kept.append(lines[i]);
        kept += '\n';
      }
      (void)util::write_file_atomic(path, kept, 0600);
    }
  }
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  util::make_private_file(path);  // a queue from before it was private
  for (const auto& e : events) {
    std::string line = queue_line(e) + "\n";
    const char* p = line.data();
    std::size_t left = line.size();
    // A write may take only part of the line or be interrupted by a signal, so the loop goes on
    // from the first byte not yet written.
    while (left > 0) {
      ssize_t n = ::write(fd, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      p += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
}

}  // namespace analytics
