/*
 * Decides which commands a caller may run and which addresses a scope admits, refusing whatever no
 * rule allows. Acl::built_in expands the area list into keyed grants for window "main" and ties
 * the opener to one URL scope. Acl::allows and Acl::scope_of then only look keys up in that table.
 * Window labels and addresses both go through wildcard_match, so a star means the same in either
 * kind of pattern.
 */
#include "shell/acl.hpp"

#include <fmt/format.h>

#include "shell/config.hpp"

namespace shell {

namespace {

struct Area {
  const char* name;
  std::vector<const char*> commands;
};

// The shell's own commands the page calls from window "main": the title bar's window buttons,
// the version line and the opener for outside links. Nothing else is granted.
const std::vector<Area>& granted_areas() {
  static const std::vector<Area> areas = {
      {"app", {"version"}},
      {"opener", {"open_url"}},
      {"window", {"close", "is_maximized", "minimize", "start_dragging", "toggle_maximize"}},
  };
  return areas;
}

bool any_match(const std::vector<std::string>& patterns, std::string_view label) {
  for (const auto& p : patterns)
    if (wildcard_match(p, label)) return true;
  return false;
}

}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view text) {
  // Greedy match with backtracking to the last star: linear in practice, no recursion.
  std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  // For "a*c" against "abcc", the star first covers "b" and the first "c" matches, but text is
  // left over; the retry lets the star cover "bc" and the last "c" completes the match. Only the
  // latest star is ever widened.
  while (t < text.size()) {
    // The star test comes before the literal one, so a "*" in the text cannot use up a pattern
    // star as a plain character.
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string not_allowed_text(std::string_view key) { return fmt::format("Command {} not allowed by ACL", key); }

Acl Acl::built_in() {
  Acl acl;
  for (const Area& area : granted_areas())
    for (const char* command : area.commands) {
      // The grant keeps the default local_only = true, so naming window "main" is not enough: the
      // caller must also be the local page.
      Grant g;
      g.windows = {"main"};
      std::string key = fmt::format("plugin:{}|{}", area.name, command);
      // This number must equal the key used in scopes_ below; otherwise scope_of finds nothing and
      // the router refuses every address.
      if (key == "plugin:opener|open_url") g.scope = 1;
      acl.table_[key].push_back(std::move(g));
    }
  auto https = [](std::string_view host) { return "https://" + std::string(host); };
  acl.scopes_[1].allow = {
      https(website_host) + "/*",
      https(modrinth_website_host) + "/*",
      https(webstore_host),
      https(webstore_host) + "/*",
  };
  return acl;
}

bool Acl::allows(std::string_view key, const Caller& caller) const {
  if (!caller.command_rights) return false;
  if (!key.starts_with("plugin:")) return caller.local && caller.window_label == "main";
  // Denials are checked before grants, so a denied window stays refused whatever the table holds.
  if (auto d = denied_.find(key); d != denied_.end() && any_match(d->second, caller.window_label)) return false;
  auto it = table_.find(key);
  if (it == table_.end()) return false;
  for (const Grant& g : it->second) {
    if (g.local_only && !caller.local) continue;
    // Either label is enough. An empty web view label is skipped because a "*" pattern would match
    // it.
    if (any_match(g.windows, caller.window_label) || (!caller.webview_label.empty() && any_match(g.webviews, caller.webview_label)))
      return true;
  }
  return false;
}

const Scope* Acl::scope_of(std::string_view key) const {
  auto it = table_.find(key);
  if (it == table_.end()) return nullptr;
  // The caller is not considered here, so ask allows() first. The first grant whose scope number
  // has an entry wins.
  for (const Grant& g : it->second)
    if (g.scope)
      if (auto s = scopes_.find(*g.scope); s != scopes_.end()) return &s->second;
  return nullptr;
}

bool Acl::url_allowed(const Scope& scope, std::string_view url) {
  for (const auto& d : scope.deny)
    if (wildcard_match(d, url)) return false;
  for (const auto& a : scope.allow)
    if (wildcard_match(a, url)) return true;
  return false;
}

}  // namespace shell
