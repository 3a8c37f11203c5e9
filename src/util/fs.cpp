#include "util/fs.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "util/digest.hpp"

namespace util {

lib::CommandError io_error(const std::error_code& ec) { return lib::CommandError::io(ec.message()); }
lib::CommandError io_error_errno(int err) {
  return lib::CommandError::io(std::error_code(err, std::generic_category()).message());
}

lib::Result<std::string> read_file(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return lib::fail(io_error_errno(errno));
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      return lib::fail(io_error_errno(e));
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

fs::path unique_temp_path(const fs::path& path) {
  return path.parent_path() / ("." + path.filename().string() + "." + to_hex(random_bytes(6)) + ".tmp");
}

lib::Status write_file_atomic(const fs::path& path, std::string_view bytes, unsigned mode) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  fs::path tmp = unique_temp_path(path);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, static_cast<mode_t>(mode));
  if (fd < 0) return lib::fail(io_error_errno(errno));
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      return lib::fail(io_error_errno(e));
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int e = errno;
    ::unlink(tmp.c_str());
    return lib::fail(io_error_errno(e));
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int e = errno;
    ::unlink(tmp.c_str());
    return lib::fail(io_error_errno(e));
  }
  return {};
}

std::size_t remove_temp_copies(const fs::path& path, std::optional<std::chrono::seconds> min_age) {
  std::string prefix = "." + path.filename().string() + ".";
  std::size_t removed = 0;
  std::error_code ec;
  fs::directory_iterator it(path.parent_path(), ec), end;
  if (ec) return 0;
  auto now = fs::file_time_type::clock::now();
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() + 4 || name.rfind(prefix, 0) != 0 || !name.ends_with(".tmp")) continue;
    std::error_code st;
    if (min_age) {
      auto changed = fs::symlink_status(it->path(), st).type() == fs::file_type::not_found
                         ? now
                         : fs::last_write_time(it->path(), st);
      if (st || now - changed < *min_age) continue;
    }
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

namespace {

// Takes the group and other bits off a path of ours of the given type; never follows a link.
void narrow(const fs::path& path, mode_t type) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || (st.st_mode & S_IFMT) != type || st.st_uid != ::geteuid()) return;
  if ((st.st_mode & 077) != 0) ::chmod(path.c_str(), st.st_mode & 0700);
}

}  // namespace

void make_private_dir(const fs::path& dir) {
  std::error_code ec;
  if (dir.has_parent_path()) fs::create_directories(dir.parent_path(), ec);
  ::mkdir(dir.c_str(), 0700);
  narrow(dir, S_IFDIR);
}

void make_private_file(const fs::path& file) { narrow(file, S_IFREG); }

}  // namespace util
