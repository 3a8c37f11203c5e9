/*
 * Copies options, hotbar, server list and enabled resource packs from the vanilla folder into each
 * chosen drop, and the worlds once into the shared store. settings_import_body locates and probes
 * the source, picks the target drops and merges what import_into reports for each. Within a drop
 * the packs go first, because the names they leave in the kept set decide which entries
 * rewrite_options lets stay. The probe also serves the scan, so both use the same test for an
 * installation.
 */
#include "import/settings_import.hpp"

#include <sys/stat.h>

#include "import/carry.hpp"
#include "import/foreign.hpp"
#include "import/locate.hpp"
#include "instance/shared_folders.hpp"
#include "paths/safe_name.hpp"
#include "util/copy_tree.hpp"
#include "util/fs.hpp"
#include "util/text.hpp"

namespace import {

namespace {

constexpr std::uint64_t kOptionsCap = 16 * 1024 * 1024;
constexpr std::uint64_t kServersCap = 64 * 1024 * 1024;

// Text that is not valid UTF-8 is treated like a missing file, so the probe then reports no
// options either.
std::optional<std::string> read_options(const fs::path& folder) {
  auto text = util::read_regular_file(folder / "options.txt", kOptionsCap);
  if (!text || !util::valid_utf8(*text)) return std::nullopt;
  return text;
}

// Follows links, so a link whose target is gone does not exist here.
bool exists_following(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec) && !ec;
}

bool is_link(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A regular file that is not a link.
bool is_plain_file(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Copies a regular file of the source (not a link to one) over the drop's file: beside it, then
// renamed over it, so a link the drop's folder holds under that name is replaced, never written
// through.
bool copy_file_over(const fs::path& from, const fs::path& to) {
  return util::copy_regular_file(from, to, {.follow_source_link = false}).ok();
}

// What one drop received. packs also counts packs the drop already had, so it tells how many are
// in place, not how many were copied.
struct DropOutcome {
  bool options = false, legacy = false, servers = false, hotbar = false;
  std::uint32_t packs = 0;
};

// Adds to kept the enabled packs that are in the drop afterwards. A pack that is missing, linked
// or not copied stays out of kept and so drops out of the rewritten options, without an error.
// Failing to create the pack folder does return one.
lib::Status copy_packs(const fs::path& source, const fs::path& game, std::string_view options_text,
                       std::set<std::string>& kept, std::uint32_t& count) {
  for (const std::string& name : enabled_file_packs(options_text)) {
    // The names come out of a text file and are joined to paths below, so one that is not a safe
    // name is skipped.
    if (!paths::is_safe_name(name)) continue;
    const fs::path from = source / "resourcepacks" / name;
    if (!exists_following(from) || is_link(from)) continue;
    std::error_code ec;
    fs::create_directories(game / "resourcepacks", ec);
    if (ec) return lib::fail(util::io_error(ec));
    const fs::path to = game / "resourcepacks" / name;
    // A pack already in the drop is left as it is, not refreshed from the source, but it still
    // counts as kept.
    if (exists_following(to)) {
      kept.insert(name);
      ++count;
      continue;
    }
    // A pack can be an unpacked folder or a single file, and the two need different copies.
    bool copied = fs::is_directory(from, ec) ? util::copy_dir_tree(from, to).ok() : copy_file_over(from, to);
    if (copied) {
      kept.insert(name);
      ++count;
    }
  }
  return {};
}

lib::Result<DropOutcome> import_into(const fs::path& source, const fs::path& game, ImportSwitches sw) {
  DropOutcome out;
  std::error_code ec;
  fs::create_directories(game, ec);
  if (ec) return lib::fail(util::io_error(ec));
  std::optional<std::string> text = read_options(source);
  std::set<std::string> kept;
  // Has to run before the options are written. With packs switched off kept stays empty, and
  // rewrite_options filters both lists against an empty set.
  if (sw.packs && text) OSTREL_CHECK(copy_packs(source, game, *text, kept, out.packs));
  if (sw.options) {
    // Options in the legacy form are flagged and not written, so the drop keeps the options.txt it
    // has.
    if (text && is_legacy_options(*text)) {
      out.legacy = true;
    } else if (text) {
      OSTREL_CHECK(util::write_file_atomic(game / "options.txt", rewrite_options(*text, kept)));
      out.options = true;
    }
    // The hotbar follows the options switch, and is copied even when the options text was legacy
    // or unreadable.
    if (is_plain_file(source / "hotbar.nbt")) out.hotbar = copy_file_over(source / "hotbar.nbt", game / "hotbar.nbt");
  }
  if (sw.servers && is_plain_file(source / "servers.dat"))
    out.servers = copy_file_over(source / "servers.dat", game / "servers.dat");
  return out;
}

}  // namespace

// ordered_json keeps the keys in the order written here. An unknown server count becomes null,
// which keeps it apart from a list of 0 servers.
nlohmann::ordered_json to_json(const ImportScan& s) {
  nlohmann::ordered_json layouts = nlohmann::ordered_json::array();
  for (const ImportScanLayout& l : s.layouts)
    layouts.push_back({{"client", client_text(l.client)}, {"label", l.label}, {"path", l.path},
                       {"widgets", l.widgets}, {"mapped", l.mapped}, {"enabled", l.enabled}});
  return {{"source", s.source},
          {"has_options", s.has_options},
          {"legacy_options", s.legacy_options},
          {"has_servers", s.has_servers},
          {"server_count", s.server_count ? nlohmann::ordered_json(*s.server_count) : nlohmann::ordered_json(nullptr)},
          {"active_packs", s.active_packs},
          {"total_packs", s.total_packs},
          {"worlds", s.worlds},
          {"has_hotbar", s.has_hotbar},
          {"clients", s.clients},
          {"layouts", std::move(layouts)}};
}

nlohmann::ordered_json to_json(const ImportSummary& s) {
  return {{"drops", s.drops},     {"options", s.options}, {"legacy_options", s.legacy_options},
          {"servers", s.servers}, {"hotbar", s.hotbar},   {"packs", s.packs},
          {"worlds", s.worlds},   {"skipped_running", s.skipped_running}};
}

std::optional<std::uint32_t> server_list_count(std::string_view bytes) {
  static constexpr char kHeader[] = {0x09, 0x00, 0x07, 's', 'e', 'r', 'v', 'e', 'r', 's', 0x0A};
  // The length is passed along because the header contains a zero byte, at which a plain C string
  // would end.
  std::size_t at = bytes.find(std::string_view(kHeader, sizeof(kHeader)));
  // A match lies wholly inside the text, so the subtraction cannot wrap. Fewer than the four bytes
  // of the count after it give nothing.
  if (at == std::string_view::npos || bytes.size() - at - sizeof(kHeader) < 4) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at + sizeof(kHeader));
  // The count is stored high byte first: 00 00 01 02 gives 258. Each byte is widened to 32 bits
  // unsigned before its shift.
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

std::optional<ImportScan> probe_vanilla_install(const fs::path& folder) {
  ImportScan s;
  std::optional<std::string> text = read_options(folder);
  s.has_options = text.has_value();
  s.legacy_options = text && is_legacy_options(*text);
  std::error_code ec;
  // Counts whatever entries the folder holds, whether or not they are packs; a missing folder
  // counts 0.
  for (fs::directory_iterator it(folder / "resourcepacks", ec), end; !ec && it != end; it.increment(ec)) ++s.total_packs;
  if (text) {
    // Lists the enabled packs that are really there, so the list can be shorter than the one in
    // the options text.
    for (const std::string& name : enabled_file_packs(*text))
      if (paths::is_safe_name(name) && exists_following(folder / "resourcepacks" / name)) s.active_packs.push_back(name);
  }
  std::optional<std::string> servers = util::read_regular_file(folder / "servers.dat", kServersCap);
  s.has_servers = servers.has_value();
  s.has_hotbar = is_plain_file(folder / "hotbar.nbt");
  s.worlds = list_worlds(folder);
  // A hotbar file alone does not make an installation, so it is absent from this test.
  if (!s.has_options && s.total_packs == 0 && !s.has_servers && s.worlds.empty()) return std::nullopt;
  s.source = display_path(folder);
  if (servers) s.server_count = server_list_count(*servers);
  return s;
}

// Goes line by line and copies a line unchanged unless it is one of the two pack lists. For
// example "a:1\nb:2" becomes "a:1\r\nb:2\r\n".
std::string rewrite_options(std::string_view text, const std::set<std::string>& kept) {
  std::string out;
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // The npos case needs its own branch: npos + 1 wraps to 0, which would hand back the same text
    // forever. A newline at the very end leaves an empty rest and adds no blank line.
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    // Without this, CRLF input would come out with two carriage returns on a line.
    if (nl != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Splits at the first colon, so a value may hold further colons.
    std::size_t colon = line.find(':');
    std::string_view key = colon == std::string_view::npos ? line : line.substr(0, colon);
    if (colon != std::string_view::npos && (key == "resourcePacks" || key == "incompatibleResourcePacks")) {
      out.append(key);
      out += ':';
      out += filter_pack_list(line.substr(colon + 1), kept);
    } else {
      out.append(line);
    }
    out += "\r\n";
  }
  return out;
}

lib::Result<ImportSummary> settings_import_body(const std::optional<std::string>& drop_id, ImportSwitches sw,
                                                const InUse& in_use) {
  const std::string none = "No existing Minecraft installation found";
  auto source = locate_vanilla_install();
  // A folder that exists but in which the probe finds nothing gives the same error as no folder.
  if (!source || !probe_vanilla_install(*source)) return lib::fail(lib::CommandError::state(none));
  // A given drop is taken without asking whether it is installed; without one, the installed drops
  // are the targets.
  std::vector<std::string> targets = drop_id ? std::vector<std::string>{*drop_id} : installed_drops();
  if (targets.empty())
    return lib::fail(lib::CommandError::state("No installed version to import into \u2014 press Play once first"));
  ImportSummary summary;
  // Done once and before the drops, so the worlds are copied even if each drop turns out to be
  // running. The false brings back recorded worlds that the store lacks.
  if (sw.worlds) {
    const fs::path shared = instance::shared_player_dir();
    summary.worlds = copy_worlds(*source, shared / "saves", shared / "worlds-swept.json", false);
  }
  for (const std::string& d : targets) {
    // Such a name appears in neither list of the summary.
    if (!paths::is_safe_name(d)) continue;
    if (in_use && in_use(d)) {
      summary.skipped_running.push_back(d);
      continue;
    }
    OSTREL_TRY(DropOutcome o, import_into(*source, drop_game_dir(d), sw));
    // The flags are true when at least one drop got the item, not when all of them did.
    summary.options = summary.options || o.options;
    summary.legacy_options = summary.legacy_options || o.legacy;
    summary.servers = summary.servers || o.servers;
    summary.hotbar = summary.hotbar || o.hotbar;
    // The drops share one source, so a sum would count the same packs repeatedly: drops with 3 and
    // 5 packs report 5.
    summary.packs = std::max(summary.packs, o.packs);
    summary.drops.push_back(d);
  }
  return summary;
}

}  // namespace import
