#include <gtest/gtest.h>

#include "util/json.hpp"
#include "util/record.hpp"

using namespace util::json;

namespace {

struct Sample {
  std::string name;
  std::uint32_t count = 0;
  std::optional<std::string> note;
  std::vector<std::string> tags;
};

constexpr auto record_table(const Sample*) {
  using util::record::field;
  return util::record::table<Sample>("Sample",  //
                                     field("name", &Sample::name),
                                     field("count", &Sample::count),
                                     field("note", &Sample::note),
                                     field("tags", &Sample::tags));
}

lib::Status read_sample(const Value& v, Sample& out) { return util::record::read_value(v, out); }

std::string read_error(std::string_view text) {
  auto doc = Document::parse(text);
  if (!doc.ok()) return doc.error().message;
  Sample s;
  auto st = read_sample(doc->root(), s);
  return st.ok() ? "" : st.error().message;
}

}  // namespace

TEST(JsonRecords, ReadsFieldsAndSkipsUnknown) {
  auto doc = Document::parse(R"({"name":"a","count":7,"extra":{"x":[1,2]},"note":null,"tags":["p","q"]})");
  ASSERT_TRUE(doc.ok());
  Sample s;
  ASSERT_TRUE(read_sample(doc->root(), s).ok());
  EXPECT_EQ(s.name, "a");
  EXPECT_EQ(s.count, 7u);
  EXPECT_FALSE(s.note.has_value());
  EXPECT_EQ(s.tags, (std::vector<std::string>{"p", "q"}));
}

TEST(JsonRecords, ReaderTexts) {
  struct Case {
    const char* input;
    const char* message;
  } cases[] = {
      {R"({"name":"a","name":"b"})", "duplicate field `name`"},
      {R"({"x":1,"x":2})", ""},  // repeats of unknown keys are skipped
      {R"({"count":-1})", "invalid value: integer `-1`, expected u32"},
      {R"({"count":4294967296})", "invalid value: integer `4294967296`, expected u32"},
      {R"({"count":1.5})", "invalid type: floating point `1.5`, expected u32"},
      {R"({"count":"3"})", "invalid type: string \"3\", expected u32"},
      {R"({"name":null})", "invalid type: null, expected a string"},
      {R"({"tags":["a",3]})", "invalid type: integer `3`, expected a string"},
      {R"({"tags":{}})", "invalid type: map, expected a sequence"},
      {R"([1])", "invalid type: sequence, expected struct Sample"},
      {R"({"count":4294967295})", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(read_error(c.input), c.message) << c.input;
}

TEST(JsonRecords, SyntaxErrorsCarryPosition) {
  std::string msg = read_error("{\n  \"name\": \"a\",\n  oops\n}");
  EXPECT_NE(msg.find("at line 3 column"), std::string::npos) << msg;
  EXPECT_NE(read_error("").find("at line 1 column 0"), std::string::npos);
  EXPECT_NE(read_error(R"({"a":1} trailing)"), "");
}

TEST(JsonRecords, NestingLimitStopsHostileInput) {
  std::string deep(100000, '[');
  auto doc = Document::parse(deep);
  ASSERT_FALSE(doc.ok());
  EXPECT_EQ(doc.error().message, "recursion limit exceeded");
  std::string ok = std::string(100, '[') + std::string(100, ']');
  EXPECT_TRUE(Document::parse(ok).ok());
}

TEST(JsonRecords, NavigationAndCopy) {
  auto doc = Document::parse(R"({"a":[1,-2,3.25,"x",true,null,{"b":{}}],"c":"d"})");
  ASSERT_TRUE(doc.ok());
  Value root = doc->root();
  EXPECT_EQ(root.size(), 2u);
  auto a = root.find("a");
  ASSERT_TRUE(a);
  auto els = a->elements();
  ASSERT_EQ(els.size(), 7u);
  EXPECT_EQ(els[1].as_i64(), -2);
  EXPECT_DOUBLE_EQ(els[2].as_double(), 3.25);
  EXPECT_EQ(root.find("c")->as_string(), "d");
  EXPECT_FALSE(root.find("zz"));
  EXPECT_EQ(dump_compact(root.to_json()), R"({"a":[1,-2,3.25,"x",true,null,{"b":{}}],"c":"d"})");
}

TEST(JsonRecords, UnknownVariantText) {
  EXPECT_EQ(unknown_variant("x", {"lunar", "labymod"}).message, "unknown variant `x`, expected `lunar` or `labymod`");
  EXPECT_EQ(unknown_variant("x", {"a", "b", "c"}).message, "unknown variant `x`, expected one of `a`, `b`, `c`");
}

TEST(JsonWriters, PrettyUsesTwoSpacesAndKeepsOrder) {
  Json j = Json::object();
  j["z"] = 1;
  j["a"] = nullptr;
  j["m"] = Json::array({1, 2});
  EXPECT_EQ(dump_pretty(j), "{\n  \"z\": 1,\n  \"a\": null,\n  \"m\": [\n    1,\n    2\n  ]\n}");
  EXPECT_EQ(dump_compact(j), R"({"z":1,"a":null,"m":[1,2]})");
}
