// The fixture of the cape tests: the signed-in flow of tests/support (Steve, token
// "access-of-Steve") with the fake product service and session join.
#pragma once
#include <memory>
#include <string>

#include "png_maker.hpp"
#include "product.hpp"
#include "support/signed_in.hpp"

namespace capetest {

using support::STEVE;

fakes::Server& server();
std::string base64(const std::string& bytes);
inline std::string sheet(std::uint32_t w = 64, std::uint32_t h = 32, std::uint32_t seed = 1) {
  return fakes::png::image(w, h, seed);
}

class CapeFlow : public support::SignedInFlow {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The requests that reached the product service or the join.
  std::size_t service_requests() const;

  std::unique_ptr<fakes::capes::Product> product;
};

}  // namespace capetest
