// Stands in for a program the launcher starts: writes the numbers of the descriptors it holds,
// one a line, to the file named by its one argument.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  DIR* d = ::opendir("/proc/self/fd");
  if (!d) return 3;
  int own = ::dirfd(d);
  std::string out;
  while (dirent* e = ::readdir(d)) {
    if (e->d_name[0] == '.') continue;
    int fd = std::atoi(e->d_name);
    if (fd == own) continue;
    out += std::to_string(fd) + "\n";
  }
  ::closedir(d);
  FILE* f = std::fopen(argv[1], "we");
  if (!f) return 4;
  std::fputs(out.c_str(), f);
  return std::fclose(f) == 0 ? 0 : 5;
}
