// Client of the headless bridge: calls one command, or follows the event stream.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace ipc_client {

struct BridgeInfo {
  std::string host = "127.0.0.1";
  unsigned port = 0;
  std::string token;
};

// Reads the bridge file; nothing when it is missing or unreadable, or when no launcher holds its
// lock any more (the file is then removed).
std::optional<BridgeInfo> read_bridge_info();

// What the server on an open connection answered when asked to prove it knows the token (the
// connection stays open for the call): proven; busy when the connection ended before a whole
// answer (a bridge under a flood of connections closes waiting ones); impostor when the answer
// was wrong.
enum class Proof { proven, busy, impostor };
Proof server_knows_token(int fd, const BridgeInfo& bridge);

struct CallResult {
  enum Status { resolved, rejected, unreachable } status = unreachable;
  std::string body;  // the JSON reply (or raw bytes), or what went wrong
};

// Every call first checks the server with server_knows_token; a server that fails is never sent
// the token nor the arguments (the result is then unreachable). A connection closed before the
// proof is tried again on a new one for a few seconds, then reported as a busy bridge.
CallResult call(const BridgeInfo& bridge, const std::string& command, const std::string& args_json);
// Calls on_event with each event's JSON line until the stream ends; false when unreachable.
bool follow_events(const BridgeInfo& bridge, const std::function<bool(const std::string&)>& on_event);

}  // namespace ipc_client
