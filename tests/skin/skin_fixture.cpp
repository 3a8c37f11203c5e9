#include "skin_fixture.hpp"

#include "paths/paths.hpp"

namespace skintest {

fakes::Server& server() { return support::flow_server(); }

void SkinFlow::SetUp() {
  SignedInFlow::SetUp();
  vendor = std::make_unique<fakes::skins::Vendor>(server());
  vendor->set_token("access-of-Steve");
}

void SkinFlow::TearDown() {
  SignedInFlow::TearDown();
  vendor.reset();
}

std::string SkinFlow::import(const std::string& png, const std::string& name, const std::string& variant) {
  lib::Outcome o = call("skin_import", {{"name", name}, {"pngBase64", fakes::skins::base64(png)}, {"variant", variant}});
  EXPECT_TRUE(o.resolved) << o.body;
  return o.resolved ? body(o)["file"].get<std::string>() : std::string();
}

std::filesystem::path SkinFlow::library() const { return paths::data_dir() / "skins"; }

}  // namespace skintest
