// A socket of another user: drops to uid/gid 65534, listens on PATH, and for every connection
// appends the number of bytes it received to LOG. Run by the presence tests as root.
//   ostrel-test-squatter PATH LOG
#include <cstdio>
#include <cstring>
#include <fstream>

#include <grp.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, argv[1], sizeof(addr.sun_path) - 1);
  ::unlink(argv[1]);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) return 3;
  std::ofstream out(argv[2], std::ios::app);  // opened as root: the folder is root's
  // Bound while still root (the folder is root's); the peer a client sees is who called listen().
  if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) return 4;
  if (::listen(fd, 4) != 0) return 5;
  out << "ready" << std::endl;
  for (;;) {
    int c = ::accept(fd, nullptr, nullptr);
    if (c < 0) continue;
    char buf[4096];
    std::size_t total = 0;
    for (ssize_t k; (k = ::recv(c, buf, sizeof buf, 0)) > 0;) total += static_cast<std::size_t>(k);
    ::close(c);
    out << total << std::endl;
  }
}
