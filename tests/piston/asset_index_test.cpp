#include <gtest/gtest.h>

#include "piston/asset_index.hpp"

using namespace piston;

namespace {

TEST(AssetIndex, Reading) {
  auto ok = parse_asset_index(R"({"virtual":false,"objects":{
      "minecraft/sounds/a.ogg":{"hash":"01aa","size":5,"extra":1},
      "minecraft/sounds/b.ogg":{"hash":"02bb","size":6},
      "minecraft/sounds/a.ogg":{"hash":"03cc","size":7}}})");
  ASSERT_TRUE(ok.ok()) << ok.error().message;
  ASSERT_EQ(ok->objects.size(), 2u);
  EXPECT_EQ(ok->objects.at("minecraft/sounds/a.ogg").hash, "03cc");  // the later one wins
  EXPECT_EQ(ok->objects.at("minecraft/sounds/a.ogg").size, 7u);

  const std::pair<const char*, const char*> bad[] = {
      {R"({})", "missing field `objects`"},
      {R"({"objects":{},"objects":{}})", "duplicate field `objects`"},
      {R"({"objects":{"a":{"hash":"x"}}})", "missing field `size`"},
      {R"({"objects":{"a":{"hash":"x","size":-1}}})", "invalid value: integer `-1`, expected u64"},
      {R"({"objects":{"a":{"hash":"x","size":2.5}}})", "invalid type: floating point `2.5`, expected u64"},
      {R"({"objects":{"a":{"hash":12,"size":1}}})", "invalid type: integer `12`, expected a string"},
      {R"({"objects":{"a":{"hash":"x","hash":"x","size":1}}})", "duplicate field `hash`"},
      {R"({"objects":[]})", "invalid type: sequence, expected a map"},
  };
  for (const auto& [doc, error] : bad) {
    auto r = parse_asset_index(doc);
    ASSERT_FALSE(r.ok()) << doc;
    EXPECT_EQ(r.error().message, error) << doc;
  }
  EXPECT_FALSE(parse_asset_index(R"({"objects":{}} {})").ok());
}

}  // namespace
