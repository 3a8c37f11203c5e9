// Usage analytics: events under the player's consent, a capped local queue and batched upload.
//
// Start-up calls init_mode(settings.usage_stats) before recording anything; set_settings calls
// apply_consent(saved usage_stats) after a successful save and then starts analytics_flush. The
// state is the AppState's Analytics object.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/async/semaphore.hpp"
#include "core/task.hpp"
#include "util/json.hpp"

namespace http {
class Client;
class ServiceSessionSlot;
}

namespace analytics {

// One usage event. props is an object (keys kept sorted) or null.
struct Event {
  std::string name;
  std::uint64_t ts = 0;  // Unix milliseconds
  nlohmann::json props;
};

enum class Mode { off, on, undecided };

struct Context {
  std::optional<std::string> loc, tz, account;
};

// The analytics state of one AppState.
struct Analytics {
  std::mutex lock;  // the analytics lock: every read or change, and every queue write
  Mode mode = Mode::undecided;
  std::vector<Event> buffer;
  Context ctx;
  lib::async::Mutex upload_lock;  // upload runs never overlap; a run that waits yields its thread
};

inline constexpr std::size_t max_name_bytes = 64;
inline constexpr std::size_t max_props_bytes = 2048;
inline constexpr std::size_t max_buffered = 200;
inline constexpr std::uint64_t queue_cap_bytes = 1'048'576;

// Records one event (the name and scalar properties); applies the consent rules. Never fails.
void track(Analytics& a, std::string_view name, const util::json::Json& props);
// Replaces the given context fields (locale, time zone, account kind); absent ones stay.
void set_context(Analytics& a, const std::optional<std::string>& loc, const std::optional<std::string>& tz,
                 const std::optional<std::string>& account);
// Replaces the context's account id, whatever the consent mode.
void set_account(Analytics& a, std::string id);

// True exactly when the mode is On.
bool is_enabled(Analytics& a);
Mode mode(Analytics& a);
// Sets the mode at start-up: true On, false Off, null Undecided. Touches nothing else.
void init_mode(Analytics& a, std::optional<bool> usage_stats);
// Applies a saved answer: null changes nothing; On drains the held events into the queue and
// makes the install id; Off drops them and deletes the queue and the install id.
void apply_consent(Analytics& a, std::optional<bool> usage_stats);

// Appends the events to the queue file, halving a file over 1 MiB first. Call with the
// analytics lock held (track and apply_consent do).
void append_queue(const std::vector<Event>& events);
// The install id from "analytics-id", made anew when missing or shorter than 16 bytes; nothing
// when it can neither be read nor written.
std::optional<std::string> load_or_create_id();

// The props check: an object of scalars or arrays of scalars within 2048 bytes, else null.
nlohmann::json checked_props(const util::json::Json& props);
// One queue line (without its line feed) and its reader.
std::string queue_line(const Event& event);
std::optional<Event> parse_queue_line(std::string_view line);
// Splits queue text into lines (LF, a CR before it dropped; an empty tail is no line).
std::vector<std::string_view> split_lines(std::string_view text);
// Takes lines from `lines` starting at `*index` while `*allowance` lasts; the first that parses.
std::optional<Event> next_queued_event(const std::vector<std::string_view>& lines, std::size_t* index,
                                       std::size_t* allowance);

// What the held buffer holds now (a copy).
std::vector<Event> buffered_events(Analytics& a);
// The context as stored.
Context context(Analytics& a);

// One upload run: batches of up to 100 queued lines, at most 20, POSTed to the product
// service's "/v1/telemetry" (with the account's product-service session from `sessions` when it
// has one). Only while On; swallows every error; runs never overlap.
lib::Task<void> analytics_flush(Analytics& a, const http::ServiceSessionSlot& sessions,
                                std::shared_ptr<http::Client> client);

// The error kind word for the "err" property ("network", "disk", ...).
std::string error_kind(const lib::CommandError& error);

// The upload body for these events (exposed for tests).
nlohmann::json upload_body(const std::vector<Event>& events, const std::string& install_id,
                           const Context& ctx, const std::optional<std::string>& account_with_session);

// The system name that uploads carry.
const std::string& system_name();
// The run id of this process.
const std::string& run_id();

}  // namespace analytics
