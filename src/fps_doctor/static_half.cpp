/*
 * Gathers what can be learned of an instance from outside the game and turns it into findings.
 * diagnose_static picks the drop, fills one DiagnosisInputs from the settings, the account store,
 * the game folder's option files, the display and the system's memory, then hands it to
 * apply_rules. The rules are given just that struct, so a fact has to be in place before the call.
 * The running game is looked up on the side: list_processes takes a listing of /proc,
 * find_game_process searches it, and the pid goes into the result, not to the rules.
 */
#include "fps_doctor/static_half.hpp"

#include <algorithm>
#include <charconv>

#include "auth/store.hpp"
#include "platform/gpu_pref.hpp"
#include "bench_tier/tool_run.hpp"
#include "bench_tier/topology.hpp"
#include "instance/options.hpp"
#include "jre/installer.hpp"
#include "paths/paths.hpp"
#include "platform/display.hpp"
#include "settings/file.hpp"
#include "settings/memory.hpp"
#include "util/text.hpp"

namespace fps_doctor {

namespace fs = std::filesystem;

namespace {

// ASCII lower case: paths and arguments here are compared without letter case.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// A file that cannot be read and one that is not valid UTF-8 look the same to callers: empty text,
// which the option readers then get like any other. The limit 16 << 20 is 16 MiB.
std::string read_text_or_empty(const fs::path& p) {
  auto text = util::read_regular_file(p, 16 << 20);
  if (!text || !util::valid_utf8(*text)) return {};
  return *text;
}

}  // namespace

std::vector<ProcessEntry> list_processes(const fs::path& proc) {
  std::vector<ProcessEntry> out;
  std::error_code ec;
  for (fs::directory_iterator it(proc, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::uint32_t pid = 0;
    auto [p, e] = std::from_chars(name.data(), name.data() + name.size(), pid);
    // Process folders are named by pid alone: "4242" is consumed to its end and kept, while "self"
    // fails to parse and "12ab" stops short at "ab", so both are skipped.
    if (e != std::errc() || p != name.data() + name.size()) continue;
    ProcessEntry entry;
    entry.pid = pid;
    std::error_code lec;
    fs::path exe = fs::read_symlink(it->path() / "exe", lec);
    // The link may be unreadable, as for another user's process; exe then stays empty and the
    // entry is still listed.
    if (!lec) entry.exe = util::lossy_utf8(exe.string());
    fs::path cwd = fs::read_symlink(it->path() / "cwd", lec);
    if (!lec) entry.cwd = util::lossy_utf8(cwd.string());
    auto cmdline = platform::read_kernel_file(it->path() / "cmdline", 1 << 20);
    if (!cmdline) continue;
    std::string_view rest = *cmdline;
    // Arguments end in NUL, so "java\0-version\0" gives two entries and the empty rest after the
    // last NUL adds none; an empty argument in the middle is kept.
    while (!rest.empty()) {
      std::size_t nul = rest.find('\0');
      entry.args.push_back(util::lossy_utf8(rest.substr(0, nul)));
      if (nul == std::string_view::npos) break;
      rest.remove_prefix(nul + 1);
    }
    out.push_back(std::move(entry));
  }
  return out;
}

std::optional<std::uint32_t> find_game_process(const std::vector<ProcessEntry>& processes, const fs::path& game_dir,
                                               const std::vector<std::uint32_t>& own_games) {
  const std::string want = lower(game_dir.string());
  for (const ProcessEntry& p : processes) {
    if (!p.exe) continue;
    std::string file = lower(fs::path(*p.exe).filename().string());
    if (file != "java" && file != "javaw" && file != "java.exe" && file != "javaw.exe") continue;
    bool knot = false, dir = false;
    for (std::size_t i = 0; i < p.args.size(); ++i) {
      std::string a = lower(p.args[i]);
      knot = knot || a.find("knotclient") != std::string::npos;
      // The folder must be the argument right after the flag, and is compared as text, not
      // resolved on disk.
      if (a == "--gamedir" && i + 1 < p.args.size() && util::trim_double_quotes(lower(p.args[i + 1])) == want)
        dir = true;
    }
    // The launcher starts the game with its arguments in a file (`java @file`) and in its folder:
    // such a process is the game only when it is one the launcher started.
    const bool own = std::find(own_games.begin(), own_games.end(), p.pid) != own_games.end();
    const bool in_folder = p.cwd && lower(*p.cwd) == want;
    if ((knot && dir) || (own && in_folder)) return p.pid;
  }
  return std::nullopt;
}

StaticDiagnosis diagnose_static(const std::optional<std::string>& requested_drop,
                                const std::function<std::vector<std::uint32_t>(const std::string&)>& own_games) {
  StaticDiagnosis out;
  settings::Settings s = settings::load();
  std::optional<std::string> drop = instance::pick_drop(requested_drop, s);
  if (!drop) {
    out.findings.push_back(no_instance_finding());
    return out;
  }
  DiagnosisInputs in;
  in.drop_id = *drop;
  auto store = auth::store::load();
  if (store.ok() && store->active)
    for (const auto& a : store->accounts)
      if (a.profile.id == *store->active) in.account_id = a.profile.id;
  in.game_dir = paths::account_game_dir(*drop, in.account_id ? std::optional<std::string_view>(*in.account_id)
                                                             : std::optional<std::string_view>());
  in.meta = instance::load_instance_meta(*drop);
  in.video = read_options_txt(read_text_or_empty(in.game_dir / "options.txt"));
  in.iris = read_iris_properties(read_text_or_empty(in.game_dir / "config" / "iris.properties"));
  platform::DisplayFacts display = platform::display_facts();
  in.refresh_hz = display.refresh_hz;
  in.adaptive_sync_on = display.adaptive_sync_on;
  in.adapters = platform::display_adapters(bench_tier::sysfs_root());
  // Needs game_dir set, as both tests compare against it; without a callback the list of own games
  // is empty and the arguments alone decide.
  out.game_pid = find_game_process(list_processes(), in.game_dir,
                                   own_games ? own_games(*drop) : std::vector<std::uint32_t>{});
  if (in.meta) in.gpu_preference = gpu_pref::read_gpu_preference(jre::javaw_path(in.meta->java_component).string());
  in.renderer = instance::read_backend_preference(in.game_dir);
  in.total_ram_mib = settings::total_memory_mib();
  in.settings = std::move(s);
  out.findings = apply_rules(in);
  out.drop_id = std::move(*drop);
  // Moved out only after apply_rules, since the rules read in.meta.
  out.meta = std::move(in.meta);
  return out;
}

}  // namespace fps_doctor
