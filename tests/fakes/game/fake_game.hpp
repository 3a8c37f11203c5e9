// The scriptable fake game and where to run it. The Java fake game is a client jar whose main
// class is net.minecraft.client.main.Main, started through the fake loader jar's
// net.fabricmc.loader.impl.launch.knot.KnotClient; both are compiled for release 17 at build time.
// The native fake `java` covers byte-level cases. Scenarios: tests/fakes/README.md.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fakes::game {

inline constexpr const char* kScenarioVariable = "OSTREL_FAKE_GAME_SCENARIO";
inline constexpr const char* kOutVariable = "OSTREL_FAKE_GAME_OUT";
inline constexpr const char* kLoaderMainClass = "net.fabricmc.loader.impl.launch.knot.KnotClient";
inline constexpr const char* kGameMainClass = "net.minecraft.client.main.Main";
inline constexpr const char* kNoJdk = "skipped: no JDK \xE2\x89\xA5 24";

struct Jdk {
  std::filesystem::path home;  // holds bin/java and release
  int feature = 0;             // 25 for "25.0.3"
};

// The newest JDK under `root` whose release file names JAVA_VERSION with a feature number of at
// least `min_feature` and that has bin/java. Tests skip with kNoJdk when there is none.
std::optional<Jdk> find_jdk(int min_feature = 24, const std::filesystem::path& root = "/usr/lib/jvm");

// The feature number of a release file's JAVA_VERSION ("1.8.0_x" counts as 8); 0 when unreadable.
int release_feature(const std::filesystem::path& release_file);

std::filesystem::path game_jar();    // the fake client jar
std::filesystem::path loader_jar();  // the fake loader jar
std::filesystem::path native_java(); // the native fake program

// Writes the scenario commands, one a line, to `file` and returns it.
std::filesystem::path write_scenario(const std::filesystem::path& file, const std::vector<std::string>& commands);

// A shell script that runs the JDK's java with every argument, for a runtime's bin/java;
// `leading` arguments (a game's own properties, say) go before the launcher's.
std::string java_forwarder(const Jdk& jdk, const std::vector<std::string>& leading = {});

}  // namespace fakes::game

// In a test body: declares `jdk` or skips the test visibly.
#define FAKES_REQUIRE_JDK(jdk)                                    \
  auto jdk##_found = ::fakes::game::find_jdk();                   \
  if (!jdk##_found) GTEST_SKIP() << ::fakes::game::kNoJdk;        \
  const ::fakes::game::Jdk& jdk = *jdk##_found
