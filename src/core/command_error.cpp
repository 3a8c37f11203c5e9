/*
 * Turns a CommandError into its reply: the kind becomes a fixed word, the fields become one
 * display sentence, and command_error_to_json puts both into an object. digest_matches stands
 * apart and compares two digest texts.
 */
#include "core/command_error.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace lib {

const char* kind_word(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::http: return "http";
    case ErrorKind::io: return "io";
    case ErrorKind::json: return "json";
    case ErrorKind::checksum: return "checksum";
    case ErrorKind::auth: return "auth";
    case ErrorKind::xsts: return "xsts";
    case ErrorKind::no_profile: return "no_profile";
    case ErrorKind::state: return "state";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler can
  // warn about a kind without a case.
  return "state";
}

std::string fmt_command_error(const CommandError& e) {
  switch (e.kind) {
    case ErrorKind::http: return fmt::format("Network error: {}", e.message);
    case ErrorKind::io: return fmt::format("I/O error: {}", e.message);
    case ErrorKind::json: return fmt::format("Invalid data: {}", e.message);
    case ErrorKind::checksum:
      // The checksum factory leaves message empty, so the text comes from the three digest fields.
      return fmt::format("Checksum mismatch for {}: expected {}, got {}", e.item, e.expected, e.found);
    case ErrorKind::xsts: return fmt::format("Xbox sign-in failed (XErr {})", e.xerr);
    case ErrorKind::no_profile:
      return "No Minecraft profile on this account — start Java Edition once in the official launcher "
             "(Game Pass) or check your purchase";
    // These already carry a whole sentence and get no prefix.
    case ErrorKind::auth:
    case ErrorKind::state: return e.message;
  }
  return e.message;
}

nlohmann::json command_error_to_json(CommandError error) {
  nlohmann::json out = nlohmann::json::object();
  out["kind"] = kind_word(error.kind);
  out["message"] = fmt_command_error(error);
  if (error.kind == ErrorKind::xsts) out["xerr"] = static_cast<std::uint64_t>(error.xerr);
  return out;
}

// Texts of different length never match, so a shortened digest fails. Only A to Z are folded:
// "AB12" matches "ab12", while any other character must be identical.
bool digest_matches(std::string_view expected, std::string_view found) {
  if (expected.size() != found.size()) return false;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(expected[i]) != lower(found[i])) return false;
  }
  return true;
}

}  // namespace lib
