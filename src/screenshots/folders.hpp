// The screenshots folders the launcher owns (one per drop: instances/<drop>/screenshots, which
// every account folder of the drop links to) and the one check every path from the page passes.
//
// The check holds the folder of the file open: later reads, creations and moves work relative
// to that descriptor with O_NOFOLLOW, so a link swapped in after the check is not followed.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <ctime>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace screenshots {

namespace fs = std::filesystem;

inline constexpr std::string_view kNotThere = "That screenshot isn't there any more.";
inline constexpr std::string_view kNotAScreenshot = "That isn't a screenshot.";
inline constexpr std::string_view kNotOwned = "That file isn't in one of Ostrel's screenshot folders.";

// An owned descriptor, closed when it goes.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& o) noexcept : fd_(o.release()) {}
  Fd& operator=(Fd&& o) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd();
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() {
    int f = fd_;
    fd_ = -1;
    return f;
  }

 private:
  int fd_ = -1;
};

struct ScreenshotDir {
  std::string drop_id;
  fs::path folder;  // instances/<drop>/screenshots, as joined (not resolved)
};

// The screenshots folders of one drop (when it is a safe name) or of every drop folder that is a
// plain directory with a valid UTF-8 name, sorted by name byte-wise. Never fails; creates nothing.
std::vector<ScreenshotDir> screenshot_dirs(const fs::path& instances, const std::optional<std::string>& drop);

// A screenshot that passed the check: its canonical path, its folder held open, its name there.
struct CheckedShot {
  fs::path canonical;
  Fd dir;
  std::string name;
};

// The path check: the file resolves, is a regular file named *.png (any case), and lies inside an
// owned screenshots folder, whole components compared. Errors are state errors with the three
// sentences above.
lib::Result<CheckedShot> check_screenshot_path(std::string_view path);

// True when `inner` equals `outer` or lies below it, compared component by component.
bool within(const fs::path& inner, const fs::path& outer);

// The path an open descriptor refers to now, as the kernel reports it; empty when unknown.
fs::path fd_path(int fd);

// Whether the owned folders contain `canonical` (already resolved): re-checks a path resolved anew.
bool in_owned_folder(const fs::path& canonical);

// Opens `name` inside the checked folder for reading, links not followed.
lib::Result<Fd> open_in(const CheckedShot& shot, int flags = 0);

// Seconds since 1970 from a stat time, 0 for earlier.
std::uint64_t unix_seconds(const struct timespec& t);

// A name is taken as a screenshot's name: the extension after the last dot (not the first
// character) is three letters, "png" in any case.
bool has_png_extension(std::string_view name);

// Valid UTF-8 text (names that are not cannot be sent back by the page).
bool valid_utf8(std::string_view text);

}  // namespace screenshots
