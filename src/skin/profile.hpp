// The game vendor's profile service (the signed-in account's own profile: read, skin upload,
// skin reset), its session service (any player's public profile) and its texture host, with the
// short-lived skin cache in <data>/cache.
//
//   auto answer = co_await skin::send_profile_read(client, account.mc_access_token);
//   if (!answer.ok()) ...;                                  // kind http: nothing arrived
//   auto current = co_await skin::read_profile_answer(std::move(*answer), "read your profile");
//
// Tokens go only into the Authorization header, which the HTTP client keeps out of its output.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "core/task.hpp"
#include "http/client.hpp"
#include "util/json.hpp"

namespace skin {

inline constexpr std::string_view PROFILE_ORIGIN = "https://api.minecraftservices.com";
inline constexpr std::string_view SESSION_ORIGIN = "https://sessionserver.mojang.com";
inline constexpr std::string_view TEXTURE_HOST = "textures.minecraft.net";

// Bodies read from the session service and the texture host are held to these sizes.
inline constexpr std::uint64_t MAX_TEXTURE_BYTES = 262'144;
inline constexpr std::uint64_t MAX_SESSION_PROFILE_BYTES = 65'536;

struct McTexture {
  std::string url;
  std::string state;
  std::string variant;
};
struct McCape {
  std::string state;
  std::string alias;
};
struct McProfileFull {
  std::string name;
  std::vector<McTexture> skins;
  std::vector<McCape> capes;
};
lib::Result<McProfileFull> parse_profile(std::string_view body);

// What the account wears now, as the Skins view shows it.
struct CurrentSkin {
  std::string name;
  std::optional<std::string> variant;
  std::optional<std::string> png;  // standard Base64 of the downloaded bytes
  std::vector<std::string> mojang_capes;
  std::optional<std::string> worn_file;
};
util::json::Json current_skin_json(const CurrentSkin& s);

bool is_active(std::string_view state);

lib::Task<lib::Result<http::Response>> send_profile_read(std::shared_ptr<http::Client> client, std::string token);
lib::Task<lib::Result<http::Response>> send_skin_upload(std::shared_ptr<http::Client> client, std::string token,
                                                        std::string variant, std::string png);
lib::Task<lib::Result<http::Response>> send_skin_reset(std::shared_ptr<http::Client> client, std::string token);

// The refusal sentence for a status outside 200..299 (unlisted ones logged with the action).
lib::CommandError profile_status_error(std::string_view action, int status);
lib::Task<lib::Result<CurrentSkin>> read_profile_answer(std::shared_ptr<http::Client> client, http::Response answer,
                                                        std::string action);

// Exactly http(s)://<texture host>/…: anything else is refused with a log line.
bool texture_url_allowed(std::string_view url);
// The host check, then the download over https (no redirects, at most MAX_TEXTURE_BYTES).
lib::Task<lib::Result<std::string>> fetch_texture(std::shared_ptr<http::Client> client, std::string url);
// The player's skin as standard Base64 from the cache (fresh for 900 s) or the session service;
// the stale copy, or nothing, when the services fail. Never an error.
lib::Task<std::optional<std::string>> fetch_session_skin(std::shared_ptr<http::Client> client, std::string id);

std::filesystem::path cached_skin_path(std::string_view id);
lib::Status forget_cached_skin(std::string_view id);

// The multipart/form-data body of the skin upload and its content type.
struct Multipart {
  std::string body;
  std::string content_type;
};
Multipart skin_upload_form(std::string_view variant, std::string_view png);

}  // namespace skin
