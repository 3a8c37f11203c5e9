// The one error type of the command layer and its reply form.
#pragma once
#include <cstdint>
#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace lib {

enum class ErrorKind { http, io, json, checksum, auth, xsts, no_profile, state };

struct CommandError {
  ErrorKind kind = ErrorKind::state;
  std::string message;  // http/io/json: the wrapped description; auth/state: the sentence
  std::string item;     // checksum: the item checked
  std::string expected; // checksum: the expected digest as given
  std::string found;    // checksum: the computed digest
  std::uint64_t xerr = 0;

  static CommandError http(std::string description) { return {ErrorKind::http, std::move(description)}; }
  static CommandError io(std::string description) { return {ErrorKind::io, std::move(description)}; }
  static CommandError json(std::string description) { return {ErrorKind::json, std::move(description)}; }
  static CommandError auth(std::string sentence) { return {ErrorKind::auth, std::move(sentence)}; }
  static CommandError state(std::string sentence) { return {ErrorKind::state, std::move(sentence)}; }
  static CommandError no_profile() { return {ErrorKind::no_profile, {}}; }
  static CommandError xsts(std::uint64_t xerr_number) {
    CommandError e{ErrorKind::xsts, {}};
    e.xerr = xerr_number;
    return e;
  }
  static CommandError checksum(std::string item, std::string expected, std::string found) {
    CommandError e{ErrorKind::checksum, {}};
    e.item = std::move(item);
    e.expected = std::move(expected);
    e.found = std::move(found);
    return e;
  }
};

// The kind word the web UI sees ("no_profile", ...).
const char* kind_word(ErrorKind kind);
// The display text; the reply's "message" is exactly this.
std::string fmt_command_error(const CommandError& error);
// {"kind", "message"} plus "xerr" for xsts, keys in sorted order.
nlohmann::json command_error_to_json(CommandError error);

// Compares hex digests without regard to letter case; a mismatch gives the checksum kind.
bool digest_matches(std::string_view expected, std::string_view found);

}  // namespace lib
