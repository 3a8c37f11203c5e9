// The record reader's tape is sized by a quick pass over the text; documents whose escapes,
// numbers and punctuation inside strings could mislead that pass must still read exactly.
#include <gtest/gtest.h>

#include "util/json.hpp"

using namespace util::json;

TEST(JsonTape, DocumentsThatMisleadTheSizingStillRead) {
  std::string many_floats = "[";
  for (int i = 0; i < 2000; ++i) many_floats += (i ? "," : "") + std::string("0.0000000000000000000000000000001");
  many_floats += "]";
  auto floats = Document::parse(many_floats);
  ASSERT_TRUE(floats.ok());
  ASSERT_EQ(floats->root().size(), 2000u);
  EXPECT_EQ(floats->root().elements()[1999].number_text(), "0.0000000000000000000000000000001");
  EXPECT_DOUBLE_EQ(floats->root().elements()[7].as_double(), 1e-31);

  auto tricky = Document::parse(R"({"a\"b:,[{":"x\\","c":["\\\"",":,{[",1.5e3,-2,true],"d":{"e":null}})");
  ASSERT_TRUE(tricky.ok());
  auto members = tricky->root().members();
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0].first, "a\"b:,[{");
  EXPECT_EQ(members[0].second.as_string(), "x\\");
  auto list = members[1].second.elements();
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].as_string(), "\\\"");
  EXPECT_EQ(list[1].as_string(), ":,{[");
  EXPECT_EQ(list[2].number_text(), "1.5e3");
  EXPECT_DOUBLE_EQ(list[2].as_double(), 1500.0);
  EXPECT_EQ(list[2].describe(), "floating point `1500.0`");
  EXPECT_EQ(list[3].as_i64(), -2);
  EXPECT_TRUE(list[4].as_bool());
  EXPECT_TRUE(members[2].second.find("e")->is_null());
  EXPECT_EQ(tricky->root().find("d")->size(), 1u);

  // Nested containers are skipped whole when walking their parent.
  auto nested = Document::parse(R"([[1,[2,[3]]],{"k":[{},{}]},"z"])");
  ASSERT_TRUE(nested.ok());
  auto top = nested->root().elements();
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[2].as_string(), "z");
  EXPECT_EQ(top[1].find("k")->size(), 2u);
}
