/*
 * Reads and writes the record of jars the launcher installed in a mods folder. load_managed_mods
 * turns any read or parse failure into an empty record, while parse_managed_mods reports it as
 * nothing; managed_mods_text and save_managed_mods go the other way. The parser is strict about
 * "schema" and "managed" but lenient about "stale".
 */
#include "mod_deps/managed_mods.hpp"

#include "util/fs.hpp"
#include "util/json.hpp"

namespace mod_deps {

using util::json::Value;

std::set<std::string> ManagedMods::all_names() const {
  std::set<std::string> names = stale;
  for (const auto& [slug, file] : managed) names.insert(file);
  return names;
}

namespace {

// One value that is not a string rejects the whole map, possibly leaving `out` half filled, so
// callers drop the record on false. For a repeated key the last value wins.
bool read_text_map(const Value& v, std::map<std::string, std::string>& out) {
  if (!v.is_object()) return false;
  out.clear();
  for (const auto& [k, e] : v.members()) {
    if (!e.is_string()) return false;
    out.insert_or_assign(std::string(k), std::string(e.as_string()));
  }
  return true;
}

bool read_schema(const Value& v, std::uint32_t& out) { return util::json::read(v, out).ok(); }

// Adds to `out` without clearing it, so several "stale" members are merged. Anything that is not a
// text is passed over.
void read_stale(const Value& v, std::set<std::string>& out) {
  if (!v.is_array()) return;
  for (const Value& e : v.elements())
    if (e.is_string()) out.insert(std::string(e.as_string()));
}

}  // namespace

std::optional<ManagedMods> parse_managed_mods(std::string_view text) {
  auto doc = util::json::Document::parse(text);
  if (!doc.ok()) return std::nullopt;
  Value root = doc->root();
  ManagedMods m;
  if (root.is_array()) {
    auto items = root.elements();
    // The array form is positional: [1, {"slug": "a.jar"}, ["old.jar"]], with the third item
    // optional.
    if (items.size() < 2 || items.size() > 3) return std::nullopt;
    if (!read_schema(items[0], m.schema) || !read_text_map(items[1], m.managed)) return std::nullopt;
    if (items.size() == 3) read_stale(items[2], m.stale);
    return m;
  }
  if (!root.is_object()) return std::nullopt;
  int schemas = 0, manageds = 0;
  for (const auto& [k, v] : root.members()) {
    if (k == "schema") {
      if (++schemas > 1 || !read_schema(v, m.schema)) return std::nullopt;
    } else if (k == "managed") {
      if (++manageds > 1 || !read_text_map(v, m.managed)) return std::nullopt;
    } else if (k == "stale") {
      read_stale(v, m.stale);
    }
  }
  // Both members are required exactly once; repeats were refused in the loop. The schema's number
  // is kept but not compared with any expected value.
  if (schemas != 1 || manageds != 1) return std::nullopt;
  return m;
}

ManagedMods load_managed_mods(const fs::path& mods_folder) {
  auto text = util::read_file(mods_folder / kManagedFileName);
  if (!text.ok()) return {};
  auto m = parse_managed_mods(*text);
  return m ? std::move(*m) : ManagedMods{};
}

std::string managed_mods_text(const ManagedMods& record) {
  util::json::Json j = util::json::Json::object();
  j["schema"] = record.schema;
  util::json::Json managed = util::json::Json::object();
  // The map iterates in slug order, so equal records give equal text.
  for (const auto& [slug, file] : record.managed) managed[slug] = file;
  j["managed"] = std::move(managed);
  if (!record.stale.empty()) j["stale"] = record.stale;
  return util::json::dump_pretty(j);
}

lib::Status save_managed_mods(const fs::path& mods_folder, const ManagedMods& record) {
  return util::write_file_atomic(mods_folder / kManagedFileName, managed_mods_text(record));
}

}  // namespace mod_deps
