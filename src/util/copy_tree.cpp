#include "util/copy_tree.hpp"

#include <sys/stat.h>

#include <system_error>

#include "util/fs.hpp"

namespace util {

lib::Status copy_file_keep_time(const std::filesystem::path& from, const std::filesystem::path& to) {
  return copy_regular_file(from, to, {.follow_source_link = true, .keep_time = true});
}

lib::Status copy_dir_tree(const std::filesystem::path& source, const std::filesystem::path& destination) {
  namespace fs = std::filesystem;
  struct stat st {};
  if (::lstat(source.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return {};
  std::error_code ec;
  fs::create_directories(destination, ec);
  if (ec) return lib::fail(io_error(ec));
  fs::directory_iterator it(source, ec), end;
  if (ec) return lib::fail(io_error(ec));
  for (; it != end; it.increment(ec)) {
    if (ec) return lib::fail(io_error(ec));
    fs::file_status s = it->symlink_status(ec);
    if (ec) return lib::fail(io_error(ec));
    const fs::path to = destination / it->path().filename();
    if (fs::is_symlink(s)) continue;
    if (fs::is_directory(s)) {
      OSTREL_CHECK(copy_dir_tree(it->path(), to));
      continue;
    }
    if (!fs::is_regular_file(s)) continue;  // a FIFO or device is never opened
    OSTREL_CHECK(copy_file_keep_time(it->path(), to));
  }
  return {};
}

}  // namespace util
