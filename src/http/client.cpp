/*
 * Builds the clients that requests go out on and settles which service origin they address. A
 * Network is created first and hands out Clients; each Client holds a shared reference to it, so
 * the connection state lives at least as long as any client does. The service origin is chosen
 * separately, from the environment or the built-in host.
 */
#include "http/client.hpp"

#include <cctype>
#include <cstdio>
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
  // Has to be owned by a shared_ptr, because client() calls shared_from_this().
  auto n = std::make_shared<Network>(options);
  if (!n->core().share) return nullptr;
  return n;
}

Network::Network(NetworkOptions options) : core_(std::make_unique<detail::NetworkCore>(options)) {}
// Defined here because the header only declares NetworkCore, and unique_ptr needs the full type to
// delete it.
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

std::optional<std::string> accepted_service_base(std::string_view value) {
  while (!value.empty() && value.back() == '/') value.remove_suffix(1);
  constexpr std::string_view scheme = "https://";
  if (value.size() <= scheme.size()) return std::nullopt;
  for (std::size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(value[i])) != scheme[i]) return std::nullopt;
  char first = value[scheme.size()];
  if (first == '/' || first == '?' || first == '#' || first == ':' || first == '@') return std::nullopt;
  // The cast keeps bytes above 0x7f, negative where char is signed, from counting as control
  // characters.
  for (char c : value)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\\') return std::nullopt;
  return std::string(value);
}

std::string service_base_url() {
  static const std::string base = [] {
    const char* env = std::getenv("OSTREL_SERVICE");
    // Set but empty counts as unset: the built-in origin is used without a message.
    if (env == nullptr || *env == 0) return builtin_service_base_url();
    if (auto accepted = accepted_service_base(env)) return std::move(*accepted);
    std::fprintf(stderr, "ostrel: OSTREL_SERVICE is not an https address; using the built-in service\n");
    return builtin_service_base_url();
  }();
  return base;
}

}  // namespace http
