/*
 * Stores the record of a drop's setup as JSON and gives one back only after it has been parsed and
 * validated. One field table serves both directions: save_instance_meta turns the struct into text
 * and writes it atomically, while load_instance_meta reads the file, parses it and runs
 * validate_instance_meta on the result. installed_drops and pick_drop are built on that load, so a
 * drop with a missing or refused record counts as not installed. Nothing is cached here, so a
 * repeated question reads the disk again.
 */
#include "instance/meta.hpp"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "instance/text.hpp"
#include "paths/data_folders.hpp"
#include "paths/paths.hpp"
#include "paths/safe_name.hpp"
#include "util/fs.hpp"
#include "util/json.hpp"
#include "util/record.hpp"

namespace instance {

namespace {

using util::json::Json;
using util::json::Value;

// Replaces the content of `out`. Elements are read straight into the new last entry, so a failed
// read leaves `out` partly filled and the list must not be used then.
lib::Status read_pins(const Value& v, std::vector<drops::ModPin>& out) {
  if (!v.is_array()) return lib::fail(util::json::invalid_type(v, "a sequence"));
  out.clear();
  for (const Value& e : v.elements()) OSTREL_CHECK(drops::read(e, out.emplace_back()));
  return {};
}

Json write_pins(const std::vector<drops::ModPin>& pins) {
  Json a = Json::array();
  for (const drops::ModPin& p : pins) a.push_back(drops::to_json(p));
  return a;
}

}  // namespace

// The unnamed pointer picks this overload by type and its value is never read. The deduced return
// type means the definition has to stand above the code that calls it. The std::optional members
// are marked `optional`, the others `required`; a new member should keep to that.
constexpr auto record_table(const InstanceMeta*) {
  using util::record::field;
  using util::record::optional;
  using util::record::required;
  return util::record::table<InstanceMeta>(
      "InstanceMeta", field("drop_id", &InstanceMeta::drop_id, required),
      field("version_id", &InstanceMeta::version_id, required),
      field("java_component", &InstanceMeta::java_component, required),
      field("main_class", &InstanceMeta::main_class, required),
      field("asset_index_id", &InstanceMeta::asset_index_id, required),
      field("fabric_loader", &InstanceMeta::fabric_loader, optional),
      field("fabric_main_class", &InstanceMeta::fabric_main_class, optional),
      field("fabric_jvm_args", &InstanceMeta::fabric_jvm_args, required),
      field("fabric_game_args", &InstanceMeta::fabric_game_args, required),
      field("classpath", &InstanceMeta::classpath, required),
      field("log_config", &InstanceMeta::log_config, optional),
      field("log_argument", &InstanceMeta::log_argument, optional),
      field<read_pins, write_pins>("installed_mods", &InstanceMeta::installed_mods, required),
      field("last_setup_unix", &InstanceMeta::last_setup_unix, required),
      field("assets_complete_sha1", &InstanceMeta::assets_complete_sha1, optional));
}

namespace {

// Components of a path text; '/' and '\\' separate, empty and "." components are dropped.
// Nothing when a ".." component occurs.
std::optional<std::vector<std::string_view>> components(std::string_view p) {
  // The views point into the text behind `p`, so the result must not outlive it. "/a//./b/" gives
  // "a" and "b".
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i <= p.size()) {
    std::size_t j = p.find_first_of("/\\", i);
    if (j == std::string_view::npos) j = p.size();
    std::string_view c = p.substr(i, j - i);
    if (c == "..") return std::nullopt;
    if (!c.empty() && c != ".") out.push_back(c);
    i = j + 1;
  }
  return out;
}

// Looks at the text alone, so drive forms count on this platform too. "C:/x" is absolute; "C:" and
// "C:x" are not, because a separator must follow the colon.
bool is_absolute_text(std::string_view p) {
  if (!p.empty() && (p[0] == '/' || p[0] == '\\')) return true;
  return p.size() >= 3 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':' && (p[2] == '/' || p[2] == '\\');
}

bool is_drive(std::string_view c) {
  return c.size() == 2 && std::isalpha(static_cast<unsigned char>(c[0])) && c[1] == ':';
}

// A record is a few KiB; anything far larger is not one.
constexpr std::uint64_t kMetaFileCap = 16 * 1024 * 1024;

}  // namespace

fs::path meta_path_in(const fs::path& instances_dir, std::string_view drop_id) {
  return instances_dir / fs::path(std::string(drop_id)) / std::string(kMetaFileName);
}

fs::path meta_path(std::string_view drop_id) { return meta_path_in(paths::instances_dir(), drop_id); }

lib::Result<InstanceMeta> parse_instance_meta(std::string_view bytes) {
  // The JSON reader would skip a byte-order mark; the record never starts with one.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return lib::fail(lib::CommandError::json("expected value at line 1 column 1"));
  return util::record::parse<InstanceMeta>(bytes);
}

lib::Result<std::string> write_instance_meta(const InstanceMeta& meta) {
  // Paths on this platform may hold arbitrary bytes while JSON text is Unicode, so the path
  // members are tested before the dump.
  if (meta.log_config && !valid_utf8(*meta.log_config))
    return lib::fail(lib::CommandError::io("the logging configuration's path is not valid text"));
  for (const std::string& e : meta.classpath)
    if (!valid_utf8(e)) return lib::fail(lib::CommandError::io("a class path entry is not valid text"));
  return util::json::dump_pretty(util::record::write(meta));
}

lib::Status save_instance_meta(const InstanceMeta& meta) {
  // The text is built before the file is touched, so a record that cannot be written out leaves
  // the previous file as it was. The drop id enters the path untested, so callers must pass one
  // that is fit to be a folder name.
  OSTREL_TRY(std::string bytes, write_instance_meta(meta));
  return util::write_file_atomic(meta_path(meta.drop_id), bytes);
}

bool is_class_name(std::string_view name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](char ch) {
    auto c = static_cast<unsigned char>(ch);
    // The range test keeps the set ASCII whatever the locale lets std::isalnum accept. '-' is not
    // in the set, so text such as "-Dx" does not count as a class name.
    return c < 0x80 && (std::isalnum(c) || ch == '$' || ch == '.' || ch == '/' || ch == '_');
  });
}

bool is_allowed_jvm_arg(std::string_view arg) {
  if (arg.empty()) return false;
  std::string lower(arg);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The refused prefixes come first because "-Xbootclasspath/a:x.jar" would otherwise pass the
  // "-X" test below. They are compared in lower case, the accepted ones in the argument's own
  // case: "-Xmx2G" passes, "-xmx2G" does not.
  for (std::string_view bad : {"-javaagent", "-agentlib", "-agentpath", "-xbootclasspath"})
    if (lower.starts_with(bad)) return false;
  return arg.starts_with("-D") || arg.starts_with("-X") || arg.starts_with("--add-");
}

bool path_inside(std::string_view path, std::string_view folder) {
  if (!is_absolute_text(path) || !is_absolute_text(folder)) return false;
  // Compares text without asking the file system, so symbolic links are not resolved.
  // "/d/lib/a/x.jar" matches the folder "/d/lib" on its first two components; "/d/lib2/x.jar"
  // fails at "lib2", which a plain prefix test would let through.
  auto p = components(path);
  auto f = components(folder);
  if (!p || !f || f->size() > p->size()) return false;
  for (std::size_t i = 0; i < f->size(); ++i) {
    std::string_view a = (*p)[i], b = (*f)[i];
    if (i == 0 && is_drive(a) && is_drive(b)) {
      if (std::tolower(static_cast<unsigned char>(a[0])) != std::tolower(static_cast<unsigned char>(b[0]))) return false;
    } else if (a != b) {
      return false;
    }
  }
  return true;
}

bool validate_instance_meta(const InstanceMeta& meta, std::string_view folder_name, const fs::path& libraries,
                            const fs::path& versions) {
  // The equality ties a record to its folder. One copied over from another drop is refused;
  // otherwise a later save, which builds its path from drop_id, would land in that other drop.
  if (meta.drop_id != folder_name || !paths::is_safe_name(meta.drop_id)) return false;
  if (!paths::is_safe_name(meta.version_id)) return false;
  if (!paths::is_safe_name(meta.java_component)) return false;
  if (!is_class_name(meta.main_class)) return false;
  if (meta.fabric_main_class && !is_class_name(*meta.fabric_main_class)) return false;
  const std::string lib = libraries.string(), ver = versions.string();
  auto inside = [&](const std::string& p) { return path_inside(p, lib) || path_inside(p, ver); };
  if (!std::all_of(meta.classpath.begin(), meta.classpath.end(), inside)) return false;
  if (meta.log_config && !inside(*meta.log_config)) return false;
  if (!std::all_of(meta.fabric_jvm_args.begin(), meta.fabric_jvm_args.end(),
                   [](const std::string& a) { return is_allowed_jvm_arg(a); }))
    return false;
  if (meta.log_argument && !is_allowed_jvm_arg(*meta.log_argument)) return false;
  return true;
}

std::optional<InstanceMeta> load_instance_meta(std::string_view drop_id) {
  // Tested before the id becomes part of a path, so a refused id never reaches the disk.
  if (!paths::is_safe_name(drop_id)) return std::nullopt;
  auto bytes = read_regular_file(meta_path(drop_id), kMetaFileCap);
  if (!bytes) return std::nullopt;
  auto meta = parse_instance_meta(*bytes);
  if (!meta.ok()) return std::nullopt;
  if (!validate_instance_meta(*meta, drop_id, paths::libraries_dir(), paths::versions_dir())) return std::nullopt;
  return std::move(*meta);
}

std::vector<std::string> installed_drops() {
  std::vector<std::string> out;
  std::error_code ec;
  fs::directory_iterator it(paths::instances_dir(), ec), end;
  if (ec) return out;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    std::string name = it->path().filename().string();
    if (!valid_utf8(name)) continue;
    // A stray file, or a folder without a usable record, fails to load and is left out.
    if (load_instance_meta(name)) out.push_back(std::move(name));
  }
  return out;
}

std::optional<std::string> pick_drop(const std::optional<std::string>& given, const settings::Settings& settings) {
  if (given && paths::is_safe_name(*given) && load_instance_meta(*given)) return given;
  if (settings.last_played && load_instance_meta(*settings.last_played)) return settings.last_played;
  std::vector<std::string> names = installed_drops();
  if (names.empty()) return std::nullopt;
  // Byte order is not version order: of "1.21" and "1.9" the second is picked, since '9' is
  // greater than '2'.
  return *std::max_element(names.begin(), names.end());
}

}  // namespace instance
