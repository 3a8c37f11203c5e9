#include "shell/acl.hpp"

#include <fmt/format.h>

#include "shell/config.hpp"

namespace shell {

namespace {

struct Area {
  const char* name;
  std::vector<const char*> commands;
};

// The built-in and plug-in commands the page may call from window "main".
const std::vector<Area>& granted_areas() {
  static const std::vector<Area> areas = {
      {"app",
       {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "supports_multiple_windows",
        "shell_version", "version"}},
      {"event", {"emit", "emit_to", "listen", "unlisten"}},
      {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
      {"menu",
       {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup", "prepend",
        "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
        "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon", "set_text",
        "text"}},
      {"opener", {"open_url"}},
      {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}},
      {"resources", {"close"}},
      {"tray",
       {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template",
        "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
      {"webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
      {"window",
       {"activity_name", "available_monitors", "close", "current_monitor", "cursor_position", "get_all_windows",
        "inner_position", "inner_size", "internal_toggle_maximize", "is_always_on_top", "is_closable",
        "is_decorated", "is_enabled", "is_focused", "is_fullscreen", "is_maximizable", "is_maximized",
        "is_minimizable", "is_minimized", "is_resizable", "is_visible", "minimize", "monitor_from_point",
        "outer_position", "outer_size", "primary_monitor", "scale_factor", "scene_identifier", "start_dragging",
        "theme", "title", "toggle_maximize"}},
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
  while (t < text.size()) {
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
      Grant g;
      g.windows = {"main"};
      std::string key = fmt::format("plugin:{}|{}", area.name, command);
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
  if (!key.starts_with("plugin:")) return caller.local && caller.window_label == "main";
  if (auto d = denied_.find(key); d != denied_.end() && any_match(d->second, caller.window_label)) return false;
  auto it = table_.find(key);
  if (it == table_.end()) return false;
  for (const Grant& g : it->second) {
    if (g.local_only && !caller.local) continue;
    if (any_match(g.windows, caller.window_label) || (!caller.webview_label.empty() && any_match(g.webviews, caller.webview_label)))
      return true;
  }
  return false;
}

const Scope* Acl::scope_of(std::string_view key) const {
  auto it = table_.find(key);
  if (it == table_.end()) return nullptr;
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
