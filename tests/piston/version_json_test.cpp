/*
 * Tests how a version description is read into a record, which error a bad one gives, and the
 * check of the names it contains. A base document holds the required fields, and each case derives
 * its own text from it through compose. One test walks the table: a case with an empty error must
 * parse and may then inspect the record, the others must fail with the stated message. The second
 * test parses one good document and spoils copies of the record, because check_version_names works
 * on the record and not on the text.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "piston/version_json.hpp"

using namespace piston;

namespace {

// A document is its top-level fields as raw JSON, in order; cases replace, drop or add fields.
using Fields = std::vector<std::pair<std::string, std::string>>;

// Holds what the reader insists on; `type`, `logging` and the server download are left out, so
// cases add them when needed. `id` has to stay first, since some cases insert text in front of it
// to build a duplicate.
const Fields kBase = {
    {"id", R"("26.1")"},
    {"mainClass", R"("net.minecraft.client.main.Main")"},
    {"arguments", R"({"game":["--username","${auth_player_name}"],"jvm":["-cp","${classpath}"]})"},
    {"assetIndex", R"({"id":"29","sha1":"a1b2","url":"https://meta.example/29.json","size":42})"},
    {"assets", R"("29")"},
    {"downloads", R"({"client":{"sha1":"c0ffee","size":1234,"url":"https://meta.example/client.jar"}})"},
    {"libraries", R"([])"},
    {"javaVersion", R"({"component":"java-runtime-delta","majorVersion":21})"},
};

struct Edit {
  std::string key;
  std::optional<std::string> value;  // nothing: drop the field
};

// Applies the edits in order to a copy of the base. A known key is replaced in place or dropped,
// an unknown one is appended at the end, and dropping a key that is not there changes nothing.
std::string compose(const std::vector<Edit>& edits, const std::string& tail = "") {
  Fields fields = kBase;
  for (const Edit& e : edits) {
    bool found = false;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      if (it->first != e.key) continue;
      found = true;
      if (e.value) it->second = *e.value;
      else fields.erase(it);
      // Needed for more than speed: after the erase the iterator is invalid and must not be
      // advanced.
      break;
    }
    if (!found && e.value) fields.emplace_back(e.key, *e.value);
  }
  std::string out = "{";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ",";
    // Values go in raw, so one edit can carry further fields or broken JSON. The `id` value
    // `"26.1","mainClass":"x","id":7` yields a second `id`, and the case expects the duplicate to
    // be reported, not the wrong type of the 7.
    out += "\"" + fields[i].first + "\":" + fields[i].second;
  }
  // Some cases edit the result by position: offset 1 is just behind the opening brace, and size()
  // - 1 is just before the closing one as long as the tail is empty.
  return out + "}" + tail;
}

// A library entry inside the libraries list.
std::string libs(const std::string& one) { return "[" + one + "]"; }
// A game argument list holding one entry.
std::string game_arg(const std::string& entry) { return R"({"game":[)" + entry + "]}"; }

// An error starting with `syntax error` is compared as a prefix, any other in full. `check` is
// used only for documents that read, and it defaults to an empty function so that cases can leave
// it out.
struct Case {
  const char* name;
  std::string document;
  std::string error;  // empty: the document reads
  std::function<void(const VersionJson&)> check = {};
};

// One message stands for whatever is wrong inside an argument. A rule without `action` is reported
// as a missing field in a library, but as this text in an argument, because the inner reason is
// lost when no variant fits.
const std::string kArg = "data did not match any variant of untagged enum Argument";

// Null counts as absent for fields held as optionals, such as `logging`, its `client`, a library's
// `rules` or a rule's `os`. `type` and `totalSize` may be left out too, but they fall back to a
// default, and null for them is an error. Unknown keys are skipped at every level and may even
// repeat, though their values must still be valid JSON. A known key given twice is an error, while
// a repeated feature name keeps its later value.
std::vector<Case> cases() {
  // The number cases separate wrong type from wrong value. 4294967296 is one past a u32 but still
  // an integer, so it fails on its value. 18446744073709551615 is the largest u64; one more fits
  // no integer, is read as floating point and fails on its type. 21.0 and 2e1 are floating point
  // by their spelling and are refused although they are whole numbers.
  return {
      {"required keys only", compose({{"assetIndex", R"({"id":"29","sha1":"a","url":"u"})"}}), "",
       [](const VersionJson& v) {
         EXPECT_EQ(v.id, "26.1");
         EXPECT_EQ(v.main_class, "net.minecraft.client.main.Main");
         // A missing `type` is no error and reads as empty text.
         EXPECT_EQ(v.type, "");
         EXPECT_FALSE(v.logging.has_value());
         // Left out of this document, so the default of 0 shows.
         EXPECT_EQ(v.asset_index.total_size, 0u);
         EXPECT_FALSE(v.downloads.server.has_value());
         EXPECT_EQ(v.downloads.client.size, 1234u);
         EXPECT_EQ(v.java_version.component, "java-runtime-delta");
         EXPECT_EQ(v.java_version.major_version, 21u);
         // Stops this check before the index below could run past the end. Inside a lambda, ASSERT
         // leaves only the lambda, so the remaining cases still run.
         ASSERT_EQ(v.arguments.game.size(), 2u);
         // Plain text is stored as the string alternative, with its placeholder not yet filled in;
         // std::get throws if the entry was read as a conditional one.
         EXPECT_EQ(std::get<std::string>(v.arguments.game[1]), "${auth_player_name}");
         EXPECT_FALSE(v.arguments.default_user_jvm.has_value());
       }},
      {"all keys", compose({{"type", R"("release")"},
                            {"downloads", R"({"client":{"sha1":"c","size":1,"url":"u"},"server":{"sha1":"s","size":2,"url":"v","path":null}})"},
                            {"logging", R"({"client":{"argument":"-Dlog4j.configurationFile=${path}","file":{"id":"client-1.12.xml","sha1":"f","size":888,"url":"https://x/l.xml"},"type":"log4j2-xml"}})"}}),
       "",
       [](const VersionJson& v) {
         EXPECT_EQ(v.type, "release");
         ASSERT_TRUE(v.downloads.server.has_value());
         EXPECT_EQ(v.downloads.server->size, 2u);
         // The document gives `"path":null` here, which reads the same as no path.
         EXPECT_FALSE(v.downloads.server->path.has_value());
         // Both levels are optional, so both are tested before the arrows below reach through
         // them.
         ASSERT_TRUE(v.logging && v.logging->client);
         EXPECT_EQ(v.logging->client->file.id, "client-1.12.xml");
         EXPECT_EQ(v.logging->client->file.size, 888u);
       }},
      {"no javaVersion", compose({{"javaVersion", std::nullopt}}), "missing field `javaVersion`"},
      {"null javaVersion", compose({{"javaVersion", "null"}}), "invalid type: null, expected struct JavaVersionRef"},
      {"first missing key in table order", compose({{"mainClass", std::nullopt}, {"javaVersion", std::nullopt}}),
       "missing field `mainClass`"},
      {"missing libraries", compose({{"libraries", std::nullopt}}), "missing field `libraries`"},
      {"null logging", compose({{"logging", "null"}}), "", [](const VersionJson& v) { EXPECT_FALSE(v.logging); }},
      {"empty logging", compose({{"logging", "{}"}}), "",
       [](const VersionJson& v) { EXPECT_TRUE(v.logging && !v.logging->client); }},
      {"null logging client", compose({{"logging", R"({"client":null})"}}), "",
       [](const VersionJson& v) { EXPECT_TRUE(v.logging && !v.logging->client); }},
      {"logging client without file", compose({{"logging", R"({"client":{"argument":"a","type":"t"}})"}}),
       "missing field `file`"},
      {"logging client null file", compose({{"logging", R"({"client":{"argument":"a","file":null}})"}}),
       "invalid type: null, expected struct LoggingFile"},
      {"null type", compose({{"type", "null"}}), "invalid type: null, expected a string"},
      {"null totalSize", compose({{"assetIndex", R"({"id":"29","sha1":"a","url":"u","totalSize":null})"}}),
       "invalid type: null, expected u64"},
      {"largest totalSize", compose({{"assetIndex", R"({"id":"29","sha1":"a","url":"u","totalSize":18446744073709551615})"}}),
       "", [](const VersionJson& v) { EXPECT_EQ(v.asset_index.total_size, 18446744073709551615ull); }},
      {"totalSize past 64 bits", compose({{"assetIndex", R"({"id":"29","sha1":"a","url":"u","totalSize":18446744073709551616})"}}),
       "invalid type: floating point `1.8446744073709552e+19`, expected u64"},
      {"negative totalSize", compose({{"assetIndex", R"({"id":"29","sha1":"a","url":"u","totalSize":-1})"}}),
       "invalid value: integer `-1`, expected u64"},
      {"majorVersion 21.0", compose({{"javaVersion", R"({"component":"c","majorVersion":21.0})"}}),
       "invalid type: floating point `21.0`, expected u32"},
      {"majorVersion as text", compose({{"javaVersion", R"({"component":"c","majorVersion":"21"})"}}),
       "invalid type: string \"21\", expected u32"},
      {"majorVersion -1", compose({{"javaVersion", R"({"component":"c","majorVersion":-1})"}}),
       "invalid value: integer `-1`, expected u32"},
      {"majorVersion 2^32", compose({{"javaVersion", R"({"component":"c","majorVersion":4294967296})"}}),
       "invalid value: integer `4294967296`, expected u32"},
      {"majorVersion with exponent", compose({{"javaVersion", R"({"component":"c","majorVersion":2e1})"}}),
       "invalid type: floating point `20.0`, expected u32"},
      {"id twice, same value", compose({}).insert(1, R"("id":"26.1",)"),
       "duplicate field `id`"},
      {"id twice, second of another type", compose({{"id", R"("26.1","mainClass":"x","id":7)"}, {"mainClass", std::nullopt}}),
       "duplicate field `id`"},
      {"key differing only in case", compose({{"mainClass", std::nullopt}, {"MainClass", R"("x")"}}),
       "missing field `mainClass`"},
      {"unknown keys at every level",
       compose({{"extra", R"({"deep":[1,2.5,{"x":null}],"t":true})"},
                {"assetIndex", R"({"id":"29","sha1":"a","url":"u","more":[]})"},
                {"javaVersion", R"({"component":"c","majorVersion":21,"x":{}})"},
                {"libraries", libs(R"({"name":"a:b:1","extra":"x","downloads":{"classifiers":{"k":1},"artifact":{"sha1":"s","size":1,"url":"u","z":0}}})")}}),
       "", [](const VersionJson& v) { EXPECT_EQ(v.libraries.at(0).downloads->artifact->sha1, "s"); }},
      {"unknown key repeated", compose({{"extra", "1"}}).insert(1, R"("extra":2,)"), ""},
      {"unknown key with malformed value", compose({{"extra", "[1,}"}}), "syntax error"},
      {"trailing text", compose({}, " x"), "syntax error"},
      {"trailing white space", compose({}, " \n\r\n\t "), ""},
      {"empty input", "", "syntax error while parsing value - unexpected end of input"},
      {"white space only", " \n ", "syntax error while parsing value - unexpected end of input"},
      {"trailing comma", compose({}).insert(compose({}).size() - 1, ","), "syntax error"},
      {"not an object", "[]", "invalid type: sequence, expected struct VersionJson"},
      // libraries
      {"null libraries", compose({{"libraries", "null"}}), "invalid type: null, expected a sequence"},
      {"library without name", compose({{"libraries", libs(R"({"url":"https://maven.example/"})")}}),
       "missing field `name`"},
      {"library nulls", compose({{"libraries", libs(R"({"name":"a:b:1","rules":null,"url":null,"downloads":null})")}}), "",
       [](const VersionJson& v) {
         // at() throws on an empty list, which the test framework reports as a failure, where
         // plain indexing would be undefined.
         const Library& l = v.libraries.at(0);
         // Each of the three was null in the document; one that held a value would make the whole
         // condition true.
         EXPECT_FALSE(l.rules || l.url || l.downloads);
       }},
      {"library bad element", compose({{"libraries", R"([{"name":"a:b:1"},3])"}}),
       "invalid type: integer `3`, expected struct Library"},
      {"library rules not a list", compose({{"libraries", libs(R"({"name":"a:b:1","rules":{}})")}}),
       "invalid type: map, expected a sequence"},
      {"downloads without artifact", compose({{"libraries", libs(R"({"name":"a:b:1","downloads":{}})")}}), "",
       [](const VersionJson& v) { EXPECT_TRUE(v.libraries.at(0).downloads && !v.libraries[0].downloads->artifact); }},
      {"artifact twice", compose({{"libraries", libs(R"({"name":"a:b:1","downloads":{"artifact":null,"artifact":null}})")}}),
       "duplicate field `artifact`"},
      {"artifact without size", compose({{"libraries", libs(R"({"name":"a:b:1","downloads":{"artifact":{"sha1":"s","url":"u"}}})")}}),
       "missing field `size`"},
      {"artifact negative size", compose({{"libraries", libs(R"({"name":"a:b:1","downloads":{"artifact":{"sha1":"s","size":-5,"url":"u"}}})")}}),
       "invalid value: integer `-5`, expected u64"},
      {"artifact fractional size", compose({{"libraries", libs(R"({"name":"a:b:1","downloads":{"artifact":{"sha1":"s","size":1.5,"url":"u"}}})")}}),
       "invalid type: floating point `1.5`, expected u64"},
      {"artifact null size", compose({{"downloads", R"({"client":{"sha1":"s","size":null,"url":"u"}})"}}),
       "invalid type: null, expected u64"},
      {"artifact path", compose({{"libraries", libs(R"({"name":"a:b:1","downloads":{"artifact":{"sha1":"s","size":1,"url":"u","path":"a/b/1/b-1.jar"}}})")}}),
       "", [](const VersionJson& v) { EXPECT_EQ(v.libraries.at(0).downloads->artifact->path, "a/b/1/b-1.jar"); }},
      {"rule without action", compose({{"libraries", libs(R"({"name":"a:b:1","rules":[{"os":{"name":"windows"}}]})")}}),
       "missing field `action`"},
      {"rule action twice", compose({{"libraries", libs(R"({"name":"a:b:1","rules":[{"action":"allow","action":"allow"}]})")}}),
       "duplicate field `action`"},
      {"os name twice", compose({{"libraries", libs(R"({"name":"a:b:1","rules":[{"action":"allow","os":{"name":"a","name":"b"}}]})")}}),
       "duplicate field `name`"},
      {"feature value as text", compose({{"libraries", libs(R"({"name":"a:b:1","rules":[{"action":"allow","features":{"is_demo_user":"true"}}]})")}}),
       "invalid type: string \"true\", expected a boolean"},
      {"feature given twice keeps the later value", compose({{"libraries", libs(R"({"name":"a:b:1","rules":[{"action":"allow","features":{"f":false,"f":true}}]})")}}),
       "", [](const VersionJson& v) { EXPECT_TRUE(v.libraries.at(0).rules->at(0).features->at("f")); }},
      {"os and features null", compose({{"libraries", libs(R"({"name":"a:b:1","rules":[{"action":"allow","os":null,"features":null}]})")}}),
       "", [](const VersionJson& v) {
         // The rule itself stays in the list: null conditions only mean that it has none.
         const Rule& r = v.libraries.at(0).rules->at(0);
         EXPECT_FALSE(r.os || r.features);
       }},
      // arguments
      {"null arguments", compose({{"arguments", "null"}}), "invalid type: null, expected struct Arguments"},
      {"arguments without game", compose({{"arguments", R"({"jvm":["-Xmx2G"]})"}}), "",
       [](const VersionJson& v) {
         // A missing list reads as empty, whereas `"game":null` in the next case is an error.
         EXPECT_TRUE(v.arguments.game.empty());
         EXPECT_EQ(v.arguments.jvm.size(), 1u);
       }},
      {"null game", compose({{"arguments", R"({"game":null})"}}), "invalid type: null, expected a sequence"},
      {"game twice", compose({{"arguments", R"({"game":[],"game":[]})"}}), "duplicate field `game`"},
      {"default-user-jvm array", compose({{"arguments", R"({"default-user-jvm":[{"rules":[],"value":["-Xmx2G"]}]})"}}), "",
       [](const VersionJson& v) { EXPECT_TRUE(v.arguments.default_user_jvm->is_array()); }},
      {"default-user-jvm object", compose({{"arguments", R"({"default-user-jvm":{"a":1}})"}}), ""},
      {"default-user-jvm text", compose({{"arguments", R"({"default-user-jvm":"x"})"}}), ""},
      {"default-user-jvm null", compose({{"arguments", R"({"default-user-jvm":null})"}}), "",
       [](const VersionJson& v) { EXPECT_FALSE(v.arguments.default_user_jvm); }},
      {"conditional single", compose({{"arguments", game_arg(R"({"rules":[],"value":"--demo","note":1})")}}), "",
       [](const VersionJson& v) {
         // Throws if the entry was read as plain text. The extra key `note` does not stop it from
         // matching the conditional form.
         const auto& c = std::get<ConditionalArgument>(v.arguments.game.at(0));
         EXPECT_TRUE(c.rules.empty());
         // A single value stays a string and is not turned into a list of one, so code that uses
         // arguments has to handle both forms.
         EXPECT_EQ(std::get<std::string>(c.value), "--demo");
       }},
      {"conditional list", compose({{"arguments", game_arg(R"({"rules":[{"action":"allow","features":{"has_custom_resolution":true}}],"value":["--width","${resolution_width}"]})")}}), "",
       [](const VersionJson& v) {
         const auto& c = std::get<ConditionalArgument>(v.arguments.game.at(0));
         // The list keeps its order, which matters because an option and its value are separate
         // elements.
         EXPECT_EQ(std::get<std::vector<std::string>>(c.value), (std::vector<std::string>{"--width", "${resolution_width}"}));
       }},
      {"conditional empty list", compose({{"arguments", game_arg(R"({"rules":[],"value":[]})")}}), "",
       [](const VersionJson& v) {
         // An empty list is still the list alternative and a valid argument, one that contributes
         // nothing.
         EXPECT_TRUE(std::get<std::vector<std::string>>(std::get<ConditionalArgument>(v.arguments.game.at(0)).value).empty());
       }},
      {"argument without rules", compose({{"arguments", game_arg(R"({"value":"x"})")}}), kArg},
      {"argument with null rules", compose({{"arguments", game_arg(R"({"rules":null,"value":"x"})")}}), kArg},
      {"argument list holding a number", compose({{"arguments", game_arg(R"({"rules":[],"value":["a",1]})")}}), kArg},
      {"argument that is a number", compose({{"arguments", game_arg("5")}}), kArg},
      {"argument that is null", compose({{"arguments", game_arg("null")}}), kArg},
      {"argument that is an array", compose({{"arguments", game_arg(R"(["a"])")}}), kArg},
      {"argument without value", compose({{"arguments", game_arg(R"({"rules":[]})")}}), kArg},
      {"argument with rules twice", compose({{"arguments", game_arg(R"({"rules":[],"rules":[],"value":"x"})")}}), kArg},
      {"argument rule without action", compose({{"arguments", R"({"jvm":[{"rules":[{"os":{"name":"windows"}}],"value":"x"}]})"}}), kArg},
  };
}

TEST(VersionJson, DocumentsToRecordsOrErrors) {
  for (const Case& c : cases()) {
    // Adds the case's name and full document to every failure reported in this round, since the
    // checks below are shared by all cases.
    SCOPED_TRACE(std::string(c.name) + ": " + c.document);
    auto r = parse_version_json(c.document);
    if (c.error.empty()) {
      // ASSERT here leaves the whole test, so the cases after a failing one do not run.
      ASSERT_TRUE(r.ok()) << r.error().message;
      // Calling an empty std::function would throw, and several cases have no check.
      if (c.check) c.check(*r);
    } else {
      ASSERT_FALSE(r.ok());
      // Malformed JSON and well-formed JSON of the wrong shape share this kind; only the message
      // tells them apart.
      EXPECT_EQ(r.error().kind, lib::ErrorKind::json);
      // Syntax errors carry their position; compare their leading words only.
      if (c.error.rfind("syntax error", 0) == 0) {
        EXPECT_EQ(r.error().message.rfind(c.error, 0), 0u) << r.error().message;
        EXPECT_NE(r.error().message.find(" at line "), std::string::npos) << r.error().message;
      } else {
        // Compared whole, so these messages must not carry a position as the syntax errors do.
        EXPECT_EQ(r.error().message, c.error);
      }
    }
  }
}

TEST(VersionJson, NamesMustBeSafeAndMatchTheDrop) {
  // The base has no `logging`, so it is added here for the logging file's name to be changed
  // further down.
  auto v = parse_version_json(compose({{"logging", R"({"client":{"argument":"a","file":{"id":"client-1.12.xml","sha1":"f","size":1,"url":"u"}}})"}}));
  ASSERT_TRUE(v.ok());
  EXPECT_TRUE(check_version_names(*v, "26.1").ok());

  // The id is a proper name but not the one asked for; the message gives the requested version
  // first and the one found in brackets.
  auto other = check_version_names(*v, "26.1.1");
  ASSERT_FALSE(other.ok());
  EXPECT_EQ(other.error().kind, lib::ErrorKind::state);
  EXPECT_EQ(other.error().message, "The details served for 26.1.1 describe another version (26.1) — refusing them.");

  // Works on a copy so that only one name is wrong at a time.
  VersionJson unsafe_id = *v;
  unsafe_id.id = "../26.1";
  // The requested id is the same unsafe text, so the two match and the refusal can only come from
  // the form of the name.
  EXPECT_FALSE(check_version_names(unsafe_id, "../26.1").ok());

  VersionJson unsafe_log = *v;
  // Backslashes count as separators on every system, so this name is refused on Linux as well.
  // Reaching through both optionals works because the document above filled them.
  unsafe_log.logging->client->file.id = "..\\..\\evil.xml";
  // The id matches and is well formed, which leaves the logging file as the cause, and the message
  // quotes its name unchanged.
  auto r = check_version_names(unsafe_log, "26.1");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message,
            "The details served for 26.1 name an unsafe logging file (..\\..\\evil.xml) — refusing them.");
}

}  // namespace
