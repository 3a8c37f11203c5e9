// The launcher without a window: the loopback command bridge serves the same embedded UI under
// the same policy (the bridge's own origin added to connect-src) and the same shell operations.
#pragma once
#include "bridge/bridge.hpp"
#include "shell/context.hpp"

namespace shell {

// Bridge options over the context and the state (which must outlive the bridge): the embedded
// files, the state's commands and events, and the shell operations (application version, the
// opener within its scope; window operations change nothing).
bridge::Options headless_bridge_options(const Context& context, lib::AppState& state);

}  // namespace shell
