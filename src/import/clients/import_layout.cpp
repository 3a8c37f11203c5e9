/*
 * Brings one client's HUD layout into the features.json of a single drop or of the installed ones.
 * clients_import_layout finds and parses the layout file once, then hands the same mapped layout
 * to merge_into_drop for each target, which reads, merges and rewrites that drop's document under
 * a file lock. merge_modules holds the merge rules and works on the document in memory alone. The
 * ids it reports per drop are gathered into one summary without repeats.
 */
#include "import/clients/import_layout.hpp"

#include <algorithm>
#include <cmath>

#include "auth/store.hpp"
#include "import/foreign.hpp"
#include "import/locate.hpp"
#include "instance/account_dirs.hpp"
#include "paths/safe_name.hpp"
#include "util/fs.hpp"

namespace import {

namespace {

void add_once(std::vector<std::string>& list, const std::string& id) {
  if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

lib::Status merge_into_drop(const fs::path& file, const MappedLayout& layout, bool overwrite,
                            std::vector<std::string>& written, std::vector<std::string>& kept) {
  // The benchmark settings writer and a second import write the same file: one at a time.
  FileLock lock(file);
  // When the read yields no object, the merge starts from this empty one; merge_modules needs an
  // object, since indexing an array or a string by key throws.
  nlohmann::json doc = nlohmann::json::object();
  if (auto read = read_foreign_json(file); read && read->is_object()) doc = std::move(*read);
  merge_modules(doc, layout, overwrite, written, kept);
  std::string text;
  // dump throws on a string that is not valid UTF-8. The text is complete before the write starts,
  // so the file on disk is still untouched then.
  try {
    text = doc.dump(2);
  } catch (const nlohmann::json::exception& e) {
    return lib::fail(lib::CommandError::json(e.what()));
  }
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) return lib::fail(util::io_error(ec));
  return util::write_file_atomic(file, text);
}

}  // namespace

nlohmann::ordered_json to_json(const LayoutImportSummary& s) {
  return {{"client", client_text(s.client)}, {"label", s.label}, {"drops", s.drops}, {"written", s.written},
          {"kept", s.kept}, {"unmapped", s.unmapped}, {"skipped_running", s.skipped_running}};
}

fs::path drop_game_dir(const std::string& drop_id) {
  return instance::active_account_game_dir(drop_id, auth::store::load());
}

// The float is widened before the product, which matters near a half: 1.15f lies slightly below
// 1.15, so it gives 11.4999..., rounds to 11 and comes out as 1.1, while 1.7f comes out as 1.7.
double one_decimal(float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; }

void merge_modules(nlohmann::json& doc, const MappedLayout& layout, bool overwrite, std::vector<std::string>& written,
                   std::vector<std::string>& kept) {
  if (!doc.contains("schema")) doc["schema"] = 1;
  if (!doc.contains("modules") || !doc["modules"].is_object()) doc["modules"] = nlohmann::json::object();
  nlohmann::json& modules = doc["modules"];
  for (const HudModule& m : layout.modules) {
    nlohmann::json entry = nlohmann::json::object();
    if (modules.contains(m.id)) {
      if (!overwrite) {
        add_once(kept, m.id);
        continue;
      }
      // Starting from the existing entry keeps those of its keys that are not set below.
      if (modules[m.id].is_object()) entry = modules[m.id];
    }
    entry["enabled"] = m.enabled;
    // Without an anchor, as for a module whose widgets are all off, the position and scale already
    // in the entry stay as they are.
    if (m.anchor) {
      entry["anchor"] = std::string(anchor_name(*m.anchor));
      entry["x"] = one_decimal(m.x);
      entry["y"] = one_decimal(m.y);
      entry["scale"] = one_decimal(m.scale);
    }
    if (!m.options.empty()) {
      if (!entry.contains("options") || !entry["options"].is_object()) entry["options"] = nlohmann::json::object();
      for (const auto& [k, v] : m.options) entry["options"][k] = v;
    }
    modules[m.id] = std::move(entry);
    add_once(written, m.id);
  }
}

lib::Result<LayoutImportSummary> clients_import_layout(LayoutClient client, const std::optional<std::string>& drop_id,
                                                       bool overwrite, const InUse& in_use, const fs::path& home) {
  const std::string name(client_label(client));
  fs::path game = locate_vanilla_install().value_or(fs::path());
  auto file = clients_layout_file(client, game, home);
  if (!file) return lib::fail(lib::CommandError::state("No " + name + " settings found on this PC"));
  // Only a regular file is read (a FIFO or device there is an io failure, never waited on); one
  // above the cap reads as no widgets.
  OSTREL_TRY(util::RegularFile opened, util::RegularFile::open(*file));
  std::string bytes;
  if (opened.size() <= foreign_json_cap) {
    OSTREL_TRY(std::string read, opened.read_all());
    bytes = std::move(read);
  }
  MappedLayout layout = clients_widget_map(client, clients_parse(client, bytes));
  // Widgets that map but are switched off still make modules, so a layout with everything off
  // passes this check.
  if (layout.modules.empty()) return lib::fail(lib::CommandError::state(name + " had no widgets Ostrel can map"));
  std::vector<std::string> targets = drop_id ? std::vector<std::string>{*drop_id} : installed_drops();
  if (targets.empty())
    return lib::fail(lib::CommandError::state("No installed version to import into \u2014 press Play once first"));
  LayoutImportSummary summary;
  summary.client = client;
  summary.label = name;
  summary.unmapped = layout.unmapped;
  for (const std::string& d : targets) {
    // The id becomes a folder name in the path below; an unsafe one is passed over without an
    // entry in the summary.
    if (!paths::is_safe_name(d)) continue;
    if (in_use && in_use(d)) {
      summary.skipped_running.push_back(d);
      continue;
    }
    std::vector<std::string> written, kept;
    OSTREL_CHECK(merge_into_drop(drop_game_dir(d) / "config" / "ostrel" / "features.json", layout, overwrite, written, kept));
    // With `overwrite` false an id can land in both lists: a module that one drop configures and
    // another lacks is kept in the first and written in the second.
    for (const auto& id : written) add_once(summary.written, id);
    for (const auto& id : kept) add_once(summary.kept, id);
    summary.drops.push_back(d);
  }
  return summary;
}

}  // namespace import
