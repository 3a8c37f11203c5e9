// How a client reaches the headless bridge: the file that announces it and the proof of the
// token the server gives before a client sends the token.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace bridge_access {

// Where the running bridge is announced: $XDG_RUNTIME_DIR/ostrel/bridge.json, or a folder under
// the data home when XDG_RUNTIME_DIR is unset.
std::filesystem::path bridge_file_path();

// The proof of the token a server gives for a client's nonce: hex HMAC-SHA-256 under the token.
// The nonce is 32 to 128 hex digits; anything else answers nothing (empty).
std::string challenge_answer(std::string_view token, std::string_view nonce);

}  // namespace bridge_access
