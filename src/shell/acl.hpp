// What a page may call over the command bridge. The application's own commands are passed on
// only from the local page (the embedded UI on the shell's own origin) in window "main"; the
// shell's built-in and plug-in commands ("plugin:<area>|<name>") only where the permission table
// grants them. Built once, only read afterwards.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Who is calling: the window and web view labels and whether the page is local.
struct Caller {
  std::string window_label;
  std::string webview_label;
  bool local = false;
  bool command_rights = true;  // false for a window that shows an outside page (the checkout)
};

struct Grant {
  bool local_only = true;                  // execution context: the local page
  std::vector<std::string> windows;        // label patterns
  std::vector<std::string> webviews;       // label patterns (none here)
  std::optional<int> scope;                // an entry of the scope table
};

struct Scope {
  std::vector<std::string> allow;  // URL patterns
  std::vector<std::string> deny;
};

class Acl {
 public:
  // The table built into the executable.
  static Acl built_in();

  // Whether `caller` may call the command `key`. Keys without "plugin:" are application commands.
  bool allows(std::string_view key, const Caller& caller) const;
  // The scope of a granted key, if it has one.
  const Scope* scope_of(std::string_view key) const;
  // Whether the URL passes a scope: no deny entry and at least one allow entry matches it whole.
  static bool url_allowed(const Scope& scope, std::string_view url);

  const std::map<std::string, std::vector<Grant>, std::less<>>& table() const { return table_; }
  const std::map<std::string, std::vector<std::string>, std::less<>>& denied() const { return denied_; }

 private:
  std::map<std::string, std::vector<Grant>, std::less<>> table_;
  std::map<std::string, std::vector<std::string>, std::less<>> denied_;  // key -> window patterns
  std::map<int, Scope> scopes_;
};

// "Command {key} not allowed by ACL".
std::string not_allowed_text(std::string_view key);

// A wildcard pattern over the whole text: "*" matches any run of characters (also "/" and the
// empty run), every other character matches itself.
bool wildcard_match(std::string_view pattern, std::string_view text);

}  // namespace shell
