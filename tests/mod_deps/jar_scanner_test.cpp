// The jar scanner on jars generated here with libzip.
#include <gtest/gtest.h>

#include <zip.h>

#include "fixtures/mods/mod_jars.hpp"
#include "mod_deps/jar_scanner.hpp"
#include "mod_deps/json_clean.hpp"

namespace fs = std::filesystem;
using fixtures::fabric_mod_json;
using fixtures::make_zip;
using fixtures::Method;
using fixtures::mod_jar;
using util::json::Json;

namespace {

// Builds jars in memory, writes them to disk and checks what the scanner takes from their
// fabric.mod.json: provided ids, dependencies, and the ids of jars nested inside. A test composes
// the bytes with the zip helpers and hands them to scan, which writes the file and returns a
// record or nothing; the ids are then compared in order. The folder carries the process id and the
// test name and is cleared before and after, so tests running side by side do not share files. A
// separate table covers the text clean-up that makes lenient metadata parseable. Later tests press
// on the limits for size, depth and total work.
class JarScanner : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ostrel-jar-scan-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes a jar and scans it.
  std::optional<mod_deps::FabricModJson> scan(const std::string& bytes, const std::string& name = "mod.jar") {
    fixtures::write_bytes(dir_ / name, bytes);
    return mod_deps::scan_mod_jar(dir_ / name);
  }
  static std::string jar_with_metadata(const std::string& text, Method m = Method::deflate) {
    return make_zip({{"fabric.mod.json", text, m}});
  }
  // Keeps the scanner's order and repeats, so comparing the result also checks the order of
  // reading and that nothing is listed twice.
  static std::vector<std::string> ids(const mod_deps::FabricModJson& r) {
    std::vector<std::string> out;
    for (const auto& p : r.provides) out.push_back(p.id);
    return out;
  }
  static std::string nested_list(std::initializer_list<const char*> files) {
    Json jars = Json::array();
    for (const char* f : files) jars.push_back(Json::object({{"file", f}}));
    return jars.dump();
  }

  fs::path dir_;
};

}  // namespace

TEST(JsonClean, Table) {
  // Inside strings, commas and comment marks are left alone, as the address with "//" shows. A raw
  // tab, line feed or carriage return becomes its escape, and another control character is
  // dropped. A character after a backslash is passed through, so an escaped quote does not end the
  // string. A byte that is not UTF-8 becomes U+FFFD.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"\xEF\xBB\xBF\xEF\xBB\xBF{}", "{}"},
      {"{\"a\":1,}", "{\"a\":1}"},
      {"[1,2 ,\n ]", "[1,2 \n ]"},
      {"[1,\u00a0]", "[1\u00a0]"},
      {"[1,", "[1,"},
      {"[1,  ", "[1,  "},
      {"{\"a\":\"x,}\"}", "{\"a\":\"x,}\"}"},
      {"{\"u\":\"https://x//y\"} // note", "{\"u\":\"https://x//y\"} "},
      {"1 // to the end\n2", "1 \n2"},
      {"1 /* a */ 2", "1  2"},
      {"1 /*/ 2", "1 "},
      {"1 /**/2", "1 2"},
      {"1 / 2", "1 / 2"},
      {"1 //", "1 "},
      {"\"a\tb\nc\rd\"", "\"a\\tb\\nc\\rd\""},
      {"\"a\x01" "b\"", "\"ab\""},
      {"\"q\\\"/*x*/\"", "\"q\\\"/*x*/\""},
      {"\"\\\t\"", "\"\\\t\""},
      {"\xFF{}", "\xEF\xBF\xBD{}"},
  };
  for (const auto& c : cases) EXPECT_EQ(mod_deps::clean_json_text(c.in), c.out) << c.in;
}

TEST_F(JarScanner, LenientMetadataReadsLikeStrict) {
  const std::string lenient =
      "\xEF\xBB\xBF\xEF\xBB\xBF{\n"
      "  // the mod's id\n"
      "  \"id\": \"lenient\", /* block\n comment */\n"
      "  \"name\": \"Two\tLines\nHere\",\n"
      "  \"version\": \"1.2.0\",\n"
      "  \"contact\": {\"homepage\": \"https://example.org//path\"},\n"
      "  \"provides\": [\"alias\",],\n"
      "  \"depends\": {\"fabric-api\": \"*\",},\n"
      "}\n";
  // In this raw literal \t and \n are JSON escapes, whereas the lenient text holds a real tab and
  // line break inside the string. Both must parse to the same name.
  const std::string strict = R"({"id":"lenient","name":"Two\tLines\nHere","version":"1.2.0",)"
                             R"("contact":{"homepage":"https://example.org//path"},"provides":["alias"],)"
                             R"("depends":{"fabric-api":"*"}})";
  // The two jars have different file names, so the records are compared field by field and not as
  // wholes.
  auto a = scan(jar_with_metadata(lenient), "a.jar");
  auto b = scan(jar_with_metadata(strict), "b.jar");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->name, "Two\tLines\nHere");
  EXPECT_EQ(a->name, b->name);
  EXPECT_EQ(a->provides, b->provides);
  EXPECT_EQ(a->depends, b->depends);
  EXPECT_EQ(ids(*a), (std::vector<std::string>{"alias", "lenient"}));
}

TEST_F(JarScanner, RecordFields) {
  // The provides list holds a number and a null among its strings; those are passed over without
  // losing the entries around them.
  auto r = scan(mod_jar(fabric_mod_json(
      "lib", "2.1", "Library",
      Json::object({{"provides", Json::array({"a", 5, "b", nullptr})},
                    {"depends", Json::object({{"b", ">=1"}, {"a", Json::array({"1.x", ">=2"})}, {"c", 5}})},
                    {"custom", Json::object({{"minimap_version", "24.1.0"}})}}))));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->file, "mod.jar");
  EXPECT_EQ(r->id, "lib");
  // A jar's own id comes after the aliases it provides, and the aliases take the jar's version.
  EXPECT_EQ(ids(*r), (std::vector<std::string>{"a", "b", "lib"}));
  for (const auto& p : r->provides) {
    EXPECT_EQ(p.version, "2.1");
    EXPECT_EQ(p.parsed, mod_deps::parse_version("2.1"));
  }
  // Three entries come from depends, given as b, a, c and returned as a, b, c. The fourth is
  // derived from custom.minimap_version. Requirements are kept as raw JSON, so even the number 5
  // survives to be judged later.
  ASSERT_EQ(r->depends.size(), 4u);
  EXPECT_EQ(r->depends[0].ids, std::vector<std::string>{"a"});
  EXPECT_EQ(r->depends[0].requirement, Json::array({"1.x", ">=2"}));
  EXPECT_EQ(r->depends[1].ids, std::vector<std::string>{"b"});
  EXPECT_EQ(r->depends[2].requirement, Json(5));
  EXPECT_FALSE(r->depends[2].newest_only);
  // One dependency can carry several ids; this one names both minimap mods and is the one marked
  // newest_only.
  EXPECT_EQ(r->depends[3].ids, (std::vector<std::string>{"xaerominimap", "xaerobetterpvp"}));
  EXPECT_EQ(r->depends[3].requirement, Json("24.1.0"));
  EXPECT_TRUE(r->depends[3].newest_only);

  // Fields of the wrong type are ignored without losing the record, except that a single string in
  // provides is read as a list of one. A minimap_version that is a number, or text such as "soon",
  // adds no dependency.
  struct Case {
    const char* metadata;
    std::vector<std::string> ids;
    std::size_t depends;
  } cases[] = {
      {R"({"id":"x","provides":"one"})", {"one", "x"}, 0},
      {R"({"id":"x","provides":{"a":1},"depends":[1],"jars":"no","custom":{"minimap_version":"soon"}})", {"x"}, 0},
      {R"({"id":"x","custom":{"minimap_version":24}})", {"x"}, 0},
      {R"({"id":"x","custom":"minimap_version"})", {"x"}, 0},
  };
  for (const auto& c : cases) {
    auto got = scan(jar_with_metadata(c.metadata));
    ASSERT_TRUE(got) << c.metadata;
    EXPECT_EQ(ids(*got), c.ids) << c.metadata;
    EXPECT_EQ(got->depends.size(), c.depends) << c.metadata;
    // Without a name the id stands in; without a version the text is empty and there is no parsed
    // value.
    EXPECT_EQ(got->name, "x");
    EXPECT_EQ(got->provides.back().version, "");
    EXPECT_FALSE(got->provides.back().parsed);
  }
}

TEST_F(JarScanner, NoRecord) {
  // The nested jar is sound and would give an id by itself, but a jar without an id of its own
  // yields no record at all.
  std::string no_id_with_nested = mod_jar(
      R"({"version":"1.0","jars":[{"file":"META-INF/jars/n.jar"}]})",
      {{"n.jar", mod_jar(fabric_mod_json("nested", "1.0", "N"))}});
  std::string unknown_method = jar_with_metadata(R"({"id":"x"})", Method::bzip2);
  std::string encrypted = make_zip({{"fabric.mod.json", R"({"id":"x"})", Method::store, "secret"}});
  // Stored, not deflated, so that the marker text lies in the archive as plain bytes for the
  // damage step to find.
  std::string damaged = jar_with_metadata(R"({"id":"damaged-entry-content-here"})", Method::store);
  fixtures::damage_entry_data(damaged, "damaged-entry-content-here");
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"not a zip", "just text, no archive"},
      {"no metadata", make_zip({{"other.json", R"({"id":"x"})"}})},
      {"metadata in a folder", make_zip({{"sub/fabric.mod.json", R"({"id":"x"})"}})},
      {"metadata name in capitals", make_zip({{"Fabric.mod.json", R"({"id":"x"})"}})},
      {"not JSON after cleaning", jar_with_metadata("{'id': 'x'}")},
      {"text after the value", jar_with_metadata(R"({"id":"x"} {})")},
      {"id not a string", jar_with_metadata(R"({"id":5})")},
      {"not an object", jar_with_metadata(R"(["id"])")},
      {"no id, nested ids dropped too", no_id_with_nested},
      {"encrypted metadata", encrypted},
      {"damaged metadata (CRC)", damaged},
  };
  // The fixture has to write a bzip2 entry, so libzip is asked about compressing, hence the 1.
  if (!zip_compression_method_supported(ZIP_CM_BZIP2, 1)) GTEST_SKIP() << "libzip without bzip2";
  for (const auto& c : cases) EXPECT_FALSE(scan(c.bytes)) << c.what;
  EXPECT_FALSE(scan(unknown_method)) << "bzip2 metadata";
  EXPECT_FALSE(mod_deps::scan_mod_jar(dir_ / "missing.jar"));
}

TEST_F(JarScanner, MetadataSizeLimit) {
  // Gives valid JSON of exactly total bytes. The head is 35 bytes and the tail 2, so a total of
  // 1,000 gets 963 letters of padding. A total below 37 would wrap round in the unsigned
  // subtraction.
  auto padded = [](std::size_t total) {
    std::string head = R"({"id":"big","version":"1.0","pad":")";
    std::string tail = "\"}";
    return head + std::string(total - head.size() - tail.size(), 'p') + tail;
  };
  const std::size_t cap = mod_deps::kMetadataCap;
  // The cap is inclusive, and one byte more loses the record. Both storage methods are tried
  // because the limit is on the unpacked size.
  EXPECT_TRUE(scan(jar_with_metadata(padded(cap)), "at.jar"));
  EXPECT_FALSE(scan(jar_with_metadata(padded(cap + 1)), "over.jar"));
  EXPECT_TRUE(scan(jar_with_metadata(padded(cap), Method::store), "at-stored.jar"));
  EXPECT_FALSE(scan(jar_with_metadata(padded(cap + 1), Method::store), "over-stored.jar"));
  // A declared size that lies is caught while reading: never more than one byte past the cap.
  std::string liar = jar_with_metadata(padded(cap + 100));
  // Applied to the finished archive, since make_zip writes the true size. A check of the declared
  // size alone would not see the excess.
  fixtures::patch_declared_size(liar, "fabric.mod.json", 1000);
  EXPECT_FALSE(scan(liar, "liar.jar"));
}

TEST_F(JarScanner, NestedJarSizeLimit) {
  // A nested jar of exactly the cap: its own metadata plus a stored padding entry sized to fit.
  auto nested_of_size = [](std::size_t total) {
    std::string meta = fabric_mod_json("inner", "3.0", "Inner");
    // Measures the archive with empty padding. Stored data adds one byte per byte, so an overhead
    // of 400 and a total of 1,000 would need 600 bytes of padding. Deflating either entry would
    // break that sum.
    std::size_t overhead = make_zip({{"fabric.mod.json", meta, Method::store}, {"pad.bin", "", Method::store}}).size();
    std::string jar = make_zip({{"fabric.mod.json", meta, Method::store},
                                {"pad.bin", std::string(total - overhead, '\0'), Method::store}});
    EXPECT_EQ(jar.size(), total);
    return jar;
  };
  const std::string meta = fabric_mod_json("outer", "1.0", "Outer",
                                           Json::object({{"jars", Json::array({Json::object({{"file", "META-INF/jars/in.jar"}})})}}));
  auto outer = [&](std::string nested) {
    return make_zip({{"fabric.mod.json", meta}, {"META-INF/jars/in.jar", std::move(nested), Method::deflate}});
  };
  auto at = scan(outer(nested_of_size(mod_deps::kNestedJarCap)), "at.jar");
  ASSERT_TRUE(at);
  EXPECT_EQ(ids(*at), (std::vector<std::string>{"outer", "inner"}));
  // A nested jar over the cap costs its own ids and nothing else: the outer record is still
  // returned.
  auto over = scan(outer(nested_of_size(mod_deps::kNestedJarCap + 1)), "over.jar");
  ASSERT_TRUE(over);
  EXPECT_EQ(ids(*over), (std::vector<std::string>{"outer"}));
}

TEST_F(JarScanner, NestingDepthAndOrder) {
  // Uses the id as the name too, and leaves the jars key out when there is nothing to list.
  auto meta = [](const char* id, const char* version, std::initializer_list<const char*> files) {
    Json extra = Json::object();
    if (files.size()) {
      Json jars = Json::array();
      for (const char* f : files) jars.push_back(Json::object({{"file", std::string("META-INF/jars/") + f}}));
      extra["jars"] = jars;
    }
    return fabric_mod_json(id, version, id, extra);
  };
  // Built from the innermost outwards, because each jar has to contain the finished bytes of the
  // next.
  std::string level3 = mod_jar(meta("level3", "3.0", {}));
  std::string level2 = mod_jar(meta("level2", "2.0", {"l3.jar"}), {{"l3.jar", level3}});
  std::string level1 = mod_jar(meta("level1", "1.0", {"l2.jar"}), {{"l2.jar", level2}});
  // A level-1 jar without metadata hides what it carries.
  std::string hollow = make_zip({{"META-INF/jars/l2.jar", level2, Method::store}});
  std::string damaged = mod_jar(meta("broken", "1.0", {}));
  std::string versionless = mod_jar(R"({"id":"noversion"})");
  // Among the good entries are a file that is not in the jar, one that is not a zip, a bare
  // number, an object without a file key and a repeat. The scan has to step over them and still
  // reach nov.jar at the end.
  std::string top = mod_jar(
      R"({"id":"top","jars":[{"file":"META-INF/jars/l1.jar"},{"file":"META-INF/jars/hollow.jar"},)"
      R"({"file":"META-INF/jars/missing.jar"},{"file":"META-INF/jars/junk.jar"},5,{"path":"x"},)"
      R"({"file":"META-INF/jars/l1.jar"},{"file":"META-INF/jars/nov.jar"}]})",
      {{"l1.jar", level1}, {"hollow.jar", hollow}, {"junk.jar", "not a zip"}, {"nov.jar", versionless}});
  auto r = scan(top);
  ASSERT_TRUE(r);
  // l1.jar is named twice and read once.
  EXPECT_EQ(ids(*r), (std::vector<std::string>{"top", "level1", "level2", "noversion"}));
  // Entries that were skipped, and the depth limit, do not count as a refusal.
  EXPECT_FALSE(r->nested_refusal);
  // The top jar has no version; nested records keep their own.
  EXPECT_EQ(r->provides[0].version, "");
  EXPECT_EQ(r->provides[1].version, "1.0");
  EXPECT_EQ(r->provides[2].version, "2.0");
}

// Small jars whose nested jars would multiply the work: each is read at most once and the
// scan stops at the budget with a sentence saying so.
TEST_F(JarScanner, NestedJarBombsStopAtTheBudget) {
  auto named = [](const char* file, int times) {
    Json jars = Json::array();
    for (int i = 0; i < times; ++i) jars.push_back(Json::object({{"file", file}}));
    return jars;
  };
  // The fixtures are tens of MiB each: entries are moved into place, never copied twice.
  auto with_pad = [](const std::string& meta, std::size_t pad, std::vector<fixtures::ZipEntry> more = {}) {
    more.insert(more.begin(), {"fabric.mod.json", meta, Method::store});
    more.push_back({"pad.bin", std::string(pad, '\0'), Method::store});  // the jar itself is that large
    return make_zip(more);
  };
  auto top_with = [](const Json& jars, std::vector<fixtures::ZipEntry> nested) {
    nested.insert(nested.begin(), {"fabric.mod.json", fabric_mod_json("top", "1.0", "Top", Json::object({{"jars", jars}})),
                                   Method::store});
    return make_zip(nested);
  };
  // Fills the vector with push_back because a braced list would copy its elements, and these
  // strings are tens of MiB long.
  auto one = [](std::string name, std::string bytes, Method m) {
    std::vector<fixtures::ZipEntry> v;
    v.push_back({std::move(name), std::move(bytes), m});
    return v;
  };
  std::string big = with_pad(fabric_mod_json("big", "1.0", "Big"), 60u << 20);
  // Two levels: a level-1 jar named 1,000 times that names the 60 MiB jar 1,000 times.
  std::string middle = with_pad(fabric_mod_json("middle", "1.0", "Middle", Json::object({{"jars", named("big.jar", 1000)}})),
                                1u << 20, one("big.jar", big, Method::store));
  std::string two_levels = top_with(named("mid.jar", 1000), one("mid.jar", std::move(middle), Method::deflate));
  // One 60 MiB nested jar named 1,000 times.
  std::string one_named_often = top_with(named("big.jar", 1000), one("big.jar", std::move(big), Method::deflate));
  // Distinct nested jars of 8 MiB each, one more than the budget holds. (Each jar is stored
  // whole inside and deflates to almost nothing in the top jar.)
  constexpr std::size_t kEightMiB = 8u << 20;
  std::vector<fixtures::ZipEntry> entries;
  Json many_list = Json::array();
  // The <= makes the one jar too many: with the 128 MiB that the refusal names, 128 / 8 = 16, so
  // the loop builds 17 jars, n0 to n16.
  for (std::size_t i = 0; i <= mod_deps::kNestedBytesBudget / kEightMiB; ++i) {
    std::string name = "n" + std::to_string(i) + ".jar";
    many_list.push_back(Json::object({{"file", name}}));
    entries.push_back({name, with_pad(fabric_mod_json("n" + std::to_string(i), "1.0", "N"), kEightMiB), Method::deflate});
  }
  std::string many = top_with(many_list, std::move(entries));
  // Nested jars past the one-jar cap that declare 1,000 bytes: each is refused only once the cap is
  // passed while inflating, and that work counts against the budget too.
  std::vector<fixtures::ZipEntry> liar_entries;
  Json liar_list = Json::array();
  for (int i = 0; i < 3; ++i) {
    std::string name = "l" + std::to_string(i) + ".jar";
    liar_list.push_back(Json::object({{"file", name}}));
    // The padding alone equals the one-jar cap, so the metadata and zip headers push the jar over
    // it.
    liar_entries.push_back({name, with_pad(fabric_mod_json(name, "1.0", "L"), mod_deps::kNestedJarCap), Method::deflate});
  }
  std::string liars = top_with(liar_list, std::move(liar_entries));
  // Has to come after the top jar is built, because the sizes being changed are those in its own
  // directory of entries.
  for (int i = 0; i < 3; ++i) fixtures::patch_declared_size(liars, "l" + std::to_string(i) + ".jar", 1000);

  struct Case {
    const char* name;
    // A reference, so that the table does not copy the large jars.
    const std::string& jar;
    // Counts the top jar's own id as well: top and big make 2, and with middle 3. The liars leave
    // 1, as none of them is accepted.
    std::size_t ids_at_most;
  } cases[] = {
      {"one-named-often.jar", one_named_often, 2},
      {"two-levels.jar", two_levels, 3},
      {"many.jar", many, 1 + (mod_deps::kNestedBytesBudget / (8u << 20))},
      {"liars.jar", liars, 1},
  };
  for (const auto& c : cases) {
    mod_deps::JarReadStats stats;
    fixtures::write_bytes(dir_ / c.name, c.jar);
    auto r = mod_deps::scan_mod_jar(dir_ / c.name, &stats);
    ASSERT_TRUE(r) << c.name;
    EXPECT_EQ(r->id, "top");
    // Guards against a scanner that gives up at once. The liars are exempt, since nothing nested
    // in them can be read.
    if (c.ids_at_most > 1) EXPECT_GE(ids(*r).size(), 2u) << c.name;  // what fits in the budget is still read
    EXPECT_LE(ids(*r).size(), c.ids_at_most) << c.name;
    ASSERT_TRUE(r->nested_refusal) << c.name;
    // The sentence has to name the scanned file and state both limits, so a change to either limit
    // also changes the text expected here.
    EXPECT_NE(r->nested_refusal->find(c.name), std::string::npos) << *r->nested_refusal;
    EXPECT_NE(r->nested_refusal->find("at most 256 nested jars and 128 MiB"), std::string::npos);
  }
}

TEST_F(JarScanner, DamagedNestedJarOnlyLosesItself) {
  std::string inner_meta = R"({"id":"inner-with-a-long-enough-marker-text"})";
  std::string inner = make_zip({{"fabric.mod.json", inner_meta, Method::store}});
  std::string good = mod_jar(fabric_mod_json("good", "1.0", "Good"));
  std::string top = make_zip({{"fabric.mod.json",
                               R"({"id":"top","jars":[{"file":"a.jar"},{"file":"b.jar"}]})", Method::store},
                              {"a.jar", inner, Method::store},
                              {"b.jar", good, Method::store}});
  // Both layers are stored, so the marker can be found in the outer bytes. The damage lands inside
  // a.jar, and b.jar, listed after it, must still be read.
  fixtures::damage_entry_data(top, "inner-with-a-long-enough-marker-text");
  auto r = scan(top);
  ASSERT_TRUE(r);
  EXPECT_EQ(ids(*r), (std::vector<std::string>{"top", "good"}));
}

TEST_F(JarScanner, FileNameAsUtf8) {
  // The lone byte E9 is not valid UTF-8. The file is still opened by its raw name, while the
  // record carries U+FFFD, the bytes EF BF BD, in its place.
  auto r = scan(jar_with_metadata(R"({"id":"x"})"), "caf\xE9.jar");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->file, "caf\xEF\xBF\xBD.jar");
}

TEST_F(JarScanner, GeneratedCatalogueJars) {
  auto c = fixtures::generate_test_catalogue(dir_ / "generated");
  ASSERT_FALSE(c.mods.empty());
  for (const auto& m : c.mods) {
    auto r = mod_deps::scan_mod_jar(m.path);
    ASSERT_TRUE(r) << m.path;
    EXPECT_EQ(r->id, m.slug);
    if (m.slug == "fabric-api") {
      // Shows the reading order on a fuller jar: the alias, then the jar's own id, then the ids
      // from its nested jars.
      EXPECT_EQ(ids(*r), (std::vector<std::string>{"fabric", "fabric-api", "fabric-api-base", "fabric-lifecycle-events-v1"}));
    }
  }
  // The same code gives the same bytes.
  auto again = fixtures::generate_test_catalogue(dir_ / "again");
  EXPECT_EQ(again.text, c.text);
}
