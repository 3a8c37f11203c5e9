/*
 * Connects the command bridge to the embedded files and to an IpcRouter that runs shell operations
 * with no window behind them.
 */
#include "shell/headless.hpp"

#include "assets/serve.hpp"
#include "commands/app_state.hpp"
#include "platform/opener.hpp"
#include "shell/ipc.hpp"

namespace shell {

bridge::Options headless_bridge_options(const Context& context, lib::AppState& state) {
  bridge::Options o;
  o.state = &state;
  // The asset callback keeps this raw pointer, so the context must keep its provider for as long
  // as the options are used.
  const assets::Provider* provider = context.assets.get();
  o.assets = [provider](std::string_view path, std::string_view origin) -> std::optional<bridge::Asset> {
    assets::Response r = assets::serve(*provider, path, origin);
    bridge::Asset a;
    a.status = r.status;
    a.body = std::move(r.body);
    a.content_type = std::move(r.content_type);
    if (!r.csp.empty()) a.headers.emplace_back("Content-Security-Policy", std::move(r.csp));
    return a;
  };
  const platform::Opener* opener = &state.subsystem<platform::Opener>();
  // The command handler can stay empty: paths under "/__shell/" give only "plugin:" keys, which
  // handle() never passes to it. The callback below shares ownership of the router and so keeps it
  // alive.
  auto ops = std::make_shared<IpcRouter>(
      context.permissions, context.config.version, CommandHandler{},
      [opener](const std::string& url) { return opener->open(url); }, &state.runtime());
  o.shell_ops = [ops](const std::string& op, const std::string& args_json, lib::Responder respond) {
    IpcRequest request;
    request.path = "/__shell/" + op;
    request.body = args_json;
    // The bridge has checked the caller's token: its page is the local UI of window "main".
    request.caller = {"main", "main", true};
    // With a null window, is_maximized answers false and the other window operations answer
    // without acting.
    ops->handle(request, nullptr, std::move(respond));
  };
  return o;
}

}  // namespace shell
