/*
 * Checks how parse_asset_index turns JSON text into an ordered list of hashes and sizes. Accepted
 * documents are flattened by objects_of and compared as whole lists, so a change of order fails as
 * surely as a wrong value. Refused documents are mostly held to the exact error message, which
 * makes the wording part of the tested behaviour. A last group only has to fail, with any message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "piston/asset_index.hpp"

using namespace piston;

namespace {

// Keeps the index's order and copies each hash into its own string. Asset names are left out, so a
// test sees a repeated name only through which hash and size survive.
std::vector<std::pair<std::string, std::uint64_t>> objects_of(const AssetIndex& index) {
  std::vector<std::pair<std::string, std::uint64_t>> out;
  for (std::size_t i = 0; i < index.size(); ++i) out.emplace_back(std::string(index[i].hash), index[i].size);
  return out;
}

using Objects = std::vector<std::pair<std::string, std::uint64_t>>;

TEST(AssetIndex, Reading) {
  auto ok = parse_asset_index(R"({"virtual":false,"objects":{
      "minecraft/sounds/a.ogg":{"hash":"01aa","size":5,"extra":1},
      "minecraft/sounds/b.ogg":{"hash":"02bb","size":6},
      "minecraft/sounds/a.ogg":{"hash":"03cc","size":7}}})");
  ASSERT_TRUE(ok.ok()) << ok.error().message;
  // A name given twice keeps the later value, at the later place.
  EXPECT_EQ(objects_of(*ok), (Objects{{"02bb", 6}, {"03cc", 7}}));

  // Shapes the one-pass reader takes, and some it leaves to the record reader, which accepts them.
  const std::string deep = std::string(80, '[') + std::string(80, ']');
  // An objects key nested inside another value must not be taken for the real one. Unknown keys
  // may repeat, -0 reads as 0, and 18446744073709551615 is the largest value a u64 holds.
  const std::pair<std::string, Objects> good[] = {
      {R"({"objects":{}})", {}},
      {R"({"map_to_resources":true,"objects":{"a":{"size":3,"hash":"ab"}},"virtual":null})", {{"ab", 3}}},
      {R"({"x":{"objects":[1,{"y":[]}]},"objects":{"a":{"hash":"ab","v":{"hash":1,"size":-1},"size":0}}})",
       {{"ab", 0}}},
      {R"({"objects":{"a":{"hash":"ab","size":1,"n":[1,2],"n":{}}},"objects2":[]})", {{"ab", 1}}},
      {R"({"objects":{"a":{"hash":"ab","size":-0}}})", {{"ab", 0}}},
      {R"({"objects":{"":{"hash":"","size":18446744073709551615}}})", {{"", 18446744073709551615ull}}},
      {R"({"objects":{"a":{"hash":"ab","size":1}},"deep":)" + deep + "}", {{"ab", 1}}},
  };
  for (const auto& [doc, objects] : good) {
    auto r = parse_asset_index(doc);
    ASSERT_TRUE(r.ok()) << doc << ": " << r.error().message;
    EXPECT_EQ(objects_of(*r), objects) << doc;
  }

  // Nesting of 80 is accepted above and 200 is refused here, even under a key that is otherwise
  // ignored.
  const std::string too_deep = std::string(200, '[') + std::string(200, ']');
  // Known fields may not repeat, unlike asset names. One more than the u64 maximum is read as a
  // floating point number, so its message speaks of a wrong type and not of a range.
  const std::pair<std::string, const char*> bad[] = {
      {R"({})", "missing field `objects`"},
      {R"({"objects":{},"objects":{}})", "duplicate field `objects`"},
      {R"({"objects":{"a":{"hash":"x"}}})", "missing field `size`"},
      {R"({"objects":{"a":{"size":1}}})", "missing field `hash`"},
      {R"({"objects":{"a":{"hash":"x","size":-1}}})", "invalid value: integer `-1`, expected u64"},
      {R"({"objects":{"a":{"hash":"x","size":2.5}}})", "invalid type: floating point `2.5`, expected u64"},
      {R"({"objects":{"a":{"hash":"x","size":18446744073709551616}}})",
       "invalid type: floating point `1.8446744073709552e+19`, expected u64"},
      {R"({"objects":{"a":{"hash":"x","size":"1"}}})", "invalid type: string \"1\", expected u64"},
      {R"({"objects":{"a":{"hash":12,"size":1}}})", "invalid type: integer `12`, expected a string"},
      {R"({"objects":{"a":{"hash":null,"size":1}}})", "invalid type: null, expected a string"},
      {R"({"objects":{"a":{"hash":"x","hash":"x","size":1}}})", "duplicate field `hash`"},
      {R"({"objects":{"a":{"hash":"x","size":1,"size":1}}})", "duplicate field `size`"},
      {R"({"objects":[]})", "invalid type: sequence, expected a map"},
      {R"({"objects":{"a":[]}})", "invalid type: sequence, expected struct AssetObject"},
      {R"({"objects":{"a":"01aa"}})", "invalid type: string \"01aa\", expected struct AssetObject"},
      {R"([])", "invalid type: sequence, expected struct AssetIndex"},
      {R"({"objects":{}, "deep":)" + too_deep + "}", "recursion limit exceeded"},
  };
  for (const auto& [doc, error] : bad) {
    auto r = parse_asset_index(doc);
    ASSERT_FALSE(r.ok()) << doc;
    EXPECT_EQ(r.error().message, error) << doc;
  }
  // In order: a second value after the document, a missing closing brace, empty text, and a
  // backslash followed by x, which is no JSON escape. The raw string passes that backslash on as
  // it stands.
  for (const char* doc : {R"({"objects":{}} {})", R"({"objects":{})", "", R"({"objects":{"a":{"hash":"\xff","size":1}}})"})
    EXPECT_FALSE(parse_asset_index(doc).ok()) << doc;
}

}  // namespace
