/*
 * Builds the Java command line of one start from a version description, an instance record,
 * settings and an identity. build_launch_command fills one variable table; the description's
 * arguments reach it through append_rule_args and the record's Fabric arguments through
 * substitute_vars, so both see the same values. The memory setting passes through bounded_memory
 * and then heap_mib, and the resulting heap also selects the garbage collector. The functions
 * share no mutable state.
 */
#include "launch/command_line.hpp"

#include <unistd.h>

#include <algorithm>
#include <fmt/format.h>

#include "paths/data_folders.hpp"
#include "paths/paths.hpp"
#include "settings/memory.hpp"
#include "util/fs.hpp"
#include "util/text.hpp"

namespace launch {

namespace fs = std::filesystem;

MachineFacts this_machine_facts() {
  MachineFacts f;
  f.total_memory_mib = settings::total_memory_mib();
  long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf gives -1 when it can't tell the count; that becomes 0, which build_launch_command
  // treats as unknown.
  f.logical_processors = n > 0 ? static_cast<unsigned>(n) : 0;
  return f;
}

std::string display_text(const fs::path& p) {
  const std::string& s = p.native();
  if (util::valid_utf8(s)) return s;
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the sequence length: 0xE2 >> 4 is 14, so 3 bytes. A stray
    // continuation byte such as 0x80 matches no case and gives 0.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len && i + len <= s.size() && util::valid_utf8(std::string_view(s).substr(i, len))) {
      out.append(s, i, len);
      i += len;
    } else {
      // One replacement stands for one bad byte, and the scan moves on by one only, so a good
      // character after a broken one survives: the bytes E2 41 give U+FFFD and then "A".
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

std::string substitute_vars(std::string_view text, const Vars& vars) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t open = text.find("${", i);
    if (open == std::string_view::npos) break;
    // The first '}' closes the name, so "${a${b}" looks up "a${b". Leaving the loop here or above
    // keeps i in place, and the tail from i is copied unchanged after the loop.
    std::size_t close = text.find('}', open + 2);
    if (close == std::string_view::npos) break;
    out.append(text.substr(i, open - i));
    // In "a${x}b", open is 1 and close is 4, so the name is the one character at 3 and the scan
    // resumes at 5.
    auto it = vars.find(std::string(text.substr(open + 2, close - open - 2)));
    if (it != vars.end()) out += it->second;
    else out.append(text.substr(open, close - open + 1));
    i = close + 1;
  }
  out.append(text.substr(i));
  return out;
}

void append_rule_args(std::vector<std::string>& out, const piston::Argument& arg, const Vars& vars,
                      const platform::Identity& machine) {
  if (const auto* plain = std::get_if<std::string>(&arg)) {
    out.push_back(substitute_vars(*plain, vars));
    return;
  }
  const auto& cond = std::get<piston::ConditionalArgument>(arg);
  if (!piston::rules_allow(cond.rules, piston::FeatureMap{}, machine)) return;
  // A list value adds each word as an argument of its own; words are not joined or split at
  // spaces.
  if (const auto* one = std::get_if<std::string>(&cond.value)) out.push_back(substitute_vars(*one, vars));
  else
    for (const auto& w : std::get<std::vector<std::string>>(cond.value)) out.push_back(substitute_vars(w, vars));
}

lib::Result<piston::VersionJson> check_version_details(std::string_view version_id) {
  auto bytes = util::read_file(paths::cache_dir() / (std::string(version_id) + ".json"));
  // Any failed read gives this message, not just a missing file. A file that reads but doesn't
  // parse returns the parser's result instead.
  if (!bytes.ok())
    return lib::fail(lib::CommandError::state(
        fmt::format("Ostrel is missing the details for {} — press Play to fetch them again.", version_id)));
  return piston::parse_version_json(*bytes);
}

std::uint32_t heap_mib(const std::optional<std::uint32_t>& memory_mib, std::uint64_t total) {
  // The setting is taken unchanged, so a caller that needs limits must run bounded_memory first.
  // Without a setting, 8192 MiB or unknown memory gives 2048, 12288 gives 3072 and 16384 gives
  // 4096.
  if (memory_mib) return *memory_mib;
  if (total == 0 || total <= 8192) return 2048;
  if (total <= 12288) return 3072;
  return 4096;
}

std::optional<std::uint32_t> bounded_memory(const std::optional<std::uint32_t>& memory_mib, std::uint64_t total) {
  if (!memory_mib) return std::nullopt;
  constexpr std::uint32_t kFloor = 512;
  std::uint64_t v = std::max<std::uint64_t>(*memory_mib, kFloor);
  if (total > 0) {
    std::uint64_t reserve = std::min<std::uint64_t>(1024, total / 4);
    // With 4096 MiB in total the reserve is 1024 and the ceiling 3072; with 2048 they are 512 and
    // 1536. The floor wins on tiny machines, so the ceiling never drops below 512.
    std::uint64_t ceiling = std::max<std::uint64_t>(kFloor, total - reserve);
    v = std::min(v, ceiling);
  }
  return static_cast<std::uint32_t>(v);
}

bool is_private_mod_property(std::string_view arg) {
  return arg.starts_with("-Dostrel.dev") || arg.starts_with("-Dostrel.presence.insecure") ||
         arg.starts_with("-Dostrel.packs.dir");
}

void strip_private_mod_properties(std::vector<std::string>& jvm_args) {
  std::erase_if(jvm_args, [](const std::string& a) { return is_private_mod_property(a); });
}

LaunchCommand build_launch_command(const piston::VersionJson& version, const instance::InstanceMeta& meta,
                                   const settings::Settings& settings, const Identity& who, const fs::path& game_dir,
                                   const MachineFacts& facts) {
  const platform::Identity& machine = *facts.machine;
  const fs::path instance_dir = paths::instances_dir() / meta.drop_id;
  const fs::path natives = instance_dir / "natives";
  const fs::path mods = instance_dir / "mods";
  const std::string sep(1, machine.classpath_separator);
  std::string classpath;
  // The separator goes only between entries, because Java reads an empty class path entry as the
  // current folder.
  for (std::size_t i = 0; i < meta.classpath.size(); ++i) classpath += (i ? sep : "") + meta.classpath[i];

  // The access token enters any argument that names its variable, so the finished command must be
  // handled as a secret.
  const Vars vars = {
      {"auth_player_name", who.name},
      {"version_name", meta.version_id},
      {"game_directory", display_text(game_dir)},
      {"assets_root", display_text(paths::assets_dir())},
      {"assets_index_name", meta.asset_index_id},
      {"auth_uuid", who.id},
      {"auth_access_token", who.access_token},
      {"clientid", "ostrel"},
      {"auth_xuid", ""},
      {"user_type", "msa"},
      {"version_type", version.type},
      {"natives_directory", display_text(natives)},
      {"launcher_name", std::string(kLauncherName)},
      {"launcher_version", std::string(kLauncherVersion)},
      {"classpath", classpath},
      {"library_directory", display_text(paths::libraries_dir())},
      {"classpath_separator", sep},
  };

  LaunchCommand cmd;
  auto& jvm = cmd.jvm_args;
  for (const auto& a : version.arguments.jvm) append_rule_args(jvm, a, vars, machine);
  for (const auto& a : meta.fabric_jvm_args) jvm.push_back(substitute_vars(a, vars));
  // The JVM keeps the last value of a repeated system property, so this must follow the arguments
  // from the records.
  jvm.push_back("-Dfabric.modsFolder=" + display_text(mods));

  const std::uint32_t heap = heap_mib(bounded_memory(settings.memory_mib, facts.total_memory_mib), facts.total_memory_mib);
  jvm.push_back(fmt::format("-Xmx{}M", heap));
  jvm.push_back(fmt::format("-Xms{}M", heap));
  if (heap <= 3072) {
    jvm.push_back("-XX:+UseG1GC");
    jvm.push_back("-XX:MaxGCPauseMillis=32");
  } else {
    jvm.push_back("-XX:+UseZGC");
    // Widened to 64 bits before the multiplication, which could overflow 32 bits for a huge
    // setting. A heap of 4096 gives 3072.
    jvm.push_back(fmt::format("-XX:SoftMaxHeapSize={}M", static_cast<std::uint64_t>(heap) * 3 / 4));
    jvm.push_back("-XX:+AlwaysPreTouch");
    jvm.push_back("-XX:-ZUncommit");
    jvm.push_back("-XX:-ZProactive");
    if (facts.logical_processors != 0 && facts.logical_processors <= 12) {
      // The JVM requires the unlock option to come before the diagnostic options it unlocks.
      jvm.push_back("-XX:+UnlockDiagnosticVMOptions");
      jvm.push_back("-XX:ZYoungGCThreads=2");
      jvm.push_back("-XX:ZOldGCThreads=1");
    }
  }
  jvm.push_back("--enable-native-access=ALL-UNNAMED");
  if (meta.log_config && meta.log_argument) {
    std::string arg = *meta.log_argument;
    const std::string path = display_text(fs::path(*meta.log_config));
    // "${path}" is not in the variable table, so it is replaced here; 7 is its length. The search
    // resumes behind the inserted path, so a path that itself contains "${path}" can't loop
    // forever.
    for (std::size_t at = arg.find("${path}"); at != std::string::npos; at = arg.find("${path}", at + path.size()))
      arg.replace(at, 7, path);
    jvm.push_back(std::move(arg));
  }
  cmd.main_class = meta.fabric_main_class ? *meta.fabric_main_class : meta.main_class;
  for (const auto& a : version.arguments.game) append_rule_args(cmd.game_args, a, vars, machine);
  for (const auto& a : meta.fabric_game_args) cmd.game_args.push_back(substitute_vars(a, vars));
  return cmd;
}

}  // namespace launch
