/*
 * Turns a command error into one short word, mostly from its kind alone; auth and state errors
 * also depend on the message, and xsts errors on the code.
 */
#include <algorithm>
#include <cctype>

#include "analytics/analytics.hpp"

namespace analytics {

std::string error_kind(const lib::CommandError& error) {
  // Called only in the two cases that search the message, so "Cancelled" and "cancel" match alike.
  auto lowered = [&] {
    std::string s = error.message;
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
  };
  switch (error.kind) {
    case lib::ErrorKind::http: return "network";
    case lib::ErrorKind::io: return "disk";
    case lib::ErrorKind::json: return "data";
    case lib::ErrorKind::checksum: return "checksum";
    case lib::ErrorKind::auth: return lowered().find("cancel") != std::string::npos ? "cancelled" : "auth";
    case lib::ErrorKind::xsts: return error.xerr == 0x8015DC0Eull ? "xbox_child" : "xbox";
    case lib::ErrorKind::no_profile: return "no_java";
    case lib::ErrorKind::state: return lowered().find("java") != std::string::npos ? "java" : "state";
  }
  return "state";
}

}  // namespace analytics
