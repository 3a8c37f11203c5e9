// The game's Java command line: heap and collector by memory, substitution, rules, the class
// path separator, the logging argument and the properties kept for the mod's developers.
#include <gtest/gtest.h>

#include <fstream>

#include "launch/command_line.hpp"
#include "paths/data_folders.hpp"
#include "paths/paths.hpp"

namespace {

using launch::Vars;

piston::VersionJson version_with(std::vector<piston::Argument> jvm, std::vector<piston::Argument> game = {}) {
  piston::VersionJson v;
  v.type = "release";
  v.arguments.jvm = std::move(jvm);
  v.arguments.game = std::move(game);
  return v;
}

instance::InstanceMeta meta() {
  instance::InstanceMeta m;
  m.drop_id = "26.1";
  m.version_id = "26.1";
  m.java_component = "java-runtime-delta";
  m.main_class = "net.minecraft.client.main.Main";
  m.asset_index_id = "29";
  m.classpath = {"/l/a.jar", "/l/b.jar"};
  return m;
}

launch::MachineFacts facts(std::uint64_t total, unsigned cpus = 8) {
  launch::MachineFacts f;
  f.total_memory_mib = total;
  f.logical_processors = cpus;
  return f;
}

// The heap and collector arguments: what follows the mods-folder property up to native access.
std::vector<std::string> memory_args(const launch::LaunchCommand& c) {
  std::vector<std::string> out;
  // The order of the three checks leaves out both markers: the end marker breaks before it is
  // stored, and the start marker switches storing on after its own turn. If the start never comes,
  // the result is empty and the comparison fails.
  bool in = false;
  for (const auto& a : c.jvm_args) {
    if (a == "--enable-native-access=ALL-UNNAMED") break;
    if (in) out.push_back(a);
    if (a.starts_with("-Dfabric.modsFolder=")) in = true;
  }
  return out;
}

using Args = std::vector<std::string>;
const Args kG1_2048 = {"-Xmx2048M", "-Xms2048M", "-XX:+UseG1GC", "-XX:MaxGCPauseMillis=32"};
const Args kG1_3072 = {"-Xmx3072M", "-Xms3072M", "-XX:+UseG1GC", "-XX:MaxGCPauseMillis=32"};
const Args kZgc4096 = {"-Xmx4096M",        "-Xms4096M",       "-XX:+UseZGC",          "-XX:SoftMaxHeapSize=3072M",
                       "-XX:+AlwaysPreTouch", "-XX:-ZUncommit", "-XX:-ZProactive"};

TEST(CommandLine, HeapAndCollectorFollowTheMemory) {
  struct Case {
    const char* name;
    std::optional<std::uint32_t> setting;
    std::uint64_t total;
    unsigned cpus;
    Args expected;
  };
  // The same ZGC list with thread limits added, which the table expects at 12 processors and not
  // at 13.
  Args zgc_small_machine = kZgc4096;
  for (const char* a : {"-XX:+UnlockDiagnosticVMOptions", "-XX:ZYoungGCThreads=2", "-XX:ZOldGCThreads=1"})
    zgc_small_machine.push_back(a);
  // Without a setting the heap goes by the machine's memory: up to 8192 MiB or unknown gives 2048,
  // up to 12288 gives 3072, above that 4096. Heaps up to 3072 use G1 and larger ones ZGC, whose
  // soft limit is three quarters of the heap rounded down: 3073 * 3 / 4 = 2304. A setting of 0 is
  // raised to 512, and 65536 on a 16384 MiB machine is cut to 15360.
  const Case cases[] = {
      {"8 GiB machine", std::nullopt, 8192, 8, kG1_2048},
      {"a little over 8 GiB", std::nullopt, 8193, 8, kG1_3072},
      {"12 GiB machine", std::nullopt, 12288, 8, kG1_3072},
      {"above 12 GiB, 13 processors", std::nullopt, 12289, 13, kZgc4096},
      {"above 12 GiB, 12 processors", std::nullopt, 16384, 12, zgc_small_machine},
      {"memory unknown", std::nullopt, 0, 8, kG1_2048},
      {"setting 3072", 3072u, 32768, 16, kG1_3072},
      {"setting 3073", 3073u, 32768, 16,
       {"-Xmx3073M", "-Xms3073M", "-XX:+UseZGC", "-XX:SoftMaxHeapSize=2304M", "-XX:+AlwaysPreTouch", "-XX:-ZUncommit",
        "-XX:-ZProactive"}},
      {"setting 6000", 6000u, 32768, 16,
       {"-Xmx6000M", "-Xms6000M", "-XX:+UseZGC", "-XX:SoftMaxHeapSize=4500M", "-XX:+AlwaysPreTouch", "-XX:-ZUncommit",
        "-XX:-ZProactive"}},
      // A setting the game cannot start with is held inside what the machine has.
      {"setting 0", 0u, 16384, 16, {"-Xmx512M", "-Xms512M", "-XX:+UseG1GC", "-XX:MaxGCPauseMillis=32"}},
      {"setting above the machine", 65536u, 16384, 16,
       {"-Xmx15360M", "-Xms15360M", "-XX:+UseZGC", "-XX:SoftMaxHeapSize=11520M", "-XX:+AlwaysPreTouch", "-XX:-ZUncommit",
        "-XX:-ZProactive"}},
  };
  for (const auto& c : cases) {
    settings::Settings s;
    s.memory_mib = c.setting;
    auto cmd = launch::build_launch_command(version_with({}), meta(), s, {"Alex", "id", "tok"}, "/g", facts(c.total, c.cpus));
    EXPECT_EQ(memory_args(cmd), c.expected) << c.name;
  }
}

TEST(CommandLine, SubstitutionLeavesUnknownAndUnclosedPlaceholders) {
  const Vars vars = {{"a", "1"}, {"loop", "${a}"}, {"empty", ""}};
  // Replacement is a single pass, so a value is not searched again: loop becomes the text ${a} and
  // not 1. A known but empty variable leaves nothing behind, while an unknown one stays as
  // written. In $${a}} the first dollar and the last brace are plain text, which gives $1}.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"${a}", "1"},           {"x${a}y${a}", "x1y1"}, {"${nope}", "${nope}"},    {"tail ${", "tail ${"},
      {"${loop}", "${a}"},     {"${empty}", ""},       {"${a", "${a"},            {"$${a}}", "$1}"},
  };
  for (const auto& c : cases) EXPECT_EQ(launch::substitute_vars(c.in, vars), c.out) << c.in;
}

TEST(CommandLine, TheArgumentListInOrder) {
  piston::ConditionalArgument feature_only;
  feature_only.rules = {piston::Rule{}};
  feature_only.rules[0].action = "allow";
  // The rule asks for a feature that is not turned on, so --demo must be missing from the game
  // arguments below.
  feature_only.rules[0].features = piston::FeatureMap{{"is_demo_user", true}};
  feature_only.value = std::string("--demo");
  piston::ConditionalArgument linux_only;
  linux_only.rules = {piston::Rule{}};
  linux_only.rules[0].action = "allow";
  linux_only.rules[0].os = piston::OsRule{};
  // Names the system the test runs on, so the rule holds there, and its two values go into the
  // list in place, one after the other.
  linux_only.rules[0].os->name = std::string(platform::this_machine().os_name);
  linux_only.value = std::vector<std::string>{"-Dos.a", "-Dos.b"};
  // Carries the same two values, so they would appear twice if the osx rule were taken to hold.
  piston::ConditionalArgument other_os = linux_only;
  other_os.rules[0].os->name = std::string("osx");

  auto v = version_with({std::string("-Djava.library.path=${natives_directory}"), linux_only, other_os,
                         std::string("-cp"), std::string("${classpath}")},
                        {std::string("--username"), std::string("${auth_player_name}"), std::string("--accessToken"),
                         std::string("${auth_access_token}"), std::string("--xuid"), std::string("${auth_xuid}"),
                         feature_only, std::string("--versionType"), std::string("${version_type}")});
  auto m = meta();
  m.fabric_main_class = "net.fabricmc.loader.impl.launch.knot.KnotClient";
  m.fabric_jvm_args = {"-DFabricMcEmu= net.minecraft.client.main.Main "};
  m.fabric_game_args = {"--launcher", "${launcher_name}"};
  m.log_config = "/cache/log.xml";
  // In the logging argument ${path} becomes log_config wherever it occurs and other placeholders
  // stay, so ${auth_player_name} is still there in the expected list.
  m.log_argument = "-Dlog4j.configurationFile=${path} ${path} ${auth_player_name}";
  settings::Settings s;
  s.memory_mib = 2048;
  auto cmd = launch::build_launch_command(v, m, s, {"Alex", "0123", "secret-token"}, "/games/alex", facts(8192));

  const std::string instance = (paths::instances_dir() / "26.1").string();
  const std::string sep(1, platform::this_machine().classpath_separator);
  // Version arguments come first, then the loader's, the mods folder, memory, native access and
  // last the logging argument. The loader's argument keeps its inner and trailing spaces.
  const Args jvm = {"-Djava.library.path=" + instance + "/natives", "-Dos.a", "-Dos.b", "-cp", "/l/a.jar" + sep + "/l/b.jar",
                    "-DFabricMcEmu= net.minecraft.client.main.Main ", "-Dfabric.modsFolder=" + instance + "/mods",
                    "-Xmx2048M", "-Xms2048M", "-XX:+UseG1GC", "-XX:MaxGCPauseMillis=32",
                    "--enable-native-access=ALL-UNNAMED",
                    "-Dlog4j.configurationFile=/cache/log.xml /cache/log.xml ${auth_player_name}"};
  EXPECT_EQ(cmd.jvm_args, jvm);
  EXPECT_EQ(cmd.main_class, "net.fabricmc.loader.impl.launch.knot.KnotClient");
  // An empty xuid stays as an empty argument, since dropping it would make --versionType the value
  // of --xuid. The loader's arguments follow the game's and get substitution too.
  const Args game = {"--username", "Alex", "--accessToken", "secret-token", "--xuid", "", "--versionType", "release",
                     "--launcher", "Ostrel"};
  EXPECT_EQ(cmd.game_args, game);

  // Without a loader main class the game's own; without both logging halves no logging argument.
  m.fabric_main_class.reset();
  // log_config is still set, so this shows that one half is not enough.
  m.log_argument.reset();
  auto plain = launch::build_launch_command(v, m, s, {"Alex", "0123", "t"}, "/g", facts(8192));
  EXPECT_EQ(plain.main_class, "net.minecraft.client.main.Main");
  EXPECT_EQ(plain.jvm_args.back(), "--enable-native-access=ALL-UNNAMED");
}

TEST(CommandLine, MissingOrBrokenVersionDetails) {
  auto missing = launch::check_version_details("no-such-version");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind, lib::ErrorKind::state);
  EXPECT_EQ(missing.error().message, "Ostrel is missing the details for no-such-version — press Play to fetch them again.");

  std::filesystem::create_directories(paths::cache_dir());
  // The temporary stream closes at the end of this statement, so the cut-off JSON is on disk
  // before it is checked. A file that is present but does not parse gives json, an absent one
  // state.
  std::ofstream(paths::cache_dir() / "broken-version.json") << "{\"id\": ";
  auto broken = launch::check_version_details("broken-version");
  ASSERT_FALSE(broken.ok());
  EXPECT_EQ(broken.error().kind, lib::ErrorKind::json);
}

TEST(CommandLine, TheModsDeveloperPropertiesNeverComeFromRecords) {
  Args args = {"-Dostrel.dev.fake=1", "-Dostrel.devtools", "-Dostrel.presence.insecure=true", "-Dostrel.packs.dir=/x",
               "-Dostrel.presence=off", "-Xmx1M", "-Dostrel.play.t0=1"};
  // Works on the list in place and keeps the order of what remains. A shared beginning is not
  // enough to be removed: ostrel.presence.insecure goes, ostrel.presence=off stays.
  launch::strip_private_mod_properties(args);
  EXPECT_EQ(args, (Args{"-Dostrel.presence=off", "-Xmx1M", "-Dostrel.play.t0=1"}));
}

}  // namespace
