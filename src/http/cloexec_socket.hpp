// libcurl's sockets made close-on-exec from their first instant, so a program the launcher
// starts never holds one of its connections.
#pragma once
#include <curl/curl.h>

namespace http {

// A CURLOPT_OPENSOCKETFUNCTION: socket() with SOCK_CLOEXEC.
curl_socket_t open_cloexec_socket(void* data, curlsocktype purpose, struct curl_sockaddr* address);

}  // namespace http
