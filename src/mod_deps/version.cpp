#include "mod_deps/version.hpp"

#include "util/text.hpp"

namespace mod_deps {

std::optional<std::uint64_t> parse_u64_digits(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t d = static_cast<std::uint64_t>(c - '0');
    if (value > (UINT64_MAX - d) / 10) return std::nullopt;
    value = value * 10 + d;
  }
  return value;
}

std::optional<ModVersion> parse_version(std::string_view text) {
  std::string_view s = util::trim_unicode_space(text);
  if (!s.empty() && s.front() == 'v') s.remove_prefix(1);
  if (auto plus = s.find('+'); plus != std::string_view::npos) s = s.substr(0, plus);
  std::string_view core = s, pre;
  bool has_pre = false;
  if (auto dash = s.find('-'); dash != std::string_view::npos) {
    core = s.substr(0, dash);
    pre = s.substr(dash + 1);
    has_pre = true;
  }
  if (core.empty()) return std::nullopt;
  ModVersion v;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = core.find('.', start);
    auto n = parse_u64_digits(core.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (!n) return std::nullopt;
    v.core.push_back(*n);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (has_pre) {
    std::vector<std::string> ids;
    std::size_t from = 0;
    while (true) {
      std::size_t dot = pre.find('.', from);
      ids.emplace_back(pre.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from));
      if (dot == std::string_view::npos) break;
      from = dot + 1;
    }
    v.pre = std::move(ids);
  }
  return v;
}

// Pre-release identifiers: the empty identifier first, then numeric ones by value, then the others
// byte by byte. Comparing a numeric and a non-numeric identifier by their bytes, as a plain
// mixed rule would, is not transitive (2 < 10 by value, 10 < 1a and 1a < 2 by bytes), so numeric
// identifiers always rank below the others, as in semantic versioning.
static std::weak_ordering compare_identifiers(const std::string& x, const std::string& y) {
  auto rank = [](const std::string& id, const std::optional<std::uint64_t>& n) { return id.empty() ? 0 : n ? 1 : 2; };
  auto nx = parse_u64_digits(x), ny = parse_u64_digits(y);
  int rx = rank(x, nx), ry = rank(y, ny);
  if (rx != ry) return rx <=> ry;
  if (rx == 1) return *nx <=> *ny;
  int c = x.compare(y);  // char_traits<char> compares as unsigned char
  return c < 0 ? std::weak_ordering::less : c > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent;
}

std::weak_ordering compare_versions(const ModVersion& a, const ModVersion& b) {
  std::size_t n = std::max(a.core.size(), b.core.size());
  for (std::size_t i = 0; i < n; ++i) {
    std::uint64_t x = i < a.core.size() ? a.core[i] : 0;
    std::uint64_t y = i < b.core.size() ? b.core[i] : 0;
    if (x != y) return x <=> y;
  }
  if (!a.pre && !b.pre) return std::weak_ordering::equivalent;
  if (a.pre && !b.pre) return std::weak_ordering::less;
  if (!a.pre && b.pre) return std::weak_ordering::greater;
  const auto& p = *a.pre;
  const auto& q = *b.pre;
  std::size_t m = std::min(p.size(), q.size());
  for (std::size_t i = 0; i < m; ++i) {
    auto c = compare_identifiers(p[i], q[i]);
    if (c != 0) return c;
  }
  return p.size() <=> q.size();
}

std::string version_text(const ModVersion& v) {
  std::string out;
  for (std::size_t i = 0; i < v.core.size(); ++i) {
    if (i) out += '.';
    out += std::to_string(v.core[i]);
  }
  if (v.pre) {
    out += '-';
    for (std::size_t i = 0; i < v.pre->size(); ++i) {
      if (i) out += '.';
      out += (*v.pre)[i];
    }
  }
  return out;
}

}  // namespace mod_deps
