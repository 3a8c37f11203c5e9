#include "http/client.hpp"

#include <cstdlib>
#include <mutex>

#include "http/network.hpp"
#include "http/transfer.hpp"
#include "paths/paths.hpp"

namespace http {

const std::string& user_agent() {
  static const std::string ua =
      std::string("OstrelLauncher/") + OSTREL_VERSION + " (brunde-client; contact: " + OSTREL_SUPPORT_EMAIL + ")";
  return ua;
}

Client::Client(std::shared_ptr<Network> network, ClientOptions options)
    : network_(std::move(network)), options_(options) {}
Client::~Client() = default;

std::shared_ptr<Client> build_client() {
  auto network = Network::create();
  if (!network) paths::fatal("failed to build http client");
  return network->client();
}

// Network ---------------------------------------------------------------------------------------

std::shared_ptr<Network> Network::create(NetworkOptions options) {
  auto n = std::make_shared<Network>(options);
  if (!n->core().share) return nullptr;
  return n;
}

Network::Network(NetworkOptions options) : core_(std::make_unique<detail::NetworkCore>(options)) {}
Network::~Network() = default;

std::shared_ptr<Client> Network::client(ClientOptions options) {
  return std::make_shared<Client>(shared_from_this(), options);
}

std::shared_ptr<Client> Network::service_client() {
  ClientOptions o;
  o.follow_redirects = false;
  return client(o);
}

lib::async::Semaphore& Network::fetch_limit() { return core_->fetch_limit; }
lib::async::KeyedMutex& Network::file_claims() { return core_->file_claims; }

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
