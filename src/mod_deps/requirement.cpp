/*
 * Parses version requirements into predicates and tests mod versions against them. A requirement
 * is a list of alternatives, of which one must hold, and an alternative is a list of predicates,
 * which must all hold. parse_requirement builds this through parse_predicate, and
 * requirement_matches evaluates it through compare_versions. build_satisfies adds a search through
 * a build's version number and file name for text that reads as the mod's version.
 */
#include "mod_deps/requirement.hpp"

#include "util/text.hpp"

namespace mod_deps {

namespace {

using Kind = VersionPredicate::Kind;

bool is_op_char(char c) { return c == '<' || c == '=' || c == '>' || c == '^' || c == '~'; }

// The excluded upper end of a range. It carries a pre-release part holding one empty text, so it
// differs from the plain release with the same numbers, whose pre-release part is absent.
ModVersion range_upper(std::vector<std::uint64_t> numbers) {
  ModVersion v;
  v.core = std::move(numbers);
  v.pre = std::vector<std::string>{""};
  return v;
}

// A wildcard operand ("1.20.x", "1.*"): its numbers, or nothing when it isn't one.
std::optional<std::vector<std::uint64_t>> wildcard_numbers(std::string_view operand) {
  auto dot = operand.rfind('.');
  // Exactly one character must follow the last dot, and something must stand before it. In
  // "1.20.x" the dot is at 4 and the size is 6, so the head "1.20" gives {1, 20}. "1.x.x" fails
  // later, because "x" in the head is no number.
  if (dot == std::string_view::npos || dot == 0 || dot + 2 != operand.size()) return std::nullopt;
  char w = operand.back();
  if (w != 'x' && w != 'X' && w != '*') return std::nullopt;
  std::vector<std::uint64_t> numbers;
  std::string_view head = operand.substr(0, dot);
  std::size_t start = 0;
  while (true) {
    std::size_t next = head.find('.', start);
    std::string_view piece = head.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start);
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    auto n = parse_u64_digits(piece);
    if (!n) return std::nullopt;
    numbers.push_back(*n);
    if (next == std::string_view::npos) break;
    start = next + 1;
  }
  return numbers;
}

bool holds(const VersionPredicate& p, const ModVersion& v) {
  switch (p.kind) {
    case Kind::any: return true;
    case Kind::eq: return compare_versions(v, p.version) == 0;
    case Kind::ge: return compare_versions(v, p.version) >= 0;
    case Kind::gt: return compare_versions(v, p.version) > 0;
    case Kind::le: return compare_versions(v, p.version) <= 0;
    case Kind::lt: return compare_versions(v, p.version) < 0;
    case Kind::range: return compare_versions(v, p.version) >= 0 && compare_versions(v, p.upper) < 0;
  }
  return false;
}

bool starts_with_mc(std::string_view s) { return s.size() >= 2 && s[0] == 'm' && s[1] == 'c'; }

}  // namespace

// Splits the token into operator and operand; a token without an operator means "=". Wildcards,
// "^" and "~" become half-open ranges, which include `version` and exclude `upper`. Any token that
// cannot be read gives nothing.
std::optional<VersionPredicate> parse_predicate(std::string_view token) {
  if (token == "*") return VersionPredicate{Kind::any, {}, {}};
  if (token.size() == 1 && is_op_char(token[0])) return std::nullopt;
  std::string_view op, operand;
  // The two-character operators are tested first; otherwise ">=1.2" would be split into ">" and
  // "=1.2".
  if (token.substr(0, 2) == ">=" || token.substr(0, 2) == "<=") {
    op = token.substr(0, 2);
    operand = token.substr(2);
  } else if (!token.empty() && is_op_char(token[0])) {
    op = token.substr(0, 1);
    operand = token.substr(1);
  } else {
    op = "=";
    operand = token;
  }
  if (operand.empty()) return std::nullopt;

  if (auto numbers = wildcard_numbers(operand)) {
    // A wildcard is already a range, so it goes only with "=", written or implied.
    if (op != "=") return std::nullopt;
    // Adding one to the largest value would wrap to 0 and turn the range upside down.
    if (numbers->back() == UINT64_MAX) return std::nullopt;
    VersionPredicate p{Kind::range, {}, {}};
    // The lower end is copied before the last number is raised: "1.20.x" runs from 1.20 up to, but
    // not including, 1.21.
    p.version.core = *numbers;
    numbers->back() += 1;
    p.upper = range_upper(std::move(*numbers));
    return p;
  }

  auto v = parse_version(operand);
  if (!v) return std::nullopt;
  if (op == ">=") return VersionPredicate{Kind::ge, *v, {}};
  if (op == "<=") return VersionPredicate{Kind::le, *v, {}};
  if (op == "<") return VersionPredicate{Kind::lt, *v, {}};
  if (op == ">") return VersionPredicate{Kind::gt, *v, {}};
  if (op == "=") return VersionPredicate{Kind::eq, *v, {}};
  if (op == "^") {
    if (v->core[0] == UINT64_MAX) return std::nullopt;
    // "^1.2.3" runs from 1.2.3 to below 2.
    return VersionPredicate{Kind::range, *v, range_upper({v->core[0] + 1})};
  }
  // '~'
  if (v->core.size() < 2 || v->core[1] == UINT64_MAX) return std::nullopt;
  // "~1.2.3" runs from 1.2.3 to below 1.3. "~1" was refused above because it has no second number
  // to raise.
  return VersionPredicate{Kind::range, *v, range_upper({v->core[0], v->core[1] + 1})};
}

// Each text is one alternative, and its white-space-separated tokens must all hold: [">=1.2 <1.4",
// "2.x"] accepts 1.3 and 2.5 but not 1.5. One unreadable token, blank text or non-string element
// rejects the whole requirement, and so does an empty array.
std::optional<VersionRequirement> parse_requirement(const util::json::Json& value) {
  std::vector<std::string_view> texts;
  if (value.is_string()) {
    texts.push_back(value.get_ref<const std::string&>());
  } else if (value.is_array()) {
    if (value.empty()) return std::nullopt;
    for (const auto& e : value) {
      if (!e.is_string()) return std::nullopt;
      texts.push_back(e.get_ref<const std::string&>());
    }
  } else {
    return std::nullopt;
  }
  VersionRequirement r;
  for (std::string_view text : texts) {
    auto tokens = util::split_unicode_space(text);
    if (tokens.empty()) return std::nullopt;
    std::vector<VersionPredicate> all;
    for (std::string_view t : tokens) {
      auto p = parse_predicate(t);
      if (!p) return std::nullopt;
      all.push_back(std::move(*p));
    }
    r.alternatives.push_back(std::move(all));
  }
  return r;
}

// Without alternatives the answer is false, whereas an empty alternative would match everything;
// parse_requirement produces neither.
bool requirement_matches(const VersionRequirement& requirement, const ModVersion& version) {
  for (const auto& alternative : requirement.alternatives) {
    bool all = true;
    for (const auto& p : alternative)
      if (!holds(p, version)) {
        all = false;
        break;
      }
    if (all) return true;
  }
  return false;
}

// Drops one leading lower-case "mc", so "mc1.20.1" is tested as 1.20.1. Text that does not parse
// satisfies nothing.
bool version_text_satisfies(const VersionRequirement& requirement, std::string_view text) {
  if (starts_with_mc(text)) text.remove_prefix(2);
  auto v = parse_version(text);
  return v && requirement_matches(requirement, *v);
}

bool build_satisfies(const VersionRequirement& requirement, std::string_view version_number,
                     std::string_view file_name, std::string_view game_version) {
  // Stays empty when the game version is missing or unreadable; then only the "mc" prefix marks a
  // text as naming the game.
  std::optional<ModVersion> game;
  if (!game_version.empty()) game = parse_version(starts_with_mc(game_version) ? game_version.substr(2) : game_version);
  // A text that names the game rather than the mod: "mc"-prefixed, or carrying the game
  // version's release numbers ("26.1" and "26.1-2.31-fabric" for game version 26.1).
  auto names_game = [&](std::string_view t, const std::optional<ModVersion>& v) {
    if (starts_with_mc(t)) return true;
    if (!game || !v) return false;
    // Pre-release parts are left out on both sides, so only the release numbers are compared.
    return compare_versions(ModVersion{v->core, std::nullopt}, ModVersion{game->core, std::nullopt}) == 0;
  };
  auto cut_jar = [](std::string_view t) {
    if (t.size() >= 4 && t.substr(t.size() - 4) == ".jar") t.remove_suffix(4);
    return t;
  };
  // Answers for one text: true/false when it decides, nothing when the next text must be tried.
  auto judge = [&](std::string_view text) -> std::optional<bool> {
    text = cut_jar(text);
    // The whole text first: when it reads as a version of the mod, that reading decides.
    if (auto whole = parse_version(text); whole && !names_game(text, whole))
      return requirement_matches(requirement, *whole);
    std::size_t start = 0;
    // `start` may equal the size after a trailing separator; substr then gives an empty piece
    // instead of throwing.
    while (start <= text.size()) {
      std::size_t end = text.find_first_of(" +-_", start);
      std::string_view piece = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
      auto v = parse_version(piece);
      // A matching piece settles the answer, but a failing one does not, as it may be some other
      // number in the name. For game 26.1, "26.1-2.31-fabric" has its "26.1" skipped and "2.31"
      // tested, so ">=2.30" is met.
      if (v && !names_game(piece, v) && requirement_matches(requirement, *v)) return true;
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    return std::nullopt;
  };
  // The version number has precedence: if it reads as a whole version that fails the requirement,
  // the file name is not consulted.
  if (auto verdict = judge(version_number)) return *verdict;
  if (auto verdict = judge(file_name)) return *verdict;
  return false;
}

}  // namespace mod_deps
