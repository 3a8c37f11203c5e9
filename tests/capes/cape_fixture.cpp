#include "cape_fixture.hpp"

#include <future>

#include "commands/app_state.hpp"
#include "http/client.hpp"
#include "http/session.hpp"
#include "lib/command_table.hpp"
#include "test_state.hpp"
#include "vendor.hpp"

namespace capetest {

fakes::Server& server() { return fakes::shared({{"time_scale", 0.01}}); }
std::string base64(const std::string& bytes) { return fakes::skins::base64(bytes); }

void CapeFlow::SetUpTestSuite() {
  server();
  if (!fakes::test_state().http_client) fakes::test_state().http_client = http::build_client();
}

void CapeFlow::SetUp() {
  test_home::clear_data();
  server().reset();
  fakes::test_state().subsystem<http::ServiceSessionSlot>().clear();
  product = std::make_unique<fakes::capes::Product>(server());
  product->set_token("access-of-Steve");
  auth::store::OnDisk store;
  store.accounts.push_back(test_home::account(STEVE, "Steve"));
  store.active = STEVE;
  test_home::save(store);
}

void CapeFlow::TearDown() {
  server().clear_routes();
  product.reset();
}

lib::Outcome CapeFlow::call(const std::string& name, const nlohmann::json& args) {
  auto p = std::make_shared<std::promise<lib::Outcome>>();
  auto f = p->get_future();
  lib::Call c;
  c.name = name;
  c.args_json = args.dump();
  c.respond = [p](lib::Outcome o) { p->set_value(std::move(o)); };
  lib::invoke_handler(fakes::test_state(), std::move(c));
  return f.get();
}

std::size_t CapeFlow::service_requests() const {
  std::size_t n = 0;
  for (const auto& r : server().requests())
    if (r.host == fakes::capes::SERVICE_HOST || r.target == fakes::capes::JOIN_PATH) ++n;
  return n;
}

}  // namespace capetest
