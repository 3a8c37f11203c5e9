#include "prepare/steps.hpp"

#include <cctype>

namespace instance {

namespace {

bool iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::optional<fs::path> safe_join(const fs::path& base, std::string_view relative) {
  if (relative.empty() || relative[0] == '/' || relative[0] == '\\') return std::nullopt;
  fs::path out = base;
  std::size_t i = 0;
  while (i <= relative.size()) {
    std::size_t j = relative.find_first_of("/\\", i);
    if (j == std::string_view::npos) j = relative.size();
    std::string_view c = relative.substr(i, j - i);
    if (c == "..") return std::nullopt;
    if (c.find(':') != std::string_view::npos) return std::nullopt;  // a drive or stream prefix
    if (!c.empty() && c != ".") out /= std::string(c);
    i = j + 1;
  }
  return out;
}

lib::Result<std::string> require_maven_path(const std::optional<std::string>& path, std::string_view name) {
  if (!path) return lib::fail(lib::CommandError::state("Bad maven coordinate: " + std::string(name)));
  return *path;
}

lib::Result<fs::path> require_safe_path(const std::optional<fs::path>& path, std::string_view relative) {
  if (!path) return lib::fail(lib::CommandError::state("Unsafe library path: " + std::string(relative)));
  return *path;
}

bool marker_matches(const std::optional<std::string>& marker, std::string_view sha1) {
  return marker && iequal(*marker, sha1);
}

bool is_trusted_fabric_repo(std::string_view repository) {
  while (repository.ends_with('/')) repository.remove_suffix(1);
  return iequal(repository, kTrustedFabricMaven);
}

bool is_trusted_fabric_url(std::string_view url) {
  if (url.size() <= kTrustedFabricMaven.size() + 1) return false;
  return iequal(url.substr(0, kTrustedFabricMaven.size()), kTrustedFabricMaven) && url[kTrustedFabricMaven.size()] == '/';
}

std::optional<std::string> sidecar_digest(std::string_view body) {
  std::size_t start = 0;
  while (start < body.size() && std::isspace(static_cast<unsigned char>(body[start]))) ++start;
  std::size_t end = start;
  while (end < body.size() && !std::isspace(static_cast<unsigned char>(body[end]))) ++end;
  std::string_view token = body.substr(start, end - start);
  if (token.size() != 40) return std::nullopt;
  for (char c : token)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  return std::string(token);
}

}  // namespace instance
