/*
 * Asks the desktop's file manager to select a file and, if that does not work, opens the file's
 * folder instead. reveal_in_explorer checks the path and makes it absolute, file_url turns it into
 * a URL, and show_items hands that URL to gdbus and judges by its exit status. A false from
 * show_items is no error for the caller; only an unusable path or a failed opener gives a failed
 * status.
 */
#include "platform/reveal.hpp"

#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <fmt/format.h>

#include "platform/spawn.hpp"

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
  if (!pid.ok()) return false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int status = 0;
  for (;;) {
    pid_t r = ::waitpid(*pid, &status, WNOHANG);
    if (r == *pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (r < 0 && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) {
      // The child must still be reaped or it would stay a zombie once it ends, so a detached
      // thread waits for it, holding its own copy of the pid.
      pid_t child = *pid;
      std::thread([child] {
        int ignored = 0;
        while (::waitpid(child, &ignored, 0) < 0 && errno == EINTR) {
        }
      }).detach();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

std::string file_url(const std::filesystem::path& path) {
  std::string out = "file://";
  for (unsigned char c : path.string()) {
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                c == '_' || c == '~' || c == '/';
    if (keep) out += static_cast<char>(c);
    else out += fmt::format("%{:02X}", c);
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
  // lstat does not follow a final link, so a link whose target is gone still counts as existing.
  if (::lstat(full.c_str(), &st) != 0) return fail_text("path doesn't exist");
  // The root is its own parent, so "/" ends here.
  if (!full.has_parent_path() || full.parent_path() == full) return fail_text("the path has no folder");
  if (show_items(file_url(full))) return {};
  auto opened = opener.open(full.parent_path().string());
  if (!opened.ok()) return fail_text(opened.error().message);
  return {};
}

}  // namespace util
