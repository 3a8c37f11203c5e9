// What every outside call of one process shares: libcurl's connection state between transfers
// (DNS cache, TLS sessions), the transfer threads, the limit on fetches in flight, the test
// routes and the names of the files being downloaded. Start-up builds one and keeps it in
// AppState; a test builds its own. Every Client built from it shares all of this.
//
//   auto network = http::Network::create();       // nullptr when libcurl cannot be set up
//   auto client = network->client();              // redirects followed
//   auto service = network->service_client();     // the product service: never redirected
#pragma once
#include <cstddef>
#include <memory>

#include "http/client.hpp"
#include "core/async/keyed_mutex.hpp"
#include "core/async/semaphore.hpp"

namespace http {

// Requests of every kind (API calls and downloads alike) running at one time.
inline constexpr std::size_t max_fetches_in_flight = 32;

struct NetworkOptions {
  std::size_t fetches_in_flight = max_fetches_in_flight;
};

namespace detail {
struct NetworkCore;
}

class Network : public std::enable_shared_from_this<Network> {
 public:
  static std::shared_ptr<Network> create(NetworkOptions options = {});
  explicit Network(NetworkOptions options);
  ~Network();
  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;

  std::shared_ptr<Client> client(ClientOptions options = {});
  std::shared_ptr<Client> service_client();

  // A request waits here for its turn before it is sent, and gives the turn back once done.
  lib::async::Semaphore& fetch_limit();
  // Names of the temporary files downloads write: one writer per name at a time.
  lib::async::KeyedMutex& file_claims();

  detail::NetworkCore& core() { return *core_; }

 private:
  std::unique_ptr<detail::NetworkCore> core_;
};

}  // namespace http
