#include "http/client.hpp"

#include <cstdlib>
#include <mutex>

#include "http/transfer.hpp"
#include "paths/paths.hpp"

namespace http {

const std::string& user_agent() {
  static const std::string ua =
      std::string("OstrelLauncher/") + OSTREL_VERSION + " (brunde-client; contact: " + OSTREL_SUPPORT_EMAIL + ")";
  return ua;
}

Client::Client(ClientOptions options) : options_(options), core_(std::make_unique<detail::ClientCore>()) {}
Client::~Client() = default;

namespace {
std::shared_ptr<Client> try_build(ClientOptions options) {
  auto c = std::make_shared<Client>(options);
  if (!c->core().share) return nullptr;
  return c;
}
}  // namespace

std::shared_ptr<Client> build_client() {
  auto c = try_build(ClientOptions{});
  if (!c) paths::fatal("failed to build http client");
  return c;
}

std::shared_ptr<Client> service_client() {
  static std::shared_ptr<Client> client = [] {
    ClientOptions o;
    o.follow_redirects = false;
    auto c = try_build(o);
    if (!c) paths::fatal("failed to build service http client");
    return c;
  }();
  return client;
}

std::string builtin_service_base_url() { return std::string("https://") + OSTREL_SERVICE_HOST; }

std::string service_base_url() {
  static const std::string base = [] {
    const char* env = std::getenv("OSTREL_SERVICE");
    std::string v = env ? env : "";
    while (!v.empty() && v.back() == '/') v.pop_back();
    return v.empty() ? builtin_service_base_url() : v;
  }();
  return base;
}

}  // namespace http
