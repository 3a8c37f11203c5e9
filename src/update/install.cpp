#include "update/install.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

#include "util/fs.hpp"

namespace update {

namespace fs = std::filesystem;

lib::Status replace_executable(const fs::path& executable, std::string_view package) {
  // The new file must be complete and executable before its name takes the old one's place.
  OSTREL_CHECK(util::write_file_atomic(executable, package, 0755));
  return {};
}

lib::CommandError restart(const fs::path& executable, const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  if (args.empty()) args.push_back(const_cast<char*>(executable.c_str()));
  args.push_back(nullptr);
  // Descriptors of ours are close-on-exec: the new image starts with the standard streams.
  ::execv(executable.c_str(), args.data());
  return util::io_error_errno(errno);
}

fs::path own_executable() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : p;
}

std::vector<std::string> own_arguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < all.size()) {
    std::size_t end = all.find('\0', at);
    if (end == std::string::npos) end = all.size();
    out.push_back(all.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

}  // namespace update
