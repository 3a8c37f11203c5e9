/*
 * Chooses one build per added mod so that the choices fit each other. choose_builds works in
 * passes: the builds chosen in one pass give the cutoff times, through cutoff_after, that filter
 * the candidates of the next through acceptable_versions. Chosen builds are pointers into the
 * caller's sets, which must stay alive and unchanged while the result is used.
 */
#include "modrinth/joint_choice.hpp"

#include "drops/catalogue.hpp"
#include "modrinth/address.hpp"
#include "modrinth/build_choice.hpp"

namespace modrinth {

namespace {

std::string_view file_name_of(const Version& v) {
  const VersionFile* f = primary_file(v);
  return f ? std::string_view(f->filename) : std::string_view();
}

bool meets_requirement(const CandidateSet& set, const Version& v) {
  if (!set.requirement) return true;
  return mod_deps::build_satisfies(*set.requirement, v.version_number, file_name_of(v), set.game_version);
}

// Relies on the order of the list: a release wins over pre-releases listed before it, and without
// a release the first entry is taken.
const Version* first_release_of(const std::vector<const Version*>& list) {
  for (const Version* v : list)
    if (v->version_type == "release") return v;
  return list.empty() ? nullptr : list.front();
}

}  // namespace

std::string_view cut_time(std::string_view t) {
  // The bit test keeps the cut from splitting a multi-byte UTF-8 character. Times ending in 30.1Z
  // and 30.9Z come out equal, so builds published within one second count as simultaneous.
  if (t.size() > 19 && (static_cast<unsigned char>(t[19]) & 0xC0) != 0x80) return t.substr(0, 19);
  return t;
}

std::map<std::string, std::string> curated_pin_hashes(const std::vector<drops::ModPin>& drop_pins) {
  std::map<std::string, std::string> out;
  std::string prefix = std::string(CDN_PREFIX) + "data/";
  for (const drops::ModPin& pin : drop_pins) {
    if (pin.kind == drops::PinKind::required) continue;
    if (!std::string_view(pin.url).starts_with(prefix)) continue;
    std::string_view rest = std::string_view(pin.url).substr(prefix.size());
    // The id is the path piece after the prefix: "data/abc/versions/x.jar" gives "abc". If two
    // pins share an id, the later one wins.
    std::string_view id = rest.substr(0, rest.find('/'));
    if (id.empty()) continue;
    out.insert_or_assign(std::string(id), pin.sha512);
  }
  return out;
}

std::optional<std::string> cutoff_after(const std::vector<Version>& versions, std::string_view sha512) {
  const Version* pinned = nullptr;
  for (const Version& v : versions) {
    for (const VersionFile& f : v.files)
      if (f.hashes.sha512 == sha512) {
        pinned = &v;
        break;
      }
    if (pinned) break;
  }
  if (!pinned) return std::nullopt;
  std::string_view t = cut_time(pinned->date_published);
  bool release = pinned->version_type == "release";
  std::optional<std::string_view> best;
  for (const Version& v : versions) {
    std::string_view vt = cut_time(v.date_published);
    // Strictly newer. For a pinned release at time 1, a beta at 2 and a release at 3, the cutoff
    // is 3; had the pinned build been a beta, it would be 2.
    if (!(vt > t)) continue;
    if (release && v.version_type != "release") continue;
    if (!best || vt < *best) best = vt;
  }
  if (!best) return std::nullopt;
  return std::string(*best);
}

bool acceptable_version(const CandidateSet& set, const Version& v, const Cutoffs& cutoffs) {
  if (!meets_requirement(set, v)) return false;
  if (v.dependencies.empty() || cutoffs.empty()) return true;
  std::string_view t = cut_time(v.date_published);
  for (const VersionDependency& d : v.dependencies) {
    if (d.dependency_type != "required" || !d.project_id) continue;
    auto it = cutoffs.find(*d.project_id);
    if (it == cutoffs.end()) continue;
    // With a library cutoff of 5, a build published at 4 passes and one at 5 does not. Optional
    // dependencies and those without a project id set no limit.
    if (!(t < std::string_view(it->second))) return false;
  }
  return true;
}

std::vector<const Version*> acceptable_versions(const CandidateSet& set, const Cutoffs& cutoffs) {
  std::vector<const Version*> out;
  for (const Version& v : set.candidates)
    if (acceptable_version(set, v, cutoffs)) out.push_back(&v);
  return out;
}

// Example with newest-first releases: M has builds at 4 and 2 and requires L, whose requirement
// allows its build at 1 but not the one at 3. Pass one takes M4 and L1; L1 gives the cutoff 3, so
// pass two takes M2; pass three changes nothing and ends the loop.
std::vector<std::pair<std::string, const Version*>> choose_builds(const std::vector<CandidateSet>& sets,
                                                                  const Cutoffs& initial) {
  const std::size_t n = sets.size();
  std::vector<const Version*> previous(n, nullptr);
  std::vector<const Version*> current(n, nullptr);
  for (std::size_t pass = 0; pass < n + 1; ++pass) {
    // Rebuilt from `initial` on each pass, so a cutoff from a choice since given up doesn't
    // linger.
    Cutoffs cutoffs = initial;
    for (std::size_t i = 0; i < n; ++i) {
      const CandidateSet& s = sets[i];
      if (!previous[i] || s.candidates.empty() || s.candidates.front().project_id.empty()) continue;
      const VersionFile* f = primary_file(*previous[i]);
      if (!f) continue;
      if (auto c = cutoff_after(s.candidates, f->hashes.sha512))
        cutoffs.insert_or_assign(s.candidates.front().project_id, *c);
    }
    for (std::size_t i = 0; i < n; ++i) {
      const CandidateSet& s = sets[i];
      std::vector<const Version*> passing = acceptable_versions(s, cutoffs);
      // When the cutoffs rule out every build they are ignored for this set, but its own
      // requirement still holds. If that leaves nothing either, the set gets no choice.
      if (passing.empty()) {
        std::vector<const Version*> fallback;
        for (const Version& v : s.candidates)
          if (meets_requirement(s, v)) fallback.push_back(&v);
        passing = std::move(fallback);
      }
      current[i] = first_release_of(passing);
    }
    bool same = current == previous;
    previous = current;
    if (same) break;
  }
  // Sets without a choice are left out, so match the result by slug and not by index.
  std::vector<std::pair<std::string, const Version*>> out;
  for (std::size_t i = 0; i < n; ++i)
    if (current[i]) out.emplace_back(sets[i].slug, current[i]);
  return out;
}

}  // namespace modrinth
