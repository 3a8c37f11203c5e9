#include "update/updater.hpp"

#include <fmt/format.h>

#include "http/client.hpp"
#include "update/minisign.hpp"
#include "update/version.hpp"

#ifndef OSTREL_VERSION
#error "OSTREL_VERSION is set by the build"
#endif
#ifndef OSTREL_UPDATE_PUBKEY
#define OSTREL_UPDATE_PUBKEY ""
#endif

namespace update {

namespace {

lib::CommandError fault(std::string text) { return lib::CommandError::state(std::move(text)); }

// Accumulates the body and reports each piece; stops above the cap.
class PackageSink : public http::BodySink {
 public:
  PackageSink(std::optional<std::uint64_t> total, OnPiece on_piece) : total_(total), on_piece_(std::move(on_piece)) {}
  lib::Status write(std::string_view chunk) override {
    if (bytes_.size() + chunk.size() > max_package_bytes)
      return lib::fail(fault("the package is larger than " + std::to_string(max_package_bytes) + " bytes"));
    bytes_.append(chunk);
    if (on_piece_) on_piece_(chunk.size(), total_);
    return {};
  }
  std::string take() { return std::move(bytes_); }

 private:
  std::optional<std::uint64_t> total_;
  OnPiece on_piece_;
  std::string bytes_;
};

// The tab- or space-separated "name:value" fields of a trusted comment.
std::optional<std::string> comment_field(std::string_view comment, std::string_view name) {
  std::string prefix = std::string(name) + ":";
  std::size_t at = 0;
  while (at < comment.size()) {
    std::size_t end = comment.find_first_of("\t ", at);
    std::string_view field = comment.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (field.starts_with(prefix)) return std::string(field.substr(prefix.size()));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return std::nullopt;
}

std::string last_segment(std::string_view url) {
  if (std::size_t q = url.find_first_of("?#"); q != std::string_view::npos) url = url.substr(0, q);
  std::size_t slash = url.rfind('/');
  return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

}  // namespace

std::vector<std::string> built_in_endpoints() {
  return {"https://api.ostrel.dev/updates/latest.json", "https://api.brunde.dev/updates/latest.json"};
}
const char* built_in_pubkey() { return OSTREL_UPDATE_PUBKEY; }
const char* running_version() { return OSTREL_VERSION; }

UpdaterConfig built_in_config() {
  return {.endpoints = built_in_endpoints(), .pubkey = built_in_pubkey(), .current_version = running_version(),
          .platform = platform_key()};
}

lib::Status check_config(const UpdaterConfig& config) {
  if (config.endpoints.empty()) return lib::fail(fault("no update endpoint is configured"));
  if (!parse_version(config.current_version)) return lib::fail(fault("the running version does not parse"));
  return {};
}

std::string status_text(int status) {
  const char* phrase = nullptr;
  switch (status) {
    case 400: phrase = "Bad Request"; break;
    case 401: phrase = "Unauthorized"; break;
    case 403: phrase = "Forbidden"; break;
    case 404: phrase = "Not Found"; break;
    case 408: phrase = "Request Timeout"; break;
    case 410: phrase = "Gone"; break;
    case 429: phrase = "Too Many Requests"; break;
    case 500: phrase = "Internal Server Error"; break;
    case 502: phrase = "Bad Gateway"; break;
    case 503: phrase = "Service Unavailable"; break;
    case 504: phrase = "Gateway Timeout"; break;
    case 300: phrase = "Multiple Choices"; break;
    case 301: phrase = "Moved Permanently"; break;
    case 302: phrase = "Found"; break;
    case 304: phrase = "Not Modified"; break;
    default: break;
  }
  return fmt::format("{} {}", status, phrase ? phrase : "<unknown status code>");
}

lib::Task<lib::Result<std::optional<Manifest>>> check(std::shared_ptr<http::Client> client, UpdaterConfig config) {
  OSTREL_CO_CHECK(check_config(config));
  const Version running = *parse_version(config.current_version);
  // What the player reads after "Update check failed: ": what happened at the last endpoint tried,
  // in words, with no address in it.
  std::string last = "the update server couldn't be reached.";
  for (const std::string& endpoint : config.endpoints) {
    http::Request q = http::request(client, "GET", endpoint);
    q.header("Accept", "application/json");
    auto answer = co_await http::send(std::move(q));
    if (!answer.ok()) {
      last = "the update server couldn't be reached.";
      continue;
    }
    if (answer->status() < 200 || answer->status() > 299) {
      const int status = answer->status();
      last = status >= 400 && status < 500
                 ? fmt::format("the update server turned the check down ({}).", status_text(status))
                 : fmt::format("the update server is having trouble ({}).", status_text(status));
      continue;
    }
    auto body = co_await http::read_body_capped(std::move(*answer), max_manifest_bytes);
    if (!body.ok()) {
      last = "the update server couldn't be reached.";
      continue;
    }
    auto manifest = parse_manifest(*body, config.platform);
    if (!manifest.ok()) {
      last = "the update server sent an answer Ostrel couldn't read.";
      continue;
    }
    if (compare_versions(*parse_version(manifest->version), running) <= 0) co_return std::optional<Manifest>();
    co_return std::optional<Manifest>(std::move(*manifest));
  }
  co_return lib::fail(fault(last));
}

lib::Task<lib::Result<std::string>> download(std::shared_ptr<http::Client> client, std::string url, OnPiece on_piece) {
  http::Request q = http::request(client, "GET", url);
  q.header("Accept", "application/octet-stream");
  auto answer = co_await http::send(std::move(q));
  if (!answer.ok()) co_return lib::fail(fault(lib::fmt_command_error(answer.error())));
  if (answer->status() < 200 || answer->status() > 299)
    co_return lib::fail(fault("`Download request failed with status: " + status_text(answer->status()) + "`"));
  std::optional<std::uint64_t> total = answer->content_length();
  if (total && *total > max_package_bytes)
    co_return lib::fail(fault("the package is larger than " + std::to_string(max_package_bytes) + " bytes"));
  auto sink = std::make_shared<PackageSink>(total, std::move(on_piece));
  auto streamed = co_await http::stream_body(std::move(*answer), sink);
  if (!streamed.ok()) co_return lib::fail(fault(lib::fmt_command_error(streamed.error())));
  co_return sink->take();
}

lib::Status verify_package(const UpdaterConfig& config, const Manifest& manifest, std::string_view package) {
  if (config.pubkey.empty()) return lib::fail(fault("this build of Ostrel has no key to verify updates with"));
  OSTREL_TRY(MinisignKey key, parse_public_key(config.pubkey));
  OSTREL_TRY(MinisignSignature sig, parse_signature(manifest.signature));
  OSTREL_CHECK(verify(key, sig, package));
  // The manifest itself is not signed: only what the trusted comment names is believed.
  auto file = comment_field(sig.trusted_comment, "file");
  auto version = comment_field(sig.trusted_comment, "version");
  if (!file || *file != last_segment(manifest.url))
    return lib::fail(fault("the signature does not name the package " + last_segment(manifest.url)));
  if (!version || *version != manifest.version)
    return lib::fail(fault("the signature does not name version " + manifest.version));
  auto signed_version = parse_version(*version);
  auto running = parse_version(config.current_version);
  if (!signed_version || !running || compare_versions(*signed_version, *running) <= 0)
    return lib::fail(fault("the package is version " + *version + ", not newer than " + config.current_version));
  return {};
}

}  // namespace update
