// Crash reports: a crashed game's last output lines, scrubbed of what identifies the player or
// opens the account, saved in <data>/crashes (the 30 newest kept) and, with the player's consent,
// sent to the product service in the background.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/task.hpp"
#include "util/json.hpp"

namespace http {
class Client;
}
namespace lib {
struct AppState;
}

namespace crash {

inline constexpr std::size_t kKeptReports = 30;
inline constexpr std::size_t kLogTailCap = 12'000;

// The user name redaction looks for: USERNAME, else USER (when unset or not UTF-8), trimmed,
// at least 3 bytes.
std::optional<std::string> user_name_from_environment();

// The scrubbed lines joined with "\n", capped to the last 12,000 bytes. Beside the session
// markers, home folders, the user name and addresses, it removes every text of `secrets`,
// "accessToken=…", the store link's token after "OSTREL_LAUNCHER_TOKEN=" or in its
// "x-ostrel-launcher" header, token fields of JSON, "Bearer …" and JWT-shaped strings.
std::string redact_log(const std::vector<std::string>& lines, const std::optional<std::string>& user_name,
                       const std::vector<std::string>& secrets = {});

// The report object with its seven keys in byte order.
util::json::Json build_report(std::uint64_t at_ms, std::string_view drop_id, const std::optional<std::int32_t>& code,
                              std::string log_tail);

// Writes the report as a new file "crash-{at_ms}-{drop_id}.json" (a "-2", "-3", … before
// ".json" when that name is taken), never replacing one; then keeps the 30 newest regular
// crash files. The written path, or none.
std::optional<std::filesystem::path> store_report(const std::filesystem::path& folder, std::uint64_t at_ms,
                                                  std::string_view drop_id, std::string_view text);

// POSTs {"report": report} to the product service's /v1/crash once (8 s); the answer is dropped.
lib::Task<void> upload_crash_report(std::shared_ptr<http::Client> client, util::json::Json report);

// The whole of it for the watch task: the saved path as text, or none. The upload (when crash
// reporting is on) starts in the background after the file is saved.
lib::Task<std::optional<std::string>> write_crash_report(lib::AppState& state, std::string drop_id,
                                                         std::optional<std::int32_t> code,
                                                         std::vector<std::string> lines,
                                                         std::vector<std::string> secrets = {});

// The operating system's name for the report ("linux" when it cannot be read).
std::string os_name();

}  // namespace crash
