#include "shell/file_drop.hpp"

namespace shell {

namespace {

util::json::Json position(int x, int y) { return {{"x", x}, {"y", y}}; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void FileDropTracker::motion(int x, int y) {
  leave_pending_ = false;
  bool first = !inside_;
  inside_ = true;
  emit_(first ? drag_enter_event : drag_over_event, {{"position", position(x, y)}});
}

void FileDropTracker::leave() {
  if (inside_) leave_pending_ = true;
}

void FileDropTracker::settle_leave() {
  if (!leave_pending_) return;
  leave_pending_ = false;
  inside_ = false;
  emit_(drag_leave_event, nullptr);
}

void FileDropTracker::drop(std::vector<std::string> paths, int x, int y) {
  leave_pending_ = false;
  inside_ = false;
  emit_(drag_drop_event, {{"paths", std::move(paths)}, {"position", position(x, y)}});
}

std::vector<std::string> paths_from_uri_list(std::string_view uri_list) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= uri_list.size()) {
    std::size_t end = uri_list.find('\n', start);
    if (end == std::string_view::npos) end = uri_list.size();
    std::string_view line = uri_list.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    constexpr std::string_view scheme = "file://";
    if (line.size() < scheme.size() || line.substr(0, scheme.size()) != scheme) continue;
    std::string_view rest = line.substr(scheme.size());
    // "file:///path" or "file://localhost/path"; another host is not this machine.
    std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) continue;
    std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") continue;
    std::string_view encoded = rest.substr(slash);
    std::string path;
    bool valid = true;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
      if (encoded[i] == '%') {
        int hi = i + 2 < encoded.size() ? hex_value(encoded[i + 1]) : -1;
        int lo = i + 2 < encoded.size() ? hex_value(encoded[i + 2]) : -1;
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) {
          valid = false;
          break;
        }
        path.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
      } else {
        path.push_back(encoded[i]);
      }
    }
    if (valid) out.push_back(std::move(path));
  }
  return out;
}

}  // namespace shell
