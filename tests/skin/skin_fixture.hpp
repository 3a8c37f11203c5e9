// The fixture of the skin tests: the signed-in flow of tests/support (Steve, token
// "access-of-Steve") with the fake vendor services.
#pragma once
#include <memory>
#include <string>

#include "png_maker.hpp"
#include "support/signed_in.hpp"
#include "vendor.hpp"

namespace skintest {

using support::STEVE;

fakes::Server& server();

class SkinFlow : public support::SignedInFlow {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Imports a PNG through skin_import; the reply's file.
  std::string import(const std::string& png, const std::string& name = "x", const std::string& variant = "classic");
  std::filesystem::path library() const;

  std::unique_ptr<fakes::skins::Vendor> vendor;
};

}  // namespace skintest
