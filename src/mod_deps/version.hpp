// Mod versions as mods write them in fabric.mod.json and on Modrinth: reading and ordering.
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mod_deps {

// A version read from text: release numbers (never empty) and, when the text had a '-' in its
// version part, the pre-release identifiers (empty identifiers allowed). Build metadata (from
// the first '+') is not kept.
struct ModVersion {
  std::vector<std::uint64_t> core;
  std::optional<std::vector<std::string>> pre;

  bool operator==(const ModVersion&) const = default;
};

// Trims Unicode white space, drops one leading lower-case 'v', cuts at the first '+', splits the
// rest at the first '-' into release numbers and pre-release identifiers. Nothing when a release
// number is empty, not ASCII digits, or too large for 64 bits.
std::optional<ModVersion> parse_version(std::string_view text);

// Total order: release numbers position by position (missing positions count as 0), then a
// version without pre-release above one with, then the identifiers pairwise (the empty identifier
// lowest, numeric ones by value below all others, the others byte-wise), then the longer
// identifier list above the shorter.
std::weak_ordering compare_versions(const ModVersion& a, const ModVersion& b);

// A non-empty run of ASCII digits that fits in 64 bits.
std::optional<std::uint64_t> parse_u64_digits(std::string_view text);

// The text form, for messages and tests ("1.2.3-beta.1").
std::string version_text(const ModVersion& v);

}  // namespace mod_deps
