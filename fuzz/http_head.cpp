// HTTP heads as the loopback servers and the bridge's client read them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "http_server/message.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto req = http_server::parse_request_head(text)) {
    (void)req->declared_length();
    (void)req->content_length();
    (void)req->wants_close();
    (void)req->path();
    (void)req->query_param("token");
    (void)req->header("host");
  }
  if (auto resp = http_server::parse_response_head(text)) (void)resp->header("content-length");
  return 0;
}
