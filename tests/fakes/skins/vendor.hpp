// Fake game-vendor profile service, session service and texture host, and the fake skin-history
// service, on the shared fake server. The profile service accepts only the bearer token it was
// given; uploads are parsed as multipart forms and become the profile's active skin, served by
// the texture host. Every endpoint can be scripted with a sequence of answers (401 then 200, 429,
// 500, a stall) that are used up before it answers normally again.
#pragma once
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fakes.hpp"

namespace fakes::skins {

inline constexpr const char* PROFILE_HOST = "api.minecraftservices.com";
inline constexpr const char* PROFILE_PATH = "/minecraft/profile";
inline constexpr const char* UPLOAD_PATH = "/minecraft/profile/skins";
inline constexpr const char* RESET_PATH = "/minecraft/profile/skins/active";
inline constexpr const char* SESSION_HOST = "sessionserver.mojang.com";
inline constexpr const char* SESSION_PREFIX = "/session/minecraft/profile/";
inline constexpr const char* TEXTURE_HOST = "textures.minecraft.net";
inline constexpr const char* TEXTURE_PREFIX = "/texture/";
inline constexpr const char* HISTORY_HOST = "api.crafty.gg";
inline constexpr const char* HISTORY_PREFIX = "/api/v2/players/";

enum class Endpoint { profile, upload, reset, session, texture, history };

struct ProfileSkin {
  std::string state;    // "ACTIVE", "INACTIVE", ...
  std::string url;      // as the profile lists it
  std::string variant;  // "CLASSIC", "SLIM"
};
struct ProfileCape {
  std::string state;
  std::string alias;
};

struct FormPart {
  std::string name;
  std::optional<std::string> filename;
  std::optional<std::string> content_type;
  std::string data;
};
// The parts of a multipart/form-data body (nothing when the body is not one).
std::optional<std::vector<FormPart>> parse_multipart(const LoggedRequest& r);

class Vendor {
 public:
  explicit Vendor(Server& server);

  void set_token(std::string token);  // the one bearer token the profile service accepts
  void set_profile(std::string name, std::vector<ProfileSkin> skins, std::vector<ProfileCape> capes = {});
  std::vector<ProfileSkin> skins() const;
  // Serves the PNG on the texture host; the URL the vendor would list ("http://…/texture/<name>").
  std::string add_texture(const std::string& name, std::string png);
  // The session profile of a player: a textures property naming this texture URL (or a raw
  // properties array when given).
  void set_session_skin(const std::string& id, const std::string& texture_url);
  void set_session_properties(const std::string& id, nlohmann::json properties);
  // Whether an upload also becomes the session profile's skin, as the real services show it a
  // moment later (off: the session profile stays as set).
  void set_session_follows_uploads(bool on);
  // The history service's answer for a player id.
  void set_history(const std::string& id, nlohmann::json reply);
  // Answers used in turn before the endpoint answers normally again.
  void script(Endpoint endpoint, std::vector<Reply> replies);

  std::vector<FormPart> last_upload() const;
  std::size_t uploads() const;

 private:
  Reply profile_reply() const;
  std::optional<Reply> scripted(Endpoint e);

  Server& server_;
  mutable std::mutex m_;
  std::string token_;
  std::string name_ = "Steve";
  std::vector<ProfileSkin> skins_;
  std::vector<ProfileCape> capes_;
  std::map<std::string, std::string> textures_;
  std::map<std::string, nlohmann::json> session_;
  std::map<std::string, nlohmann::json> history_;
  std::map<Endpoint, std::deque<Reply>> scripts_;
  std::vector<FormPart> last_upload_;
  std::size_t uploads_ = 0;
  bool session_follows_ = false;
  std::size_t serial_ = 0;
};

// Standard Base64 with padding (the fake side's own).
std::string base64(const std::string& bytes);

}  // namespace fakes::skins
