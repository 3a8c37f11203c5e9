// The description of one game version as the publisher serves it, read in one pass into records.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "piston/arguments.hpp"
#include "piston/library.hpp"

namespace piston {

struct AssetIndexRef {
  std::string id;
  std::string sha1;
  std::string url;
  std::uint64_t total_size = 0;
};

struct Downloads {
  Artifact client;
  std::optional<Artifact> server;
};

struct JavaVersionRef {
  std::string component;
  std::uint32_t major_version = 0;
};

struct LoggingFile {
  std::string id;  // the file's name
  std::string sha1;
  std::uint64_t size = 0;
  std::string url;
};

struct LoggingClient {
  std::string argument;
  LoggingFile file;
};

struct Logging {
  std::optional<LoggingClient> client;
};

struct VersionJson {
  std::string id;
  std::string main_class;
  std::string type;
  Arguments arguments;
  AssetIndexRef asset_index;
  std::string assets;
  Downloads downloads;
  std::vector<Library> libraries;
  JavaVersionRef java_version;
  std::optional<Logging> logging;
};

// Reads a whole document (UTF-8 JSON) into a VersionJson, or the reader's error (kind json).
lib::Result<VersionJson> parse_version_json(std::string_view bytes);

// The ids of a description become path components: its id must be a safe name equal to the drop
// id it was fetched for, and its logging file's id a safe name. Kind state otherwise.
lib::Status check_version_names(const VersionJson& version, std::string_view drop_id);

}  // namespace piston
