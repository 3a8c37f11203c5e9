// Around the start: the AOT cache decisions and assembly clean-ups, the driver-profile job
// against a fake NVIDIA driver and its marker, and the store link's request checks.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "fakes.hpp"
#include "instance/meta.hpp"
#include "launch/aot.hpp"
#include "launch/nvidia.hpp"
#include "launch_helpers.hpp"
#include "paths/data_folders.hpp"
#include "paths/paths.hpp"
#include "platform/gpu_pref.hpp"
#include "store_ipc/store_link.hpp"
#include "support/wait.hpp"
#include "instance/meta.hpp"
#include "util/fs.hpp"
#include "test_state.hpp"
#include "versions/fake_versions.hpp"

namespace fs = std::filesystem;

namespace {

struct Env : ::testing::Test {
  static void SetUpTestSuite() { fakes::versions::isolate_data_folder(); }
};

using Aot = Env;

instance::InstanceMeta aot_meta(const std::string& component) {
  instance::InstanceMeta m;
  m.drop_id = "aot-drop";
  m.java_component = component;
  m.classpath = {"/l/a.jar"};
  fs::create_directories(paths::instances_dir() / m.drop_id);
  return m;
}

TEST_F(Aot, OptionsOnlyForARuntimeThatTakesThem) {
  launch_test::install_runtime("java-old", "/bin/true", "21.0.2");
  EXPECT_TRUE(launch::aot_cache_job(aot_meta("java-old"), {"-Xmx2G"}, "/j", true).empty());

  launch_test::install_runtime("java-new", "/bin/true", "25.0.3");
  auto m = aot_meta("java-new");
  const fs::path dir = paths::instances_dir() / m.drop_id;
  EXPECT_TRUE(launch::aot_cache_job(m, {"-Xmx2G"}, "/j", false).empty()) << "another game of the drop runs";
  auto training = launch::aot_cache_job(m, {"-Xmx2G", "-Dx=1"}, "/j", true);
  ASSERT_EQ(training.size(), 2u);
  // The run records to a file of its own fingerprint.
  const fs::path conf = dir / ("ostrel-aot-" + launch::aot_fingerprint(m, {"-Xmx2G"}) + ".aotconf");
  EXPECT_EQ(training[0], "-XX:AOTMode=record");
  EXPECT_EQ(training[1], "-XX:AOTConfiguration=" + conf.string());
  std::ifstream pending_file(dir / launch::kAotPending);
  auto pending = nlohmann::json::parse(pending_file);
  EXPECT_EQ(pending["args"], (nlohmann::json{"-Xmx2G", "-XX:AOTMode=create",
                                             "-XX:AOTConfiguration=" + conf.string(),
                                             "-XX:AOTCache=" + (dir / launch::kAotCache).string()}));

  // A cache trained for the same start is used; system properties never change the fingerprint.
  std::ofstream(dir / launch::kAotCache) << "cache";
  std::ofstream(dir / launch::kAotFingerprint) << launch::aot_fingerprint(m, {"-Xmx2G", "-Dother=2"}) << "\n";
  EXPECT_EQ(launch::aot_cache_job(m, {"-Xmx2G", "-Dx=3"}, "/j", false),
            (std::vector<std::string>{"-XX:AOTCache=" + (dir / launch::kAotCache).string()}));
  EXPECT_NE(launch::aot_fingerprint(m, {"-Xmx3G"}), launch::aot_fingerprint(m, {"-Xmx2G"}));
  EXPECT_NE(launch::aot_fingerprint(m, {"-d"}), launch::aot_fingerprint(m, {}));
}

TEST_F(Aot, AnEndedGameClearsWhatItsOutcomeAsks) {
  auto m = aot_meta("java-new");
  const fs::path dir = paths::instances_dir() / m.drop_id;
  const std::string fp = launch::aot_fingerprint(m, {"-Xmx2G"});
  const std::string own_conf = launch::aot_configuration_name(fp);
  auto put_all = [&] {
    for (const std::string f : {launch::kAotCache, launch::kAotConf, launch::kAotFingerprint}) std::ofstream(dir / f) << "x";
    std::ofstream(dir / own_conf) << "x";
    std::ofstream(dir / launch::kAotPending) << nlohmann::json{{"fingerprint", fp}, {"javaw", "/j"}, {"args", nlohmann::json::array()}};
  };
  put_all();
  launch::aot_assemble(m.drop_id, fp, false, false);  // stopped
  EXPECT_TRUE(fs::exists(dir / launch::kAotCache));
  EXPECT_TRUE(fs::exists(dir / launch::kAotFingerprint));
  EXPECT_FALSE(fs::exists(dir / launch::kAotPending));
  EXPECT_FALSE(fs::exists(dir / own_conf));
  put_all();
  launch::aot_assemble(m.drop_id, fp, false, true);  // crashed
  for (const std::string f : {launch::kAotCache, launch::kAotConf, launch::kAotFingerprint, launch::kAotPending, own_conf.c_str()})
    EXPECT_FALSE(fs::exists(dir / f)) << f;
  launch::aot_assemble("../escape", fp, false, true);  // not a safe name: nothing happens
}

// Training runs that never became a cache (stopped before the game was up, crashed) are counted:
// after three, starts with that fingerprint no longer record; a changed start trains afresh.
TEST_F(Aot, TrainingStopsAfterThreeRunsWithoutACache) {
  launch_test::install_runtime("java-new", "/bin/true", "25.0.3");
  auto m = aot_meta("java-new");
  const fs::path dir = paths::instances_dir() / m.drop_id;
  for (const char* f : {launch::kAotCache, launch::kAotConf, launch::kAotFingerprint, launch::kAotPending, launch::kAotTries})
    fs::remove(dir / f);
  const struct {
    bool clean, crashed;
  } outcomes[] = {{false, false}, {false, true}, {false, false}};
  const std::string fp = launch::aot_fingerprint(m, {"-Xmx2G"});
  for (const auto& o : outcomes) {
    EXPECT_EQ(launch::aot_cache_job(m, {"-Xmx2G"}, "/j", true).size(), 2u);
    std::ofstream(dir / launch::aot_configuration_name(fp)) << "half";
    launch::aot_assemble(m.drop_id, fp, o.clean, o.crashed);
  }
  EXPECT_TRUE(launch::aot_cache_job(m, {"-Xmx2G"}, "/j", true).empty());
  EXPECT_FALSE(fs::exists(dir / launch::kAotPending));
  EXPECT_EQ(launch::aot_cache_job(m, {"-Xmx3G"}, "/j", true).size(), 2u) << "another fingerprint";
}

// What lets a stopped training run be kept is the runtime's own line that it wrote this run's
// configuration, and only that line.
TEST_F(Aot, OnlyTheRuntimesLineForThisRunsConfigurationCountsAsRecorded) {
  EXPECT_EQ(launch::training_configuration({"-Xmx2G", "-XX:AOTMode=record", "-XX:AOTConfiguration=/i/x.aotconf"}),
            "/i/x.aotconf");
  EXPECT_EQ(launch::training_configuration({"-XX:AOTCache=/i/x.aot"}), "");
  EXPECT_EQ(launch::training_configuration({"-XX:AOTConfiguration=/i/x.aotconf"}), "") << "not a training start";
  const struct {
    const char* line;
    bool recorded;
  } cases[] = {
      {" AOTConfiguration recorded: /i/x.aotconf", true},
      {"[4.1s][info][aot] AOTConfiguration recorded: /i/x.aotconf \r", true},
      {" AOTConfiguration recorded: /i/other.aotconf", false},
      {" AOTConfiguration recorded: /i/x.aotconf.tmp", false},
      {"[00:00:01] [Render thread/INFO]: (ostrel) startup: click-to-title 1.5s", false},
  };
  for (const auto& c : cases) EXPECT_EQ(launch::reports_recorded(c.line, "/i/x.aotconf"), c.recorded) << c.line;
  EXPECT_FALSE(launch::reports_recorded(" AOTConfiguration recorded: ", ""));
}

// The cache assembly runs the drop's runtime with the recorded options only: option variables
// of the player's shell would reach it and change what it builds.
TEST_F(Aot, TheAssemblyStepSeesNoJavaOptionVariables) {
  const fs::path bin = paths::data_dir() / "aot-env-runtime";
  fs::create_directories(bin);
  const fs::path seen = bin / "environment.txt", program = bin / "java";
  fs::remove(seen);
  // A runtime that keeps its environment and makes the cache it is asked for.
  std::ofstream(program) << "#!/bin/sh\nenv > '" << seen.string() << "'\n"
                         << "for a in \"$@\"; do case \"$a\" in -XX:AOTCache=*) : > \"${a#-XX:AOTCache=}\";; esac; done\n";
  fs::permissions(program, fs::perms::owner_all);
  launch_test::install_runtime("java-env", program, "25.0.3");
  instance::InstanceMeta m;
  m.drop_id = m.version_id = "aot-env";
  m.java_component = "java-env";
  m.main_class = "net.minecraft.client.main.Main";
  m.asset_index_id = "29";
  ASSERT_TRUE(instance::save_instance_meta(m).ok());
  const fs::path dir = paths::instances_dir() / m.drop_id;
  for (const char* f : {launch::kAotCache, launch::kAotConf, launch::kAotFingerprint, launch::kAotPending, launch::kAotTries})
    fs::remove(dir / f);
  ASSERT_EQ(launch::aot_cache_job(m, {"-Xmx2G"}, "/j", true).size(), 2u);
  const std::string fp = launch::aot_fingerprint(m, {"-Xmx2G"});
  std::ofstream(dir / launch::aot_configuration_name(fp)) << "recorded";

  const char* const variables[] = {"JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS", "JDK_JAVA_OPTIONS", "JDK_AOT_VM_OPTIONS", "CLASSPATH"};
  for (const char* v : variables) ::setenv(v, "-Dinjected=1", 1);
  ::setenv("OSTREL_KEPT", "1", 1);
  launch::aot_assemble(m.drop_id, fp, true, false);
  for (const char* v : variables) ::unsetenv(v);
  ::unsetenv("OSTREL_KEPT");

  std::ifstream in(seen);
  const std::string environment = "\n" + std::string{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(environment.find("\nOSTREL_KEPT=1\n"), std::string::npos) << "the runtime ran with the launcher's environment";
  for (const char* v : variables)
    EXPECT_EQ(environment.find("\n" + std::string(v) + "="), std::string::npos) << v << " reached the assembly";
  EXPECT_TRUE(fs::exists(dir / launch::kAotCache)) << "the assembly ran to its end";
}

TEST_F(Aot, OnlyOneStartOfADropTrains) {
  auto& state = fakes::test_state();
  EXPECT_TRUE(launch::claim_training(state, "claimed"));
  EXPECT_FALSE(launch::claim_training(state, "claimed"));
  launch::release_training(state, "claimed");
  EXPECT_TRUE(launch::claim_training(state, "claimed"));
  launch::release_training(state, "claimed");
}

// The drop's runtime for the assembly: it marks that it started, waits until the test lets it go,
// then fails when told to or writes the cache file its arguments name.
struct Assembler {
  fs::path ctl;
  explicit Assembler(const instance::InstanceMeta& m) : ctl(paths::instances_dir() / m.drop_id / "assembler") {
    fs::remove_all(ctl);
    fs::create_directories(ctl);
    const fs::path script = ctl / "java";
    std::ofstream(script) << "#!/bin/sh\nctl='" << ctl.string() << "'\n: > \"$ctl/started\"\n"
                          // A ceiling far above the test's (10 minutes): a failed test leaves nothing running.
                          << "i=0; while [ ! -e \"$ctl/go\" ] && [ $i -lt 30000 ]; do sleep 0.02; i=$((i+1)); done\n"
                          << "[ -e \"$ctl/fail\" ] && exit 1\n"
                          << "for a; do case \"$a\" in -XX:AOTCache=*) printf cache > \"${a#-XX:AOTCache=}\";; esac; done\n";
    fs::permissions(script, fs::perms::owner_all);
    launch_test::install_runtime(m.java_component, script, "25.0.3");
    // The assembly takes its program from the drop's record, which must load.
    instance::InstanceMeta record = m;
    record.version_id = m.drop_id;
    record.main_class = "net.minecraft.client.main.Main";
    record.classpath = {(paths::libraries_dir() / "a.jar").string()};
    EXPECT_TRUE(instance::save_instance_meta(record).ok());
    EXPECT_TRUE(instance::load_instance_meta(m.drop_id).has_value());
  }
  void hold(bool fail) {
    for (const char* f : {"started", "go", "fail"}) fs::remove(ctl / f);
    if (fail) std::ofstream(ctl / "fail");
  }
  bool started() const { return support::wait_until([&] { return fs::exists(ctl / "started"); }); }
  void go() const { std::ofstream(ctl / "go"); }
};

std::string read_text(const fs::path& p) {
  auto text = util::read_file(p);
  return text.ok() ? *text : std::string();
}

void clear_aot_files(const fs::path& dir) {
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().starts_with("ostrel-aot")) fs::remove(e.path());
}

// Two runs of one drop with different memory settings (two fingerprints): B starts training after
// A's game ended and before A's assembly. A's assembly then touches nothing of B's: its record,
// its recording and its count survive, and B's own assembly makes the cache. A file an earlier
// version shared between runs does not get in the way.
TEST_F(Aot, AnAssemblyTouchesOnlyItsOwnRunsFiles) {
  auto m = aot_meta("java-assembler");
  m.drop_id = "aot-own-files";
  fs::create_directories(paths::instances_dir() / m.drop_id);
  Assembler assembler(m);
  assembler.hold(false);
  assembler.go();
  const fs::path dir = paths::instances_dir() / m.drop_id;
  clear_aot_files(dir);
  const std::string fp_a = launch::aot_fingerprint(m, {"-Xmx2G"}), fp_b = launch::aot_fingerprint(m, {"-Xmx3G"});
  // What an earlier version left: the shared recording and a count of one line.
  std::ofstream(dir / launch::kAotConf) << "an earlier version's recording";
  std::ofstream(dir / launch::kAotTries) << fp_a << " 1";

  ASSERT_EQ(launch::aot_cache_job(m, {"-Xmx2G"}, "/j", true).size(), 2u);
  EXPECT_FALSE(fs::exists(dir / launch::kAotConf)) << "nothing assembles the shared recording any more";
  std::ofstream(dir / launch::aot_configuration_name(fp_a)) << "A's recording";
  ASSERT_EQ(launch::aot_cache_job(m, {"-Xmx3G"}, "/j", true).size(), 2u);
  std::ofstream(dir / launch::aot_configuration_name(fp_b)) << "B's recording";
  EXPECT_EQ(launch::aot_training_tries(dir, fp_a), 2) << "the earlier version's count goes on";
  EXPECT_EQ(launch::aot_training_tries(dir, fp_b), 1);

  launch::aot_assemble(m.drop_id, fp_a, true, false);
  EXPECT_FALSE(fs::exists(dir / launch::aot_configuration_name(fp_a))) << "A's recording has no record to assemble";
  EXPECT_FALSE(fs::exists(dir / launch::kAotCache));
  EXPECT_TRUE(fs::exists(dir / launch::kAotPending)) << "B's record";
  EXPECT_TRUE(fs::exists(dir / launch::aot_configuration_name(fp_b))) << "B's recording";
  EXPECT_EQ(launch::aot_training_tries(dir, fp_b), 1) << "B's count";
  // A game that did not train leaves B's files alone, whatever its end.
  for (bool clean : {true, false}) launch::aot_assemble(m.drop_id, "", clean, false);
  EXPECT_TRUE(fs::exists(dir / launch::kAotPending));
  EXPECT_TRUE(fs::exists(dir / launch::aot_configuration_name(fp_b)));

  launch::aot_assemble(m.drop_id, fp_b, true, false);
  EXPECT_EQ(read_text(dir / launch::kAotFingerprint), fp_b);
  EXPECT_TRUE(fs::exists(dir / launch::kAotCache));
  EXPECT_FALSE(fs::exists(dir / launch::aot_configuration_name(fp_b)));
  EXPECT_EQ(launch::aot_training_tries(dir, fp_b), 0) << "a cache resets B's count";
  EXPECT_EQ(launch::aot_training_tries(dir, fp_a), 2) << "and only B's";
}

// A training run's claim lasts until its assembly is done: a start while the assembly runs does
// not train (it would write the record and the count the assembly is using), so the count goes
// up by one per training run however the runs overlap, and after three the next start does not
// train.
TEST_F(Aot, TheTrainingClaimLastsUntilTheAssemblyIsDone) {
  auto& state = fakes::test_state();
  auto m = aot_meta("java-held-assembler");
  m.drop_id = "aot-claim";
  fs::create_directories(paths::instances_dir() / m.drop_id);
  Assembler assembler(m);
  const fs::path dir = paths::instances_dir() / m.drop_id;
  clear_aot_files(dir);
  const std::string fp = launch::aot_fingerprint(m, {"-Xmx2G"});
  for (int run = 1; run <= 3; ++run) {
    ASSERT_TRUE(launch::claim_training(state, m.drop_id)) << "run " << run;
    ASSERT_EQ(launch::aot_cache_job(m, {"-Xmx2G"}, "/j", true).size(), 2u) << "run " << run;
    EXPECT_EQ(launch::aot_training_tries(dir, fp), run);
    std::ofstream(dir / launch::aot_configuration_name(fp)) << "recording";
    assembler.hold(/*fail=*/true);
    launch::spawn_aot_assemble(state, m.drop_id, fp, true, false);
    ASSERT_TRUE(assembler.started()) << "run " << run;
    // The next start comes while the assembly runs: it does not train.
    EXPECT_FALSE(launch::claim_training(state, m.drop_id)) << "run " << run;
    EXPECT_TRUE(launch::aot_cache_job(m, {"-Xmx2G"}, "/j", false).empty());
    EXPECT_EQ(launch::aot_training_tries(dir, fp), run);
    assembler.go();
    ASSERT_TRUE(support::wait_until([&] { return !launch::training_claimed(state, m.drop_id); })) << "run " << run;
    EXPECT_FALSE(fs::exists(dir / launch::aot_configuration_name(fp)));
    EXPECT_FALSE(fs::exists(dir / launch::kAotCache)) << "the assembly failed";
  }
  ASSERT_TRUE(launch::claim_training(state, m.drop_id));
  EXPECT_TRUE(launch::aot_cache_job(m, {"-Xmx2G"}, "/j", true).empty()) << "three training runs made no cache";
  launch::release_training(state, m.drop_id);

  // A run that does become a cache: the claim goes after the cache is in place.
  fs::remove(dir / launch::kAotTries);
  ASSERT_TRUE(launch::claim_training(state, m.drop_id));
  ASSERT_EQ(launch::aot_cache_job(m, {"-Xmx2G"}, "/j", true).size(), 2u);
  std::ofstream(dir / launch::aot_configuration_name(fp)) << "recording";
  assembler.hold(/*fail=*/false);
  launch::spawn_aot_assemble(state, m.drop_id, fp, true, false);
  ASSERT_TRUE(assembler.started());
  EXPECT_TRUE(launch::training_claimed(state, m.drop_id));
  assembler.go();
  ASSERT_TRUE(support::wait_until([&] { return !launch::training_claimed(state, m.drop_id); }));
  EXPECT_EQ(read_text(dir / launch::kAotFingerprint), fp);
  EXPECT_EQ(launch::aot_cache_job(m, {"-Xmx2G"}, "/j", false),
            (std::vector<std::string>{"-XX:AOTCache=" + (dir / launch::kAotCache).string()}));
}

// A driver settings database with one predefined profile that lists "predefined-app".
struct FakeDriver {
  struct Profile {
    std::string name;
    bool predefined = false;
    std::map<std::uint32_t, std::uint32_t> settings;
    std::vector<std::u16string> apps;
  };
  std::vector<Profile> profiles = {{"Predefined", true, {}, {u"predefined-app"}}};
  int saves = 0;
  int fail_set_for = 0;
};
FakeDriver* driver = nullptr;

std::u16string text16(const char16_t* s) { return std::u16string(s); }
extern "C" {
int f_ok() { return 0; }
int f_create(void** s) { return *s = driver, 0; }
int f_destroy(void*) { return 0; }
int f_load(void*) { return 0; }
int f_save(void*) { return ++driver->saves, 0; }
int f_find_app(void*, const char16_t* name, void** p, launch::DrsApplication* app) {
  for (auto& pr : driver->profiles)
    for (auto& a : pr.apps)
      if (a == text16(name)) {
        *p = &pr;
        app->is_predefined = pr.predefined;
        return 0;
      }
  return -1;
}
int f_find_profile(void*, const char16_t* name, void** p) {
  for (auto& pr : driver->profiles)
    if (std::u16string(pr.name.begin(), pr.name.end()) == text16(name)) return *p = &pr, 0;
  return -1;
}
int f_create_profile(void*, launch::DrsProfile* rec, void** p) {
  std::u16string n = rec->profile_name;
  driver->profiles.push_back({std::string(n.begin(), n.end()), false, {}, {}});
  *p = &driver->profiles.back();
  return 0;
}
int f_create_app(void*, void* p, launch::DrsApplication* app) {
  static_cast<FakeDriver::Profile*>(p)->apps.push_back(app->app_name);
  return 0;
}
int f_set(void*, void* p, launch::DrsSetting* s) {
  if (static_cast<int>(s->setting_id) == driver->fail_set_for) return -5;
  static_cast<FakeDriver::Profile*>(p)->settings[s->setting_id] = s->current_value;
  return 0;
}
int f_get(void*, void* p, std::uint32_t id, launch::DrsSetting* s) {
  auto& st = static_cast<FakeDriver::Profile*>(p)->settings;
  if (!st.count(id)) return launch::kSettingNotFound;
  s->current_value = st[id];
  return 0;
}
int f_del(void*, void* p, std::uint32_t id) { return static_cast<FakeDriver::Profile*>(p)->settings.erase(id), 0; }
}

gpu_pref::NvapiQuery fake_query() {
  return [](std::uint32_t id) -> void* {
    switch (id) {
      case gpu_pref::kNvapiInitialize: case gpu_pref::kNvapiUnload: return reinterpret_cast<void*>(&f_ok);
      case 0x0694D52E: return reinterpret_cast<void*>(&f_create);
      case 0xDAD9CFF8: return reinterpret_cast<void*>(&f_destroy);
      case 0x375DBD6B: return reinterpret_cast<void*>(&f_load);
      case 0xFCBC7E14: return reinterpret_cast<void*>(&f_save);
      case 0xEEE566B2: return reinterpret_cast<void*>(&f_find_app);
      case 0x7E4A9A0B: return reinterpret_cast<void*>(&f_find_profile);
      case 0xCC176068: return reinterpret_cast<void*>(&f_create_profile);
      case 0x4347A9DE: return reinterpret_cast<void*>(&f_create_app);
      case 0x577DD202: return reinterpret_cast<void*>(&f_set);
      case 0x73BF8338: return reinterpret_cast<void*>(&f_get);
      case 0xE4A26362: return reinterpret_cast<void*>(&f_del);
      default: return nullptr;
    }
  };
}

using DriverProfile = Env;

TEST_F(DriverProfile, TheGameProgramGetsItsOwnProfileEntryByFullPath) {
  FakeDriver d;
  driver = &d;
  d.profiles.reserve(8);
  const fs::path javaw = "/data/java/java-runtime-delta/bin/java";
  launch::DriverChoices on{true, true, true};
  EXPECT_FALSE(launch::apply_driver_profile(fake_query(), javaw, on));
  ASSERT_EQ(d.profiles.size(), 2u);
  const auto& ours = d.profiles[1];
  EXPECT_EQ(ours.name, "Ostrel");
  ASSERT_EQ(ours.apps.size(), 1u);
  EXPECT_EQ(ours.apps[0], u"/data/java/java-runtime-delta/bin/java");
  EXPECT_EQ(ours.settings, (std::map<std::uint32_t, std::uint32_t>{
                               {0x00AC8497, 0x00400000}, {0x20C1221E, 2}, {0x1057EB71, 1}, {0x00A879CF, 0x08416747}}));
  EXPECT_EQ(d.saves, 1);
  // Switched off again: the launcher's own values go, nothing else changes.
  EXPECT_FALSE(launch::apply_driver_profile(fake_query(), javaw, {false, true, false}));
  EXPECT_EQ(d.profiles[1].settings.count(0x20C1221E), 0u);
  EXPECT_EQ(d.profiles[1].settings.count(0x1057EB71), 1u);
  EXPECT_EQ(d.saves, 2);
  EXPECT_FALSE(launch::apply_driver_profile(fake_query(), javaw, {false, true, false}));
  EXPECT_EQ(d.saves, 2) << "nothing changed, nothing saved";

  // A program the driver lists in a predefined profile is left alone.
  auto err = launch::apply_driver_profile(fake_query(), "predefined-app", on);
  ASSERT_TRUE(err);
  EXPECT_TRUE(d.profiles[0].settings.empty());
  // A failed write ends the steps: nothing is saved.
  d.fail_set_for = 0x00A879CF;
  const int saves = d.saves;
  EXPECT_EQ(launch::apply_driver_profile(fake_query(), "/other/java", on), "SetSetting 0xa879cf failed");
  EXPECT_EQ(d.saves, saves);
  driver = nullptr;
}

TEST_F(DriverProfile, TheMarkerSaysWhenTheStartNeedNotWait) {
  const fs::path javaw = paths::data_dir() / "java" / "c" / "bin" / "java";
  launch::DriverChoices c{true, false, false};
  std::error_code ec;
  fs::remove(launch::drs_marker_path(), ec);
  EXPECT_FALSE(launch::marker_current(javaw, c));
  ASSERT_FALSE(gpu_pref::read_gpu_preference(javaw));
  launch::apply_nvidia_profile(javaw, c);  // no driver on this machine
  EXPECT_TRUE(launch::marker_current(javaw, c));
  EXPECT_FALSE(launch::marker_current(javaw, {false, false, false}));
  EXPECT_FALSE(launch::marker_current("/other/java", c));
  EXPECT_EQ(gpu_pref::read_gpu_preference(javaw), gpu_pref::kHighPerformance);

  // A player's own preference stays; a failed driver stage is tried again next time.
  ASSERT_TRUE(gpu_pref::write_gpu_preference(javaw, std::string(gpu_pref::kPowerSaving)).ok());
  FakeDriver d;
  driver = &d;
  d.fail_set_for = 0x20C1221E;
  launch::apply_nvidia_profile(javaw, c, [] { return std::optional<gpu_pref::NvapiQuery>(fake_query()); });
  driver = nullptr;
  EXPECT_EQ(gpu_pref::read_gpu_preference(javaw), gpu_pref::kPowerSaving);
  EXPECT_FALSE(launch::marker_current(javaw, c));
  ASSERT_TRUE(gpu_pref::write_gpu_preference(javaw, std::nullopt).ok());
  EXPECT_FALSE(gpu_pref::read_gpu_preference(javaw));
  EXPECT_FALSE(gpu_pref::load_nvapi());
}

TEST(StoreLink, OnlyATokenedCheckoutOfTheWebStoreOpens) {
  auto& state = fakes::test_state();
  launch_test::Events events(state);
  const std::string token = "t0k3n";
  auto head = [](const std::string& line, const std::string& extra) { return line + "\r\nHost: 127.0.0.1\r\n" + extra; };
  const std::string good = R"({"url": "https://store.ostrel.dev/checkout?item=cape"})";
  const struct {
    const char* name;
    std::string head, body;
    int status;
  } cases[] = {
      {"another path", head("POST /open HTTP/1.1", "x-ostrel-launcher: t0k3n"), good, 404},
      {"a GET", head("GET /checkout HTTP/1.1", "x-ostrel-launcher: t0k3n"), good, 404},
      {"no token", head("POST /checkout HTTP/1.1", ""), good, 403},
      {"wrong token", head("POST /checkout HTTP/1.1", "x-ostrel-launcher: t0k3m"), good, 403},
      {"another host", head("POST /checkout HTTP/1.1", "X-Ostrel-Launcher: t0k3n"),
       R"({"url": "https://store.ostrel.dev.evil.example/checkout"})", 400},
      {"plain http", head("POST /checkout HTTP/1.1", "X-Ostrel-Launcher: t0k3n"), R"({"url": "http://store.ostrel.dev/"})", 400},
      {"not json", head("POST /checkout HTTP/1.1", "X-Ostrel-Launcher: t0k3n"), "url=x", 400},
      {"the checkout", head("POST /checkout HTTP/1.1", "X-Ostrel-Launcher: t0k3n"), good, 204},
  };
  for (const auto& c : cases) EXPECT_EQ(store_ipc::handle_request(state, c.head, c.body, token).status, c.status) << c.name;
  auto opened = events.named("store://checkout");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].payload["url"], "https://store.ostrel.dev/checkout?item=cape");
}

}  // namespace
