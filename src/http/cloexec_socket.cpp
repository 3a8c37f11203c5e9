/*
 * Creates sockets with close-on-exec set in the same call, leaving no gap for another thread's
 * fork and exec.
 */
#include "http/cloexec_socket.hpp"

#include <sys/socket.h>

namespace http {

curl_socket_t open_cloexec_socket(void*, curlsocktype, struct curl_sockaddr* address) {
  int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
  return fd < 0 ? CURL_SOCKET_BAD : fd;
}

}  // namespace http
