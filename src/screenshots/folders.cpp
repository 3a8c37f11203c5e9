#include "screenshots/folders.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "paths/paths.hpp"
#include "paths/safe_name.hpp"

namespace screenshots {

Fd& Fd::operator=(Fd&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.release();
  }
  return *this;
}

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
}

bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    std::uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < n; ++k) {
      auto d = static_cast<unsigned char>(s[i + k]);
      if ((d >> 6) != 0x2) return false;
      cp = cp << 6 | (d & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n;
  }
  return true;
}

bool has_png_extension(std::string_view name) {
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || name.size() - dot - 1 != 3) return false;
  std::string ext(name.substr(dot + 1));
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == "png";
}

std::uint64_t unix_seconds(const struct timespec& t) { return t.tv_sec < 0 ? 0 : static_cast<std::uint64_t>(t.tv_sec); }

std::vector<ScreenshotDir> screenshot_dirs(const fs::path& instances, const std::optional<std::string>& drop) {
  std::vector<std::string> candidates;
  if (drop) {
    if (paths::is_safe_name(*drop)) candidates.push_back(*drop);
  } else if (DIR* d = ::opendir(instances.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string_view name = e->d_name;
      if (name == "." || name == "..") continue;
      bool dir = e->d_type == DT_DIR;
      if (e->d_type == DT_UNKNOWN) {
        struct stat st{};
        dir = ::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
      }
      if (dir && valid_utf8(name)) candidates.emplace_back(name);
    }
    ::closedir(d);
  }
  std::sort(candidates.begin(), candidates.end());
  std::vector<ScreenshotDir> out;
  for (auto& c : candidates) {
    fs::path folder = instances / c / "screenshots";
    struct stat st{};
    if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) out.push_back({c, folder});
  }
  return out;
}

bool within(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty() && std::next(o) == outer.end()) break;  // a trailing separator
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

fs::path fd_path(int fd) {
  char buf[PATH_MAX];
  std::string link = "/proc/self/fd/" + std::to_string(fd);
  ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
  if (n <= 0) return {};
  return fs::path(std::string(buf, static_cast<std::size_t>(n)));
}

namespace {

std::optional<fs::path> resolve(const fs::path& p) {
  if (p.empty()) return std::nullopt;
  char* r = ::realpath(p.c_str(), nullptr);
  if (!r) return std::nullopt;
  fs::path out(r);
  std::free(r);
  return out;
}

lib::Unexpected state(std::string_view sentence) { return lib::fail(lib::CommandError::state(std::string(sentence))); }

}  // namespace

bool in_owned_folder(const fs::path& canonical) {
  for (const ScreenshotDir& d : screenshot_dirs(paths::instances_dir(), std::nullopt)) {
    auto root = resolve(d.folder);
    if (root && within(canonical, *root)) return true;
  }
  return false;
}

lib::Result<CheckedShot> check_screenshot_path(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return state(kNotThere);
  auto canonical = resolve(fs::path(std::string(path)));
  if (!canonical) return state(kNotThere);

  // The folder is opened once here; what the check says about it holds for the descriptor even
  // when the path is changed afterwards. Its path is read back from the descriptor, so a folder
  // swapped between the resolution and the opening is judged as what was opened.
  Fd dir(::open(canonical->parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) return state(kNotThere);
  fs::path opened = fd_path(dir.get());
  if (opened.empty()) return state(kNotThere);
  std::string name = canonical->filename().string();

  struct stat st{};
  if (::fstatat(dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
    return state(kNotAScreenshot);
  if (name.empty() || name == ".." || !has_png_extension(name)) return state(kNotAScreenshot);

  fs::path file = opened / name;
  if (!in_owned_folder(file)) return state(kNotOwned);
  return CheckedShot{std::move(file), std::move(dir), std::move(name)};
}

lib::Result<Fd> open_in(const CheckedShot& shot, int flags) {
  Fd fd(::openat(shot.dir.get(), shot.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | flags));
  if (!fd.valid()) return lib::fail(lib::CommandError::io(std::strerror(errno)));
  return fd;
}

}  // namespace screenshots
