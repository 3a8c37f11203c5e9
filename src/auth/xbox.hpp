// From a Microsoft access token to a Minecraft session: the Xbox Live user token, the XSTS token
// for the Minecraft services, the Minecraft login and the profile. Each request is sent once.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "auth/account.hpp"
#include "core/result.hpp"
#include "core/task.hpp"

namespace http {
class Client;
}

namespace auth::xbox {

inline constexpr std::string_view XBL_AUTHENTICATE_URL = "https://user.auth.xboxlive.com/user/authenticate";
inline constexpr std::string_view XBL_SITE_NAME = "user.auth.xboxlive.com";
inline constexpr std::string_view XBL_RELYING_PARTY = "http://auth.xboxlive.com";
inline constexpr std::string_view XSTS_AUTHORIZE_URL = "https://xsts.auth.xboxlive.com/xsts/authorize";
inline constexpr std::string_view MINECRAFT_RELYING_PARTY = "rp://api.minecraftservices.com/";
inline constexpr std::string_view MINECRAFT_LOGIN_URL =
    "https://api.minecraftservices.com/authentication/login_with_xbox";
inline constexpr std::string_view MINECRAFT_PROFILE_URL = "https://api.minecraftservices.com/minecraft/profile";

struct XblToken {
  std::string token;
  std::string uhs;  // the user hash of the first claim
};

struct McTokens {
  std::string access_token;
  std::uint64_t expires_in = 0;
};

lib::Task<lib::Result<XblToken>> xbl_authenticate(std::shared_ptr<http::Client> client, std::string msa_access_token);
lib::Task<lib::Result<std::string>> xsts_authorize(std::shared_ptr<http::Client> client, std::string xbl_token);
lib::Task<lib::Result<McTokens>> minecraft_login(std::shared_ptr<http::Client> client, std::string uhs,
                                                 std::string xsts_token);
lib::Task<lib::Result<McProfile>> fetch_profile(std::shared_ptr<http::Client> client, std::string mc_access_token);

// The request bodies (keys in ascending order).
nlohmann::json xbl_body(std::string_view msa_access_token);
nlohmann::json xsts_body(std::string_view xbl_token);
nlohmann::json login_body(std::string_view uhs, std::string_view xsts_token);

// The answer records. An XboxTokenResponse gives the token and the first user hash (an empty
// claims list is the empty hash; the caller decides).
struct XboxTokenResponse {
  std::string token;
  std::vector<std::string> uhs;
};
lib::Result<XboxTokenResponse> parse_xbox_token(std::string_view body);
lib::Result<std::uint64_t> parse_xsts_error(std::string_view body);
lib::Result<McTokens> parse_mc_tokens(std::string_view body);
lib::Result<McProfile> parse_profile(std::string_view body);

// "HTTP 503 Service Unavailable"; an unknown code reads "HTTP 599 <unknown status code>".
std::string status_detail(int status);

}  // namespace auth::xbox
