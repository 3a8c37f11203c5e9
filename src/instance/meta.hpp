// The setup record of one drop (instances/<drop>/ostrel-instance.json): what later work needs
// from the last successful setup. One field table drives the strict reader and the writer.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drops/catalogue.hpp"
#include "core/result.hpp"
#include "settings/record.hpp"

namespace instance {

namespace fs = std::filesystem;

struct InstanceMeta {
  std::string drop_id;
  std::string version_id;
  std::string java_component;
  std::string main_class;
  std::string asset_index_id;
  std::optional<std::string> fabric_loader;
  std::optional<std::string> fabric_main_class;
  std::vector<std::string> fabric_jvm_args;
  std::vector<std::string> fabric_game_args;
  std::vector<std::string> classpath;
  std::optional<std::string> log_config;
  std::optional<std::string> log_argument;
  std::vector<drops::ModPin> installed_mods;
  std::uint64_t last_setup_unix = 0;
  std::optional<std::string> assets_complete_sha1;

  bool operator==(const InstanceMeta&) const = default;
};

inline constexpr std::string_view kMetaFileName = "ostrel-instance.json";

// instances/<drop>/ostrel-instance.json. The drop id is not tested.
fs::path meta_path(std::string_view drop_id);
// The same under another instances folder (tests and tools that keep their own data folder).
fs::path meta_path_in(const fs::path& instances_dir, std::string_view drop_id);

// The strict reader: one JSON object (no byte-order mark, only whitespace after it), the
// fifteen keys matched exactly, unknown keys skipped, a repeated key refused.
lib::Result<InstanceMeta> parse_instance_meta(std::string_view bytes);

// The file's bytes: two-space indent, keys in field order, absent values as null, no newline
// at the end. Fails only when log_config is not valid UTF-8.
lib::Result<std::string> write_instance_meta(const InstanceMeta& meta);

// Writes the record atomically to meta_path of its drop id.
lib::Status save_instance_meta(const InstanceMeta& meta);

// The checks every loaded record passes before anything uses it. `folder_name` is the name of
// the instance folder the record was read from: the record's drop id must equal it, and the
// version id must be a safe name, since both become paths later.
bool validate_instance_meta(const InstanceMeta& meta, std::string_view folder_name, const fs::path& libraries,
                            const fs::path& versions);

// The one way a record is read: absent on any fault (unsafe drop id, missing file, bad JSON,
// failed validation). Blocking; reports nothing.
std::optional<InstanceMeta> load_instance_meta(std::string_view drop_id);

// Names of the instance folders whose record loads, in listing order.
std::vector<std::string> installed_drops();

// The drop that work without a fixed drop targets: the given one when its record loads, else
// last_played when its record loads, else the greatest installed drop in byte order.
std::optional<std::string> pick_drop(const std::optional<std::string>& given, const settings::Settings& settings);

// Rules of the loader, exposed for the places that take the same inputs.
bool is_class_name(std::string_view name);
bool is_allowed_jvm_arg(std::string_view arg);
// Component-wise containment ('/' and '\\' both separate; "." and repeated separators ignored;
// any ".." refuses; a drive letter matches without case). The folder itself counts as inside.
bool path_inside(std::string_view path, std::string_view folder);

}  // namespace instance
