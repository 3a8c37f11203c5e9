/*
 * Gives each sign-in test a clean start on a server and HTTP client that outlast single tests.
 * Setup wipes stored data and resets the server before new account services attach to it. Teardown
 * goes the other way: held tokens are released and routes cleared while the services still exist.
 */
#include "test_state.hpp"
#include "flow_fixture.hpp"

#include "http/client.hpp"
#include "commands/app_state.hpp"
#include "platform/opener.hpp"
#include "support/call.hpp"

namespace flow {

fakes::Server& server() { return fakes::shared({{"time_scale", OSTREL_AUTH_TIME_SCALE}}); }

void Flow::SetUpTestSuite() {
  server();  // before the first client reads the test configuration
  // Built once and kept, so later suites in the same program reuse the client.
  if (!fakes::test_state().http_client) fakes::test_state().http_client = http::build_client();
}

void Flow::SetUp() {
  support::clear_data();
  server().reset();
  services = std::make_unique<fakes::accounts::Services>(server());
  fakes::test_state().subsystem<platform::Opener>().set_program(fakes::accounts::fake_browser_program());
}

void Flow::TearDown() {
  if (services) services->release_tokens();  // a test that stopped early may have held them
  server().clear_routes();  // the handlers point into `services`
  services.reset();
}

std::shared_ptr<http::Client> Flow::client() { return fakes::test_state().http_client; }

lib::Outcome Flow::call(const std::string& name, const std::string& args) {
  return support::call(name, args);
}

nlohmann::json Flow::reply_json(const lib::Outcome& o) { return nlohmann::json::parse(o.body); }

lib::Outcome Flow::sign_in_as(const std::string& id, const std::string& name) {
  // The user is set first, because the fake services answer the command with whoever is set by
  // then.
  services->set_user({id, name});
  return call("sign_in");
}

bool Flow::holds_secret(std::string_view text) {
  for (const char* form : {"EwB-msa-access", "M.R3_BAY", "msa-refresh", "mc-access-", "xbl-token-", "xsts-token-",
                           "M.C5_BL2", "refresh-of-", "access-of-"})
    if (text.find(form) != std::string_view::npos) return true;
  return false;
}

}  // namespace flow
