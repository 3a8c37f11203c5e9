#include "skin_fixture.hpp"

#include <future>

#include "commands/app_state.hpp"
#include "http/client.hpp"
#include "lib/command_table.hpp"
#include "paths/paths.hpp"
#include "test_state.hpp"

namespace skintest {

fakes::Server& server() { return fakes::shared({{"time_scale", 0.01}}); }

void SkinFlow::SetUpTestSuite() {
  server();
  if (!fakes::test_state().http_client) fakes::test_state().http_client = http::build_client();
}

void SkinFlow::SetUp() {
  test_home::clear_data();
  server().reset();
  vendor = std::make_unique<fakes::skins::Vendor>(server());
  vendor->set_token("access-of-Steve");
  auth::store::OnDisk store;
  store.accounts.push_back(test_home::account(STEVE, "Steve"));
  store.active = STEVE;
  test_home::save(store);
}

void SkinFlow::TearDown() {
  server().clear_routes();
  vendor.reset();
}

lib::Outcome SkinFlow::call(const std::string& name, const nlohmann::json& args) {
  auto p = std::make_shared<std::promise<lib::Outcome>>();
  auto f = p->get_future();
  lib::Call c;
  c.name = name;
  c.args_json = args.dump();
  c.respond = [p](lib::Outcome o) { p->set_value(std::move(o)); };
  lib::invoke_handler(fakes::test_state(), std::move(c));
  return f.get();
}

std::string SkinFlow::import(const std::string& png, const std::string& name, const std::string& variant) {
  lib::Outcome o = call("skin_import", {{"name", name}, {"pngBase64", fakes::skins::base64(png)}, {"variant", variant}});
  EXPECT_TRUE(o.resolved) << o.body;
  return o.resolved ? body(o)["file"].get<std::string>() : std::string();
}

std::filesystem::path SkinFlow::library() const { return paths::data_dir() / "skins"; }

}  // namespace skintest
