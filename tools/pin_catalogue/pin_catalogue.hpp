// Fills the fields of the built-in catalogue that only Modrinth can supply (file name, address,
// SHA-512, size, icon) for every entry still marked "not pinned yet", by slug and pinned version
// number. Works on the catalogue's text so that everything else — order, wording — stays as it is.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace pin_catalogue {

struct RemoteFile {
  std::string url;
  std::string filename;
  std::string sha512;
  std::uint64_t size = 0;
  bool primary = false;
};

struct RemoteVersion {
  std::string version_number;
  std::string version_type;
  std::vector<RemoteFile> files;
};

// What the tool asks of Modrinth. The product's Modrinth client answers it (main.cpp); tests
// answer it from tables.
class PinSource {
 public:
  virtual ~PinSource() = default;
  // The project's Fabric versions listed for one game version.
  virtual lib::Result<std::vector<RemoteVersion>> versions(const std::string& slug, const std::string& game_version) = 0;
  // The project's icon address; nothing when the project has none.
  virtual lib::Result<std::optional<std::string>> icon(const std::string& slug, const std::string& game_version) = 0;
};

struct Report {
  std::vector<std::string> filled;    // "<drop> <slug> <version>" of each entry filled now
  std::vector<std::string> problems;  // one sentence per entry left unfilled, or per doubt
  std::size_t already_pinned = 0;
};

// The catalogue text with every fillable entry filled (pretty, two-space indent, a final line
// break: the format of drops-default.json). An entry whose build cannot be found or whose file
// fails the catalogue's rules (CDN address of the form /data/<project>/versions/<version>/<file>,
// safe file name, 128 hex digits, non-zero size, the same project in every drop) stays unfilled
// and is named in the report. A text that does not parse as a catalogue is an error.
lib::Result<std::string> fill_catalogue(std::string_view catalogue_text, PinSource& source, Report& report);

}  // namespace pin_catalogue
