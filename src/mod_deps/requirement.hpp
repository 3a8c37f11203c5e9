// Dependency requirements as fabric.mod.json writes them ("depends": id -> requirement) and the
// tests of a version, a version text or a Modrinth build against one.
#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "mod_deps/version.hpp"
#include "util/json.hpp"

namespace mod_deps {

// One comparison. Range holds from `version` (inclusive) up to `upper` (exclusive); the upper
// bounds that '^', '~' and wildcards make carry one empty pre-release identifier, so they sort
// below every pre-release of their numbers.
struct VersionPredicate {
  enum class Kind { any, eq, ge, gt, le, lt, range };
  Kind kind = Kind::any;
  ModVersion version;
  ModVersion upper;

  bool operator==(const VersionPredicate&) const = default;
};

// Alternatives, each a list of predicates that must all hold; never empty when read from a value.
struct VersionRequirement {
  std::vector<std::vector<VersionPredicate>> alternatives;

  bool operator==(const VersionRequirement&) const = default;
};

// One token ("*", ">=1.2", "^0.4.1", "1.20.x", ...); nothing when it is invalid.
std::optional<VersionPredicate> parse_predicate(std::string_view token);

// A JSON string (one alternative) or an array of strings (one alternative per element); each
// alternative's text holds white-space separated tokens. Nothing for any other value, an empty
// array, a blank alternative or an invalid token anywhere.
std::optional<VersionRequirement> parse_requirement(const util::json::Json& value);

// Whether every predicate of at least one alternative holds for the version.
bool requirement_matches(const VersionRequirement& requirement, const ModVersion& version);

// Reads the text as a version (a leading "mc" dropped first) and tests it; unreadable: false.
bool version_text_satisfies(const VersionRequirement& requirement, std::string_view text);

// Whether a Modrinth build, known by its version number and file name, satisfies the requirement.
// The whole version number decides when it reads as a version; otherwise its pieces (split at
// ' ', '+', '-', '_') are tried, then the file name the same way. A text or piece that starts
// with "mc", or whose release numbers are those of the game version the build is for (when
// given), names the game and never satisfies a mod's requirement (">=3.1" must not accept
// "3.0.10+mc26.2" through its "mc26.2", nor "fabric-1.5.1+26.2" through its "26.2").
bool build_satisfies(const VersionRequirement& requirement, std::string_view version_number,
                     std::string_view file_name, std::string_view game_version = {});

}  // namespace mod_deps
