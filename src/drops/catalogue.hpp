// The curated mod catalogue built into the executable: every supported drop's pinned mods and
// the conflict rules between mods. The rest of the launcher reads it through namespace drops.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/result.hpp"
#include "util/json.hpp"

namespace drops {

enum class PinKind { required, optional };

// One catalogue entry; also the entry record of an instance's installed mods and of the mod list
// reply. `extra` is true only on entries built from mods the player added from Modrinth.
struct ModPin {
  std::string slug;
  std::string name;
  PinKind kind = PinKind::optional;
  bool default_on = false;
  std::vector<std::string> requires_;  // key "requires" (a reserved word in C++)
  std::string channel;
  std::string version_number;
  std::string filename;
  std::string url;
  std::string sha512;
  std::uint64_t size = 0;  // kUnknownSize: no source gives it; the file is judged by its SHA-512 alone
  std::optional<std::string> icon;
  std::optional<std::string> blurb;
  std::optional<std::string> about;
  std::optional<std::string> page;
  std::optional<std::string> license;
  std::optional<std::string> author;
  std::optional<std::string> warning;
  bool extra = false;

  bool operator==(const ModPin&) const = default;
};

// Mods that should not run together, with the sentence that says why and the one to keep.
struct ConflictRule {
  std::vector<std::string> mods;
  std::string reason;
  std::optional<std::string> prefer;

  bool operator==(const ConflictRule&) const = default;
};

struct ModCatalogue {
  std::uint32_t schema = 0;
  // Drop id (game version id) to its entries in text order. The drops themselves have no order.
  std::unordered_map<std::string, std::vector<ModPin>> drops;
  std::vector<ConflictRule> conflicts;
};

// The value the catalogue text holds in a field only Modrinth can supply (file name, address,
// digest, size, icon) until it is pinned (from the pin facts file at build time, or from Modrinth
// by the pin tool). The reader accepts it; the size then reads as unknown and the icon as absent.
// A pin holding it is never downloaded.
inline constexpr std::string_view kNotPinned = "not pinned yet";

// The size of a pin whose size is not known (no jar is empty). The catalogue text and the
// records that carry pins write it as null.
inline constexpr std::uint64_t kUnknownSize = 0;

// True when the pin's file name, address and digest are real values rather than kNotPinned.
bool is_pinned(const ModPin& pin);

// The process's catalogue, parsed from the built-in text on first use and kept until the process
// ends; later calls return the same object without parsing. A text that does not parse gives the
// json error (and is parsed again on the next call). Callable from any thread.
lib::Result<const ModCatalogue*> parse_catalogue();

// Parses a catalogue text by the catalogue's reading rules (strict types, unknown keys skipped,
// repeated keys refused, only whitespace after the object).
lib::Result<ModCatalogue> parse_catalogue_text(std::string_view text);

// A copy of one drop's entries in catalogue order; the drop id must match a key exactly.
// A drop the catalogue lacks: state "No mod set pinned for {}".
lib::Result<std::vector<ModPin>> pins_for_version(std::string_view drop_id);
lib::Result<std::vector<ModPin>> pins_for_version(const ModCatalogue& catalogue, std::string_view drop_id);

// The drop ids the catalogue pins mods for, sorted ascending; empty when the catalogue cannot be
// had. This is what the version list marks as "mods_pinned".
std::vector<std::string> drop_ids();

// The embedded catalogue text.
std::string_view builtin_catalogue_text();

// Readers by the catalogue's rules, for wherever these records are stored.
lib::Status read(const util::json::Value& v, PinKind& out);
lib::Status read(const util::json::Value& v, ModPin& out);
lib::Status read(const util::json::Value& v, ConflictRule& out);

// Writers: a pin with all nineteen keys in field order (absent texts and an unknown size as
// null), a rule with mods, reason and prefer (null when absent).
const char* kind_text(PinKind kind);
util::json::Json to_json(const ModPin& pin);
util::json::Json to_json(const ConflictRule& rule);

}  // namespace drops
