/*
 * Routes one page request from its path to an answer. IpcRouter::handle reduces the path to a
 * command key, asks the ACL, and then either runs a shell operation here or passes an application
 * command to the command handler. Each branch answers the responder or moves it on to whoever will
 * answer, so a new branch must do one of the two.
 */
#include "shell/ipc.hpp"

#include <fmt/format.h>

#include "util/url.hpp"

namespace shell {

namespace {

// The shell's operations as the page names them after "__shell/".
std::string shell_op_key(std::string_view op) {
  if (op == "app_version") return "plugin:app|version";
  if (op == "open_url") return "plugin:opener|open_url";
  // Unknown names also become window keys; the built-in permission table has no grant for them, so
  // they are refused there.
  return fmt::format("plugin:window|{}", op);
}

lib::Outcome json_reply(util::json::Json value) { return lib::resolve_with(lib::Reply(std::move(value))); }

// The parameters are taken by value because the coroutine can outlive the call that started it,
// and references could dangle once it suspends.
lib::Task<void> open_in_browser(UrlOpener opener, std::string url, lib::Responder respond) {
  // The job is a named value: a lambda built inside the co_await expression is destroyed twice by
  // this compiler.
  auto job = [opener = std::move(opener), url = std::move(url)]() -> lib::Result<bool> {
    lib::Status st = opener(url);
    if (!st.ok()) return lib::fail(std::move(st).error());
    return true;
  };
  auto result = co_await lib::run_blocking(std::move(job));
  if (result.ok()) respond(json_reply(nullptr));
  else respond(lib::reject_with_refusal(result.error().message));
}

}  // namespace

IpcRouter::IpcRouter(const Acl& acl, std::string version, CommandHandler commands, UrlOpener opener, lib::Runtime* runtime)
    : acl_(acl),
      version_(std::move(version)),
      commands_(std::move(commands)),
      opener_(std::move(opener)),
      runtime_(runtime) {}

std::optional<std::string> IpcRouter::command_key(std::string_view path) {
  // The query is cut off before decoding, so an encoded "?" stays part of the name instead of
  // ending it.
  if (auto cut = path.find_first_of("?#"); cut != std::string_view::npos) path = path.substr(0, cut);
  // Decoding comes before the prefix and slash checks, so they see the real characters:
  // "/__shell%2Fopen_url" gives the same key as "/__shell/open_url".
  std::string name = util::percent_decode(path);
  if (!name.empty() && name.front() == '/') name.erase(0, 1);
  if (name.starts_with("__shell/")) {
    std::string op = name.substr(8);
    if (op.empty() || op.find('/') != std::string::npos) return std::nullopt;
    return shell_op_key(op);
  }
  // A name such as "plugin:window|close" may also arrive directly; it meets the same permission
  // check as the "__shell/" form.
  if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
  return name;
}

void IpcRouter::handle(const IpcRequest& request, Window* window, lib::Responder respond) const {
  std::optional<std::string> key = command_key(request.path);
  if (!key) return respond(lib::reject_with_refusal(fmt::format("invalid ipc request: no command in {}", request.path)));
  // The only permission check on this path: run_shell_command does not repeat it and relies on
  // being reached after it.
  if (!acl_.allows(*key, request.caller)) return respond(lib::reject_with_refusal(not_allowed_text(*key)));
  if (key->starts_with("plugin:")) return run_shell_command(*key, request, window, std::move(respond));
  lib::Call call;
  call.name = *key;
  call.bytes_payload = request.bytes_body;
  // A binary body travels in bytes_payload, so the JSON arguments become an empty object, as they
  // do for an empty text body.
  call.args_json = request.bytes_body ? std::string("{}") : (request.body.empty() ? std::string("{}") : request.body);
  call.respond = std::move(respond);
  commands_(std::move(call));
}

void IpcRouter::run_shell_command(const std::string& key, const IpcRequest& request, Window* window,
                               lib::Responder respond) const {
  if (key == "plugin:app|version") return respond(json_reply(version_));
  if (key == "plugin:opener|open_url") {
    // With exceptions turned off, malformed JSON gives a discarded value that is not an object, so
    // it ends in the same refusal as a missing url.
    util::json::Json args = util::json::Json::parse(request.body.empty() ? "{}" : request.body, nullptr, false);
    auto url = args.is_object() ? args.find("url") : args.end();
    if (url == args.end() || !url->is_string())
      return respond(lib::reject_with_refusal("invalid args `url` for command `open_url`: expected a string"));
    std::string text = url->get<std::string>();
    // A missing scope refuses the address instead of lifting the restriction.
    const Scope* scope = acl_.scope_of(key);
    auto with = args.find("with");
    // An explicit null counts as not given.
    bool other_program = with != args.end() && !with->is_null();
    // The page may not name the program that opens the address.
    if (!scope || other_program || !Acl::url_allowed(*scope, text))
      return respond(lib::reject_with_refusal(fmt::format("Not allowed to open url {}", text)));
    // The responder moves into the task, so the page is answered only after the opener has
    // finished or failed.
    runtime_->spawn(open_in_browser(opener_, std::move(text), std::move(respond)), "open url");
    return;
  }
  static constexpr std::string_view window_prefix = "plugin:window|";
  if (key.starts_with(window_prefix)) {
    std::string_view op = std::string_view(key).substr(window_prefix.size());
    if (op == "is_maximized") return respond(json_reply(window ? window->is_maximized() : false));
    if (op == "minimize" || op == "toggle_maximize" || op == "close" || op == "start_dragging") {
      // Answered first, so that the answer leaves before a closing window takes its page along.
      respond(json_reply(nullptr));
      if (window) {
        if (op == "minimize") window->minimize();
        else if (op == "close") window->close();
        else if (op == "start_dragging") window->start_dragging();
        else window->toggle_maximize();
      }
      return;
    }
  }
  // Reached when the ACL grants a key that no branch above handles, so a new grant also needs a
  // branch here.
  respond(lib::reject_with_refusal(fmt::format("Command {} not found", key)));
}

}  // namespace shell
