#include "fake_game.hpp"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace fakes::game {

int release_feature(const std::filesystem::path& release_file) {
  std::ifstream in(release_file);
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "JAVA_VERSION=\"";
    if (line.rfind(key, 0) != 0) continue;
    std::string version = line.substr(key.size());
    if (version.rfind("1.", 0) == 0) version = version.substr(2);
    try {
      return std::stoi(version);
    } catch (...) {
      return 0;
    }
  }
  return 0;
}

std::optional<Jdk> find_jdk(int min_feature, const std::filesystem::path& root) {
  std::optional<Jdk> best;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
    std::filesystem::path home = entry.path();
    if (!std::filesystem::is_regular_file(home / "bin" / "java", ec)) continue;
    int feature = release_feature(home / "release");
    if (feature < min_feature) continue;
    if (!best || feature > best->feature || (feature == best->feature && home < best->home)) best = Jdk{home, feature};
  }
  return best;
}

std::filesystem::path game_jar() { return OSTREL_FAKE_GAME_JAR; }
std::filesystem::path loader_jar() { return OSTREL_FAKE_LOADER_JAR; }
std::filesystem::path native_java() { return OSTREL_FAKE_NATIVE_JAVA; }

// Written beside and renamed into place: a test that starts two games on the same scenario file
// rewrites it while the first game may still be reading it, which must see the whole file.
std::filesystem::path write_scenario(const std::filesystem::path& file, const std::vector<std::string>& commands) {
  static std::atomic<unsigned> written{0};
  auto temp = file;
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(written++);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    for (const auto& c : commands) out << c << '\n';
  }
  std::filesystem::rename(temp, file);
  return file;
}

namespace {

std::string shell_quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string java_forwarder(const Jdk& jdk, const std::vector<std::string>& leading) {
  std::string command = shell_quoted((jdk.home / "bin" / "java").string());
  for (const auto& a : leading) command += " " + shell_quoted(a);
  // The launcher sizes the heap from the host's memory (up to 4 GiB, pre-touched) and records the
  // AOT cache on a drop's first start, which holds the JVM's exit for minutes on a busy machine.
  // The fake game needs neither: each flag keeps its place with a small fixed heap instead, and
  // the recording flags are left out (the launcher then finds no configuration to assemble) unless
  // OSTREL_FAKE_GAME_AOT is set, for the tests about the cache. An argument file (@FILE: one
  // argument a line, in double quotes) is rewritten the same way in place.
  return "#!/bin/sh\n"
         "for a do\n"
         "  shift\n"
         "  case $a in\n"
         "    @*) sed -i -e 's/^\"-Xmx[^\"]*\"$/\"-Xmx256m\"/' -e 's/^\"-Xms[^\"]*\"$/\"-Xms16m\"/' \\\n"
         "          -e 's/^\"-XX:SoftMaxHeapSize=[^\"]*\"$/\"-XX:SoftMaxHeapSize=256m\"/' \\\n"
         "          -e 's/^\"-XX:+AlwaysPreTouch\"$/\"-XX:-AlwaysPreTouch\"/' \\\n"
         "          -e 's/^\"-XX:+UseZGC\"$/\"-XX:+UseSerialGC\"/' -e 's/^\"-XX:+UseG1GC\"$/\"-XX:+UseSerialGC\"/' \"${a#@}\"\n"
         "        [ -n \"$OSTREL_FAKE_GAME_AOT\" ] ||\n"
         "          sed -i -e '/^\"-XX:AOTMode=record\"$/d' -e '/^\"-XX:AOTConfiguration=/d' \"${a#@}\" ;;\n"
         "    -Xmx*) a=-Xmx256m ;;\n"
         "    -Xms*) a=-Xms16m ;;\n"
         "    -XX:SoftMaxHeapSize=*) a=-XX:SoftMaxHeapSize=256m ;;\n"
         "    -XX:+AlwaysPreTouch) a=-XX:-AlwaysPreTouch ;;\n"
         "    -XX:+UseZGC|-XX:+UseG1GC) a=-XX:+UseSerialGC ;;\n"
         "    -XX:AOTMode=record|-XX:AOTConfiguration=*) [ -n \"$OSTREL_FAKE_GAME_AOT\" ] || continue ;;\n"
         "  esac\n"
         "  set -- \"$@\" \"$a\"\n"
         "done\n"
         "exec " + command + " \"$@\"\n";
}

}  // namespace fakes::game
