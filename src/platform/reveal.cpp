#include "platform/reveal.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/spawn.hpp"
#include "util/url.hpp"

namespace util {

namespace {

lib::Unexpected fail_text(std::string text) { return lib::fail(lib::CommandError::state(std::move(text))); }

// The ShowItems call through the bus tool; false when there is no session bus or no file manager
// answers on it within a few seconds.
bool show_items(const std::string& url) {
  if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) return false;
  // The URL is percent-encoded, so it holds no quote that could end the array's string early.
  auto pid = platform::spawn_program({"gdbus", "call", "--session", "--dest", "org.freedesktop.FileManager1",
                                      "--object-path", "/org/freedesktop/FileManager1", "--method",
                                      "org.freedesktop.FileManager1.ShowItems", "['" + url + "']", ""},
                                     {.output_to_null = true});
  return pid.ok() && platform::wait_succeeded(*pid, std::chrono::seconds(5));
}

}  // namespace

std::string file_url(const std::filesystem::path& path) {
  // Each name percent-encoded, the separators kept.
  std::string out = "file://";
  std::string_view text = path.native();
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t slash = std::min(text.find('/', at), text.size());
    out += util::percent_encode(text.substr(at, slash - at));
    if (slash < text.size()) out += '/';
    at = slash + 1;
  }
  return out;
}

lib::Status reveal_in_explorer(const platform::Opener& opener, const std::filesystem::path& path) {
  if (path.empty()) return fail_text("cannot make an empty path absolute");
  if (path.string().find('\0') != std::string::npos) return fail_text("paths passed to the file manager cannot contain NULs");
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  if (ec) return fail_text(ec.message());
  struct stat st{};
  if (::lstat(full.c_str(), &st) != 0) return fail_text("path doesn't exist");
  if (!full.has_parent_path() || full.parent_path() == full) return fail_text("the path has no folder");
  if (show_items(file_url(full))) return {};
  auto opened = opener.open(full.parent_path().string());
  if (!opened.ok()) return fail_text(opened.error().message);
  return {};
}

}  // namespace util
