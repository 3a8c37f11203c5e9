/*
 * Reads, replaces, copies and cleans up files through POSIX calls, turning errno values into io
 * errors. The two writers share one path: a name from unique_temp_path, an exclusive create, the
 * bytes, an fsync and finally the rename, so the target changes only at the last step. The cleanup
 * functions recognise leftovers by the shape of that name, so they must change together with it.
 * RegularFile owns one descriptor and checks the file kind on it; copying reads its source through
 * that class.
 */
#include "util/fs.hpp"

#include <cerrno>
#include <cstring>
#include <algorithm>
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
      // close may overwrite errno, so the read's error is saved first.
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

// Six random bytes become 12 hex digits: a/b.json may give a/.b.json.0123456789ab.tmp.
// is_own_temp_name counts on exactly 12 digits.
fs::path unique_temp_path(const fs::path& path) {
  return path.parent_path() / ("." + path.filename().string() + "." + to_hex(random_bytes(6)) + ".tmp");
}

lib::Status write_file_atomic(const fs::path& path, std::string_view bytes, unsigned mode) {
  std::error_code ec;
  // ec is not looked at: if the folder is still missing, the open below fails and reports it.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  fs::path tmp = unique_temp_path(path);
  // O_EXCL makes the open fail when the name already exists instead of reusing that file. The
  // umask may clear further bits of mode.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, static_cast<mode_t>(mode));
  if (fd < 0) return lib::fail(io_error_errno(errno));
  const char* p = bytes.data();
  size_t left = bytes.size();
  // write may take only part of the bytes, so the loop goes on from where it stopped; empty input
  // skips it and leaves an empty file.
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

bool is_own_temp_name(std::string_view name) {
  constexpr std::size_t kHex = 12;
  constexpr std::string_view kEnd = ".tmp";
  // ".", at least one character of the name, ".", the hex digits, ".tmp"
  if (name.size() < 1 + 1 + 1 + kHex + kEnd.size() || name.front() != '.' || !name.ends_with(kEnd)) return false;
  // For the shortest match, .a.0123456789ab.tmp, the size is 19, so hex_at is 19 - 4 - 12 = 3 and
  // the dot before it is at 2.
  const std::size_t hex_at = name.size() - kEnd.size() - kHex;
  if (name[hex_at - 1] != '.') return false;
  for (char c : name.substr(hex_at, kHex))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::size_t sweep_own_temps(const fs::path& dir, std::chrono::system_clock::time_point before) {
  const auto cutoff = std::chrono::duration_cast<std::chrono::nanoseconds>(before.time_since_epoch()).count();
  std::size_t removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!is_own_temp_name(it->path().filename().string())) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    const long long changed = static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec;
    if (changed >= cutoff) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

lib::Result<RegularFile> RegularFile::open(const fs::path& path, bool follow_link) {
  // O_NONBLOCK lets the open of a FIFO without a writer return at once, and O_NOCTTY keeps a
  // terminal from becoming the controlling one.
  int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (follow_link ? 0 : O_NOFOLLOW);
  int fd = ::open(path.c_str(), flags);
  if (fd < 0) return lib::fail(io_error_errno(errno));
  struct stat st {};
  // Asking the descriptor rather than the path ties the check to the file that will be read, even
  // if the name is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    int e = errno;
    ::close(fd);
    return lib::fail(io_error_errno(e));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return lib::fail(S_ISDIR(st.st_mode) ? io_error_errno(EISDIR) : lib::CommandError::io("not a regular file"));
  }
  // Reads of a regular file never wait; the flag only kept the open from waiting.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return RegularFile(fd, static_cast<std::uint64_t>(st.st_size));
}

RegularFile::RegularFile(RegularFile&& other) noexcept : fd_(other.fd_), size_(other.size_) { other.fd_ = -1; }

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    size_ = other.size_;
    other.fd_ = -1;
  }
  return *this;
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

lib::Result<std::string> RegularFile::read_all() {
  std::string out;
  // The size from the open is only a hint: the reservation stops at 64 MiB, and a larger or
  // growing file is still read to its end.
  out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(size_, 64u << 20)));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return lib::fail(io_error_errno(errno));
    }
    if (n == 0) return out;
    out.append(buf, static_cast<std::size_t>(n));
  }
}

lib::Status copy_regular_file(const fs::path& from, const fs::path& to, CopyOptions options) {
  OSTREL_TRY(RegularFile source, RegularFile::open(from, options.follow_source_link));
  struct stat st {};
  if (::fstat(source.fd(), &st) != 0) return lib::fail(io_error_errno(errno));
  const fs::path tmp = unique_temp_path(to);
  // Only the permission bits are carried over; set-user-ID, set-group-ID and sticky bits are
  // masked off.
  int out = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, st.st_mode & 0777);
  if (out < 0) return lib::fail(io_error_errno(errno));
  auto give_up = [&](int e) {
    ::close(out);
    ::unlink(tmp.c_str());
    return lib::fail(io_error_errno(e));
  };
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(source.fd(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return give_up(errno);
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out, buf + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      // A write of zero bytes is turned into EIO; otherwise the loop might never advance.
      if (w <= 0) return give_up(w < 0 ? errno : EIO);
      done += w;
    }
  }
  // Set after the last write, because writing updates the modification time. A failure here does
  // not fail the copy.
  if (options.keep_time) {
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
  }
  if (::fsync(out) != 0) return give_up(errno);
  // give_up is not used from here on, since it would close out a second time.
  if (::close(out) != 0) {
    int e = errno;
    ::unlink(tmp.c_str());
    return lib::fail(io_error_errno(e));
  }
  if (::rename(tmp.c_str(), to.c_str()) != 0) {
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
    // Something must stand between prefix and ending: for a file named a, the seven characters of
    // .a..tmp are too few.
    if (name.size() <= prefix.size() + 4 || name.rfind(prefix, 0) != 0 || !name.ends_with(".tmp")) continue;
    std::error_code st;
    if (min_age) {
      auto changed = fs::symlink_status(it->path(), st).type() == fs::file_type::not_found
                         ? now
                         : fs::last_write_time(it->path(), st);
      // An entry whose time cannot be read is kept.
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

// mkdir's failure on an existing folder is ignored; narrow then removes its group and other bits.
// Parents keep the permissions create_directories gave them.
void make_private_dir(const fs::path& dir) {
  std::error_code ec;
  if (dir.has_parent_path()) fs::create_directories(dir.parent_path(), ec);
  ::mkdir(dir.c_str(), 0700);
  narrow(dir, S_IFDIR);
}

void make_private_file(const fs::path& file) { narrow(file, S_IFREG); }

}  // namespace util
