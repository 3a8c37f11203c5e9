// The catalogue reader's rules, the drop lookup and the record writers.
#include <gtest/gtest.h>

#include <thread>

#include <fmt/format.h>

#include "drops/catalogue.hpp"

namespace {

// A minimal entry with the nine required keys; `extra` is spliced in before the closing brace.
std::string entry(std::string_view slug = "a", std::string_view extra = "") {
  std::string e = fmt::format(
      R"({{"slug":"{}","name":"A","kind":"optional","channel":"release","version_number":"1.0",)"
      R"("filename":"a.jar","url":"https://cdn.modrinth.com/data/AAAAAAAA/versions/BBBBBBBB/a.jar",)"
      R"("sha512":"{}","size":10)",
      slug, std::string(128, 'a'));
  if (!extra.empty()) e += std::string(",") + std::string(extra);
  return e + "}";
}

std::string catalogue(std::string_view drops_body, std::string_view tail = "") {
  return fmt::format(R"({{"schema":2,"drops":{{{}}}{}}})", drops_body, tail);
}

std::string parse_error(const std::string& text) {
  auto c = drops::parse_catalogue_text(text);
  return c.ok() ? "" : c.error().message;
}

}  // namespace

TEST(CatalogueReader, DefaultsOfOptionalFields) {
  auto c = drops::parse_catalogue_text(catalogue(R"("26.1":[)" + entry() + "]"));
  ASSERT_TRUE(c.ok()) << c.error().message;
  const drops::ModPin& p = c->drops.at("26.1").at(0);
  EXPECT_FALSE(p.default_on);
  EXPECT_FALSE(p.extra);
  EXPECT_TRUE(p.requires_.empty());
  EXPECT_FALSE(p.icon || p.blurb || p.about || p.page || p.license || p.author || p.warning);
  EXPECT_TRUE(c->conflicts.empty());

  auto n = drops::parse_catalogue_text(catalogue(
      R"("26.1":[)" +
      entry("a", R"("icon":null,"blurb":null,"about":null,"page":null,"license":null,"author":null,"warning":null)") +
      "]", R"(,"conflicts":[{"mods":["a","b"],"reason":"r"}])"));
  ASSERT_TRUE(n.ok()) << n.error().message;
  const drops::ModPin& q = n->drops.at("26.1").at(0);
  EXPECT_FALSE(q.icon || q.blurb || q.about || q.page || q.license || q.author || q.warning);
  ASSERT_EQ(n->conflicts.size(), 1u);
  EXPECT_FALSE(n->conflicts[0].prefer);
}

TEST(CatalogueReader, RefusalsNameTheProblem) {
  struct Case {
    std::string text;
    std::string message_start;
  };
  // Each required key of an entry, dropped in turn, is the one reported.
  std::vector<Case> cases;
  for (const char* key : {"slug", "name", "kind", "channel", "version_number", "filename", "url", "sha512", "size"}) {
    std::string e = entry();
    auto at = e.find(fmt::format("\"{}\":", key));
    auto end = e.find_first_of(",}", e.find(':', at) + 1);
    if (e[end] == ',') e.erase(at, end - at + 1);
    else e.erase(at - 1, end - at + 1);
    cases.push_back({catalogue(R"("26.1":[)" + e + "]"), fmt::format("missing field `{}`", key)});
  }
  // With several keys missing, the first in field order is named.
  cases.push_back({catalogue(R"("26.1":[{"kind":"optional","size":1}])"), "missing field `slug`"});
  cases.push_back({R"({"drops":{}})", "missing field `schema`"});
  cases.push_back({R"({"schema":2})", "missing field `drops`"});
  cases.push_back({catalogue("", R"(,"conflicts":[{"mods":["a"]}])"), "missing field `reason`"});
  cases.push_back({catalogue("", R"(,"conflicts":[{"reason":"r"}])"), "missing field `mods`"});
  cases.push_back({catalogue(R"("26.1":[)" + entry("a", R"("kind":"optional")") + "]"), "duplicate field `kind`"});
  std::string caps = entry();
  caps.replace(caps.find("\"optional\""), 10, "\"Required\"");
  cases.push_back({catalogue(R"("26.1":[)" + caps + "]"), "unknown variant `Required`, expected `required` or `optional`"});
  std::string neg = entry();
  neg.replace(neg.find("\"size\":10"), 9, "\"size\":-1");
  cases.push_back({catalogue(R"("26.1":[)" + neg + "]"), "invalid value: integer `-1`, expected u64"});
  std::string frac = entry();
  frac.replace(frac.find("\"size\":10"), 9, "\"size\":1.5");
  cases.push_back({catalogue(R"("26.1":[)" + frac + "]"), "invalid type: floating point `1.5`, expected u64"});
  cases.push_back({R"({"schema":-2,"drops":{}})", "invalid value: integer `-2`, expected u32"});
  cases.push_back({catalogue(R"("26.1":[)" + entry("a", R"("requires":null)") + "]"),
                   "invalid type: null, expected a sequence"});
  cases.push_back({catalogue(R"("26.1":[)" + entry("a", R"("default_on":1)") + "]"),
                   "invalid type: integer `1`, expected a boolean"});
  cases.push_back({R"({"schema":2,"schema":2,"drops":{}})", "duplicate field `schema`"});
  for (const auto& c : cases) {
    std::string msg = parse_error(c.text);
    EXPECT_EQ(msg.rfind(c.message_start, 0), 0u) << c.text << "\n got: " << msg;
  }
  // Only whitespace may follow the object; syntax errors carry their position.
  EXPECT_EQ(parse_error(catalogue("") + " \n\t"), "");
  EXPECT_NE(parse_error(catalogue("") + " x"), "");
  EXPECT_NE(parse_error("{\n\"schema\":2,\n\"drops\":{,}}").find("at line 3 column"), std::string::npos);
}

TEST(CatalogueReader, LenientWhereTheRulesAllow) {
  std::string text = fmt::format(
      R"({{"schema":3,"future":{{"x":[1,2]}},"drops":{{"26.1":[{}],"26.2":[],"26.1":[{},{}]}}}})",
      entry("old"), entry("a", R"("someday":{"k":1},"requires":["b"])"), entry("b"));
  auto c = drops::parse_catalogue_text(text);
  ASSERT_TRUE(c.ok()) << c.error().message;
  EXPECT_EQ(c->schema, 3u);
  ASSERT_EQ(c->drops.size(), 2u);
  ASSERT_EQ(c->drops.at("26.1").size(), 2u);  // the later list of a repeated drop
  EXPECT_EQ(c->drops.at("26.1")[0].slug, "a");
  EXPECT_EQ(c->drops.at("26.1")[0].requires_, std::vector<std::string>{"b"});
  EXPECT_TRUE(c->drops.at("26.2").empty());
  // The empty drop exists; lookups are exact.
  EXPECT_TRUE(drops::pins_for_version(*c, "26.2").ok());
  for (const char* other : {"26.2.0", "26.1 ", "26.10", "26", ""}) {
    auto r = drops::pins_for_version(*c, other);
    ASSERT_FALSE(r.ok()) << other;
    EXPECT_EQ(r.error().kind, lib::ErrorKind::state);
    EXPECT_EQ(r.error().message, fmt::format("No mod set pinned for {}", other));
  }
}

TEST(CatalogueReader, NotPinnedMarker) {
  std::string e = fmt::format(
      R"({{"slug":"x","name":"X","kind":"required","channel":"release","version_number":"1.0","filename":"{0}",)"
      R"("url":"{0}","sha512":"{0}","size":"{0}","icon":"{0}"}})",
      drops::kNotPinned);
  auto c = drops::parse_catalogue_text(catalogue(R"("26.1":[)" + e + "," + entry() + "]"));
  ASSERT_TRUE(c.ok()) << c.error().message;
  const auto& pins = c->drops.at("26.1");
  EXPECT_FALSE(drops::is_pinned(pins[0]));
  EXPECT_EQ(pins[0].size, 0u);
  EXPECT_FALSE(pins[0].icon);
  EXPECT_TRUE(drops::is_pinned(pins[1]));
  // A pinned entry whose size no source gives: null reads as the unknown size.
  std::string sizeless = entry();
  sizeless.replace(sizeless.find("\"size\":10"), 9, "\"size\":null");
  auto unsized = drops::parse_catalogue_text(catalogue(R"("26.1":[)" + sizeless + "]"));
  ASSERT_TRUE(unsized.ok()) << unsized.error().message;
  EXPECT_TRUE(drops::is_pinned(unsized->drops.at("26.1")[0]));
  EXPECT_EQ(unsized->drops.at("26.1")[0].size, drops::kUnknownSize);
  // The marker is no general escape from the types: other text in a size field fails.
  std::string bad = entry();
  bad.replace(bad.find("\"size\":10"), 9, "\"size\":\"10\"");
  EXPECT_NE(parse_error(catalogue(R"("26.1":[)" + bad + "]")), "");
}

TEST(CatalogueReader, ProcessCatalogueIsParsedOnce) {
  auto a = drops::parse_catalogue();
  ASSERT_TRUE(a.ok()) << a.error().message;
  std::vector<const drops::ModCatalogue*> seen(8);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&seen, i] { seen[i] = *drops::parse_catalogue(); });
  for (auto& t : threads) t.join();
  for (auto* p : seen) EXPECT_EQ(p, *a);
}

TEST(CatalogueWriters, KeysInFieldOrderAbsentAsNull) {
  drops::ModPin p;
  p.slug = "s";
  p.name = "N \"q\"";
  p.kind = drops::PinKind::required;
  p.channel = "release";
  p.version_number = "1";
  p.filename = "f.jar";
  p.url = "u";
  p.sha512 = "h";
  p.size = 18446744073709551615ull;
  p.icon = "i";
  EXPECT_EQ(util::json::dump_compact(drops::to_json(p)),
            R"({"slug":"s","name":"N \"q\"","kind":"required","default_on":false,"requires":[],"channel":"release",)"
            R"("version_number":"1","filename":"f.jar","url":"u","sha512":"h","size":18446744073709551615,"icon":"i",)"
            R"("blurb":null,"about":null,"page":null,"license":null,"author":null,"warning":null,"extra":false})");
  drops::ConflictRule r{{"a", "b"}, "why", std::nullopt};
  EXPECT_EQ(util::json::dump_compact(drops::to_json(r)), R"({"mods":["a","b"],"reason":"why","prefer":null})");
  // What the writer gives, the reader takes back unchanged.
  auto doc = util::json::Document::parse(util::json::dump_compact(drops::to_json(p)));
  ASSERT_TRUE(doc.ok());
  drops::ModPin back;
  ASSERT_TRUE(drops::read(doc->root(), back).ok());
  EXPECT_EQ(back, p);
  // An unknown size is written as null (the mod list shows no size) and read back as unknown.
  p.size = drops::kUnknownSize;
  util::json::Json unsized = drops::to_json(p);
  EXPECT_TRUE(unsized["size"].is_null());
  auto again = util::json::Document::parse(util::json::dump_compact(unsized));
  ASSERT_TRUE(again.ok());
  ASSERT_TRUE(drops::read(again->root(), back).ok());
  EXPECT_EQ(back, p);
}
