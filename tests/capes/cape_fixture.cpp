/*
 * Prepares the signed-in cape tests: a fresh fake product service goes onto the shared flow server
 * for a test, and the server's request log is what the request count is taken from.
 */
#include "cape_fixture.hpp"

#include "http/session.hpp"
#include "vendor.hpp"

namespace capetest {

fakes::Server& server() { return support::flow_server(); }
std::string base64(const std::string& bytes) { return fakes::skins::base64(bytes); }

void CapeFlow::SetUp() {
  SignedInFlow::SetUp();
  // A session left in the slot would let a test skip the handshake it means to observe.
  fakes::test_state().subsystem<http::ServiceSessionSlot>().clear();
  product = std::make_unique<fakes::capes::Product>(server());
  product->set_token("access-of-Steve");
}

void CapeFlow::TearDown() {
  SignedInFlow::TearDown();
  product.reset();
}

std::size_t CapeFlow::service_requests() const {
  std::size_t n = 0;
  for (const auto& r : server().requests())
    if (r.host == fakes::capes::SERVICE_HOST || r.target == fakes::capes::JOIN_PATH) ++n;
  return n;
}

}  // namespace capetest
