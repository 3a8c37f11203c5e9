// The joint choice of builds for the player's added mods on one drop: the first release of each
// mod's list (else the first version), passed over when it requires a library and was published
// after a newer build of that library than the one the drop runs. Pure computation.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "drops/catalogue.hpp"
#include "mod_deps/requirement.hpp"
#include "modrinth/records.hpp"

namespace modrinth {

// Project id -> cutoff time: a version requiring that project must be published strictly before.
using Cutoffs = std::map<std::string, std::string>;

struct CandidateSet {
  std::string slug;
  std::vector<Version> candidates;
  std::optional<mod_deps::VersionRequirement> requirement;
  std::string game_version;  // the drop's; a version piece naming it never meets the requirement
};

// A publication time cut to its first 19 bytes (date and time to the second) when longer and
// byte 19 starts a character; compared as bytes, never parsed.
std::string_view cut_time(std::string_view date_published);

// Optional curated pins of the drop on the mod CDN: project id -> SHA-512, from the drop's
// catalogue entries (none when the catalogue has no mod set for the game version).
std::map<std::string, std::string> curated_pin_hashes(const std::vector<drops::ModPin>& drop_pins);

// The smallest publication time newer than the pinned build (found by SHA-512), among releases
// only when the pinned build is a release. None when the build is not listed or is the newest.
std::optional<std::string> cutoff_after(const std::vector<Version>& versions, std::string_view sha512);

// Whether one candidate passes the set's requirement and the cutoffs of what it requires.
bool acceptable_version(const CandidateSet& set, const Version& candidate, const Cutoffs& cutoffs);
// The candidates that pass, in candidate order.
std::vector<const Version*> acceptable_versions(const CandidateSet& set, const Cutoffs& cutoffs);

// The choices, repeated in passes (at most n + 1) until they no longer change. One pair per set
// that obtained a choice, in set order; the version points into that set's candidates.
std::vector<std::pair<std::string, const Version*>> choose_builds(const std::vector<CandidateSet>& sets,
                                                                  const Cutoffs& initial);

}  // namespace modrinth
