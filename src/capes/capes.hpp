// The capes subsystem's routines shared by its commands.
//
//   auto account = co_await lib::active_account_fresh(state);
//   auto done = co_await capes::upload_cape(state, *account, png);   // signs in when needed
//
// The product-service session token travels only in the x-brunde-session header; it is never
// logged, shown or written to disk.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "auth/account.hpp"
#include "core/result.hpp"
#include "core/task.hpp"
#include "http/client.hpp"

namespace lib {
struct AppState;
}

namespace capes {

inline constexpr std::size_t MAX_CAPE_BYTES = 262'144;
// The largest picture the cape editor's import reads (it is scaled onto the sheet in the page).
inline constexpr std::size_t MAX_IMPORT_BYTES = 64ull * 1024 * 1024;
inline constexpr std::string_view SESSION_HEADER = "x-brunde-session";
inline constexpr std::string_view JOIN_URL = "https://sessionserver.mojang.com/session/minecraft/join";
inline constexpr const char* UNREACHABLE = "Couldn't reach the Ostrel service — try again in a moment.";

// --- image rule ---
// "292 KB" below 1 MiB, "1.9 MB" from there on.
std::string size_text(std::uint64_t bytes);
lib::Result<std::pair<std::uint32_t, std::uint32_t>> check_cape_png(std::string_view bytes);

// --- sign-in ---
// The product's own challenge form: "ostrel-" and 16 to 64 URL-safe characters. Anything else
// is never announced to the session service as a server to join.
bool is_product_challenge(std::string_view challenge);
http::Request service_request(const std::shared_ptr<http::Client>& client, std::string_view method, std::string url);
http::Request& session_header(http::Request& request, const std::string& token);
lib::Task<lib::Result<std::string>> sign_in_service(lib::AppState& state, auth::Account account);
lib::Task<lib::Result<std::string>> service_session(lib::AppState& state, auth::Account account);
void forget_session(lib::AppState& state);
// Sends build(token) once with the account's session; on 401 signs in anew and sends once more.
using BuildRequest = std::function<http::Request(const std::string& token)>;
lib::Task<lib::Result<http::Response>> with_session(lib::AppState& state, auth::Account account, BuildRequest build);
lib::Task<lib::Status> upload_cape(lib::AppState& state, auth::Account account, std::string png);

// --- shared rules ---
lib::Result<std::string> parse_player_id(std::string_view text);
std::shared_ptr<http::Client> shared_client(lib::AppState& state);

// --- gallery ---
std::filesystem::path gallery_cache_dir();
// Deletes cache entries last written more than 30 days ago; returns how many went.
std::size_t tidy_gallery_cache(std::filesystem::file_time_type now);

// --- files ---
// The XDG download folder, else the desktop folder, else the home folder.
lib::Result<std::filesystem::path> downloads_dir();
// The name a sheet is saved under (only A-Z a-z 0-9 . - _ kept), or the refusal.
lib::Result<std::string> clean_png_name(std::string_view name);
lib::Result<std::string> save_png(std::string_view name, std::string_view png_base64);
// The canonical path when it is a .png regular file inside the Downloads folder.
lib::Result<std::filesystem::path> revealable(std::string_view path);

}  // namespace capes
