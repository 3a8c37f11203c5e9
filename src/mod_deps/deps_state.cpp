/*
 * Remembers which jars a mods folder held and later tells whether that still holds.
 * write_deps_state stores a schema number and a fingerprint of the jar names and sizes;
 * deps_state_matches computes the fingerprint anew and compares. The state must be written after
 * the jars are in place, since a later change of name or size ends the match.
 */
#include "mod_deps/deps_state.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>

#include "util/digest.hpp"
#include "util/fs.hpp"
#include "util/record.hpp"
#include "util/text.hpp"

namespace mod_deps {

namespace {

bool has_jar_extension(const std::string& name) {
  // Looks at the last extension in exact lower case: a.jar counts, while .jar, a.JAR and
  // a.jar.disabled do not.
  auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  return name.compare(dot + 1, std::string::npos, "jar") == 0;
}

struct DepState {
  std::uint64_t schema = 0;
  std::string fingerprint;
};

constexpr auto record_table(const DepState*) {
  using util::record::field;
  return util::record::table<DepState>("DepState",  //
                                       field("schema", &DepState::schema),
                                       field("fingerprint", &DepState::fingerprint));
}

// A missing or unparsable file gives nullopt, which deps_state_matches takes as no match.
std::optional<DepState> read_state(const fs::path& folder) {
  auto text = util::read_file(folder / kDepsStateFileName);
  if (!text.ok()) return std::nullopt;
  auto s = util::record::parse<DepState>(*text);
  if (!s.ok()) return std::nullopt;
  return std::move(*s);
}

}  // namespace

std::string mods_fingerprint(const fs::path& folder) {
  std::vector<std::string> lines;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = util::lossy_utf8_maximal(it->path().filename().string());
    if (!has_jar_extension(name)) continue;
    // The size the listing reports for the entry itself (a folder's own size included).
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0) continue;
    std::uintmax_t size = static_cast<std::uintmax_t>(st.st_size);
    lines.push_back(name + ":" + std::to_string(size));
  }
  // Directory order is unspecified, so sorting gives the same files the same hash. Two jars might
  // join as a.jar:10, a newline, then b.jar:20.
  std::sort(lines.begin(), lines.end());
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) joined += '\n';
    joined += lines[i];
  }
  return util::sha1_hex(joined);
}

void write_deps_state(const fs::path& folder) {
  // The 2 must equal the schema deps_state_matches asks for; raising both makes existing state
  // files stop matching.
  std::string text = util::json::dump_pretty(util::record::write(DepState{2, mods_fingerprint(folder)}));
  (void)util::write_file_atomic(folder / kDepsStateFileName, text);
}

bool deps_state_matches(const fs::path& folder) {
  auto s = read_state(folder);
  return s && s->schema == 2 && !s->fingerprint.empty() && s->fingerprint == mods_fingerprint(folder);
}

}  // namespace mod_deps
