// Installs a package over an executable and restarts it, as the launcher does after an update:
//   ostrel-test-reexec EXECUTABLE PACKAGE_FILE ARG
// The restarted program is run with ARG as its one argument.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "update/install.hpp"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  std::ifstream in(argv[2], std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  if (!update::replace_executable(argv[1], ss.str()).ok()) return 3;
  lib::CommandError e = update::restart(argv[1], {argv[1], argv[3]});
  std::fprintf(stderr, "restart failed: %s\n", e.message.c_str());
  return 4;
}
