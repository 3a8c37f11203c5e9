/*
 * Checks the instance record from both ends: what the writer produces, what the reader accepts,
 * and which drop pick_drop chooses from the stored records. sample() builds a valid record,
 * text_of() turns it into JSON, edited() changes one spot, and loads() puts the bytes in a drop's
 * folder and asks load_instance_meta for them. The tests share one data folder, so a record
 * written by one test is still there for the next unless a test removes it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/home.hpp"
#include "instance/meta.hpp"
#include "paths/data_folders.hpp"
#include "paths/paths.hpp"

namespace fs = std::filesystem;
using instance::InstanceMeta;

namespace {

// The drop name goes into drop_id, version_id and the game jar's path together, because a record
// is refused when its drop_id differs from the folder it lies in. Both class path entries are
// built from the real data folders so that the containment check accepts them.
InstanceMeta sample(const std::string& drop = "26.1") {
  InstanceMeta m;
  m.drop_id = drop;
  m.version_id = drop;
  m.java_component = "java-runtime-delta";
  m.main_class = "net.minecraft.client.main.Main";
  m.asset_index_id = "29";
  m.fabric_loader = "0.17.2";
  m.fabric_main_class = "net.fabricmc.loader.impl.launch.knot.KnotClient";
  m.fabric_jvm_args = {"-DFabricMcEmu= net.minecraft.client.main.Main "};
  m.fabric_game_args = {};
  m.classpath = {(paths::libraries_dir() / "org/ow2/asm/asm/9.8/asm-9.8.jar").string(),
                 (paths::versions_dir() / drop / (drop + ".jar")).string()};
  m.log_config = (paths::versions_dir() / drop / "client-1.21.2.xml").string();
  m.log_argument = "-Dlog4j.configurationFile=${path}";
  drops::ModPin pin;
  pin.slug = "sodium";
  pin.name = "Sodium";
  pin.kind = drops::PinKind::required;
  pin.default_on = true;
  pin.requires_ = {"fabric-api"};
  pin.channel = "release";
  pin.version_number = "0.7.0";
  pin.filename = "sodium.jar";
  pin.url = "https://cdn.modrinth.com/data/AANobbMI/versions/x/sodium.jar";
  pin.sha512 = std::string(128, 'a');
  pin.size = 1234;
  m.installed_mods = {pin};
  m.last_setup_unix = 1765000000;
  m.assets_complete_sha1 = std::string(40, 'b');
  return m;
}

std::string text_of(const InstanceMeta& m) {
  auto t = instance::write_instance_meta(m);
  // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
  // function that returns a string; the empty string lets the caller go on.
  EXPECT_TRUE(t.ok());
  return t.ok() ? *t : std::string();
}

// Replaces the first occurrence of `from` in the sample's text.
std::string edited(std::string_view from, std::string_view to) {
  std::string t = text_of(sample());
  auto at = t.find(from);
  // If the sample's text changes so that the searched text is gone, this reports it; otherwise the
  // unedited, valid record would go into the case unnoticed.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) t.replace(at, from.size(), to);
  return t;
}

bool loads(const std::string& drop, const std::string& bytes) {
  support::write(instance::meta_path(drop), bytes);
  return instance::load_instance_meta(drop).has_value();
}

}  // namespace

TEST(InstanceRecord, WriterIsByteExactAndReadsBack) {
  InstanceMeta m;
  m.drop_id = "26.1";
  m.version_id = "26.1";
  m.java_component = "java-runtime-delta";
  m.main_class = "net.minecraft.client.main.Main";
  m.asset_index_id = "29";
  m.fabric_jvm_args = {"-Xss2M"};
  drops::ModPin pin;
  pin.slug = "a";
  pin.name = "A \"quoted\"";
  pin.filename = "a.jar";
  pin.url = "u";
  pin.sha512 = "s";
  pin.size = 7;
  m.installed_mods = {pin};
  const std::string expected = R"({
  "drop_id": "26.1",
  "version_id": "26.1",
  "java_component": "java-runtime-delta",
  "main_class": "net.minecraft.client.main.Main",
  "asset_index_id": "29",
  "fabric_loader": null,
  "fabric_main_class": null,
  "fabric_jvm_args": [
    "-Xss2M"
  ],
  "fabric_game_args": [],
  "classpath": [],
  "log_config": null,
  "log_argument": null,
  "installed_mods": [
    {
      "slug": "a",
      "name": "A \"quoted\"",
      "kind": "optional",
      "default_on": false,
      "requires": [],
      "channel": "",
      "version_number": "",
      "filename": "a.jar",
      "url": "u",
      "sha512": "s",
      "size": 7,
      "icon": null,
      "blurb": null,
      "about": null,
      "page": null,
      "license": null,
      "author": null,
      "warning": null,
      "extra": false
    }
  ],
  "last_setup_unix": 0,
  "assets_complete_sha1": null
})";
  // The raw string ends at the closing brace, so the writer must add no final newline. Unset
  // optional fields are written as null and empty lists as [] on one line, while filled lists take
  // one item per line.
  EXPECT_EQ(text_of(m), expected);
  auto back = instance::parse_instance_meta(expected);
  ASSERT_TRUE(back.ok()) << back.error().message;
  EXPECT_EQ(*back, m);

  InstanceMeta full = sample();
  auto again = instance::parse_instance_meta(text_of(full));
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(*again, full);
}

TEST(InstanceRecord, WriterRefusesAPathThatIsNotText) {
  InstanceMeta m = sample();
  // The byte 0xff cannot occur in UTF-8, so the path has no valid JSON spelling and the writer
  // reports an error instead of altering it.
  m.log_config = std::string("/data/versions/\xff.xml");
  EXPECT_FALSE(instance::write_instance_meta(m).ok());
}

TEST(InstanceRecord, ReaderAndValidation) {
  const std::string lib = paths::libraries_dir().string();
  struct Case {
    const char* what;
    std::string bytes;
    bool loads;
  };
  const std::string good = text_of(sample());
  // The number 18446744073709551616 is one more than a 64-bit unsigned integer holds. In the
  // accent case the literal is split before ft, since f is a hex digit and would join the \xA1
  // escape. The log_config case turns versions/26.1/client-1.21.2.xml into
  // versions/26.1/../../x.xml, which lies outside the versions folder.
  const Case cases[] = {
      {"the sample", good, true},
      {"empty file", "", false},
      {"byte-order mark", "\xEF\xBB\xBF" + good, false},
      {"trailing whitespace", good + " \r\n\t", true},
      {"trailing text", good + " x", false},
      {"leading whitespace", "\n  " + good, true},
      {"unknown nested key", edited("\"drop_id\"", "\"extra_key\": {\"a\": [1, {}]},\n  \"drop_id\""), true},
      {"second main_class", edited("\"drop_id\"", "\"main_class\": \"a.B\",\n  \"drop_id\""), false},
      {"fabric_loader null", edited("\"0.17.2\"", "null"), true},
      {"fabric_loader left out", edited("\"fabric_loader\": \"0.17.2\",", ""), true},
      {"drop_id null", edited("\"drop_id\": \"26.1\"", "\"drop_id\": null"), false},
      {"drop_id missing", edited("\"drop_id\": \"26.1\",", ""), false},
      {"last_setup_unix -1", edited("1765000000", "-1"), false},
      {"last_setup_unix 1.5", edited("1765000000", "1.5"), false},
      {"last_setup_unix 1e3", edited("1765000000", "1e3"), false},
      {"last_setup_unix 2^64", edited("1765000000", "18446744073709551616"), false},
      {"last_setup_unix 0", edited("1765000000", "0"), true},
      {"empty main_class", edited("\"net.minecraft.client.main.Main\"", "\"\""), false},
      {"main_class with a space", edited("\"net.minecraft.client.main.Main\"", "\"net.minecraft Main\""), false},
      {"main_class with a hyphen", edited("\"net.minecraft.client.main.Main\"", "\"net-minecraft.Main\""), false},
      {"main_class with an accent", edited("\"net.minecraft.client.main.Main\"", "\"net.minecr\xC3\xA1" "ft.Main\""), false},
      {"main_class with $ and /", edited("\"net.minecraft.client.main.Main\"", "\"net/a$B_c\""), true},
      {"empty fabric_main_class", edited("\"net.fabricmc.loader.impl.launch.knot.KnotClient\"", "\"\""), false},
      {"fabric_main_class null", edited("\"net.fabricmc.loader.impl.launch.knot.KnotClient\"", "null"), true},
      {"java_component CON", edited("\"java-runtime-delta\"", "\"CON\""), false},
      {"java_component a/b", edited("\"java-runtime-delta\"", "\"a/b\""), false},
      {"java_component ..", edited("\"java-runtime-delta\"", "\"..\""), false},
      {"version_id ../x", edited("\"version_id\": \"26.1\"", "\"version_id\": \"../x\""), false},
      {"drop_id of another folder", edited("\"drop_id\": \"26.1\"", "\"drop_id\": \"26.2\""), false},
      {"class path in assets", edited("\"classpath\": [", "\"classpath\": [\"" + (paths::assets_dir() / "a.jar").string() + "\","), false},
      {"class path climbing out", edited("\"classpath\": [", "\"classpath\": [\"" + lib + "/../secret.jar\","), false},
      {"class path relative", edited("\"classpath\": [", "\"classpath\": [\"libraries/a.jar\","), false},
      {"class path doubled separators", edited("\"classpath\": [", "\"classpath\": [\"" + lib + "//./a.jar\","), true},
      {"log_config outside", edited("client-1.21.2.xml", "../../x.xml"), false},
      {"log_argument agent", edited("-Dlog4j.configurationFile=${path}", "-javaagent:x.jar"), false},
      {"installed mod of a wrong type", edited("\"size\": 1234", "\"size\": \"big\""), false},
  };
  // Every case is stored in the folder 26.1, so the record with drop_id 26.2 is well formed in
  // itself and fails on the mismatch alone.
  for (const Case& c : cases) EXPECT_EQ(loads("26.1", c.bytes), c.loads) << c.what;
}

// Letter case counts: -Xmx2G passes and -xmx2G does not, -D passes and -d64 does not. Arguments
// that load code, such as -javaagent, -agentlib and -Xbootclasspath, are refused, the last one
// although it begins with -X.
TEST(InstanceRecord, JvmArgumentRule) {
  struct Case {
    const char* arg;
    bool ok;
  };
  const Case cases[] = {
      {"-Xmx2G", true},           {"-XX:+UseG1GC", true},          {"-Dfabric.debug=true", true},
      {"--add-opens=java.base/java.lang=ALL-UNNAMED", true},       {"-xmx2G", false},
      {"-d64", false},            {"-cp", false},                  {"", false},
      {"-javaagent:a.jar", false}, {"-JavaAgent:a.jar", false},   {"-agentlib:jdwp", false},
      {"-agentpath:x.dll", false}, {"-Xbootclasspath/a:x.jar", false},
  };
  for (const Case& c : cases) EXPECT_EQ(instance::is_allowed_jvm_arg(c.arg), c.ok) << c.arg;
}

TEST(InstanceRecord, Containment) {
  struct Case {
    const char* path;
    const char* folder;
    bool inside;
  };
  const Case cases[] = {
      {"C:\\data\\libraries\\a.jar", "c:\\data\\libraries", true},
      {"C:/data//libraries/./a.jar", "C:\\data\\libraries", true},
      {"C:\\data\\libraries", "C:\\data\\libraries", true},
      {"C:\\data\\Libraries\\a.jar", "C:\\data\\libraries", false},
      {"C:\\data\\libraries\\..\\a.jar", "C:\\data\\libraries", false},
      {"C:\\data\\librariesX\\a.jar", "C:\\data\\libraries", false},
      {"/d/libraries/a.jar", "/d/libraries", true},
      {"libraries/a.jar", "/d/libraries", false},
  };
  for (const Case& c : cases) EXPECT_EQ(instance::path_inside(c.path, c.folder), c.inside) << c.path;
}

TEST(InstanceRecord, UnsafeDropIdIsNeverRead) {
  // A record placed where "../x" would lead is not read through that id.
  support::write(paths::data_dir() / "x" / "ostrel-instance.json", text_of(sample("x")));
  EXPECT_FALSE(instance::load_instance_meta("../x"));
}

TEST(InstanceRecord, RecordReaderIgnoresAFifo) {
  fs::path p = instance::meta_path("fifo-drop");
  fs::create_directories(p.parent_path());
  // Fatal, because without the FIFO the load below would find no record and show nothing about
  // waiting. Opening a FIFO to read blocks until a writer comes unless the open is non-blocking.
  ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
  EXPECT_FALSE(instance::load_instance_meta("fifo-drop"));  // returns instead of waiting for a writer
  fs::remove(p);
}

// The order is the requested drop, then last_played, then the greatest folder name, and a name is
// passed over when its folder has no loadable record.
TEST(PickDrop, FallsBackToLastPlayedThenTheGreatestName) {
  // Earlier tests leave a 26.1 record behind, which would hide the case without an instances
  // folder.
  fs::remove_all(paths::instances_dir());
  settings::Settings s;
  EXPECT_EQ(instance::pick_drop(std::nullopt, s), std::nullopt);  // no instances folder

  for (const char* d : {"26.1", "26.1.2", "26.2"}) ASSERT_TRUE(loads(d, text_of(sample(d))));
  // Neither this folder nor the plain file may be chosen, although both names sort after 26.2 in
  // byte order.
  fs::create_directories(paths::instances_dir() / "no-record");
  support::write(paths::instances_dir() / "plain-file", "x");
  EXPECT_EQ(instance::pick_drop(std::nullopt, s), "26.2");
  EXPECT_EQ(instance::pick_drop(std::string("26.1"), s), "26.1");
  s.last_played = "26.1.2";
  EXPECT_EQ(instance::pick_drop(std::string("no-record"), s), "26.1.2");
  EXPECT_EQ(instance::pick_drop(std::string(".."), s), "26.1.2");
  // No folder has this name, so the choice falls through to the third step, where 26.2 beats
  // 26.1.2 at the fourth character.
  s.last_played = "gone";
  EXPECT_EQ(instance::pick_drop(std::string("no-record"), s), "26.2");

  fs::remove_all(paths::instances_dir());
  // The names part at their sixth character, where 9 is greater than 1, so 1.21.9 comes out ahead
  // of 1.21.10.
  for (const char* d : {"1.21.9", "1.21.10"}) ASSERT_TRUE(loads(d, text_of(sample(d))));
  EXPECT_EQ(instance::pick_drop(std::nullopt, settings::Settings{}), "1.21.9");  // byte order, not version order
  fs::remove_all(paths::instances_dir());
}
