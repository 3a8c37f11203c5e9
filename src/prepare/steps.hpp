// Pieces the prepare pipeline is built from: safe library paths, the asset completion marker,
// the Fabric repository check and the sidecar digest, and tasks joined later.
#pragma once
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "instance/meta.hpp"
#include "core/completion.hpp"
#include "core/result.hpp"
#include "core/runtime.hpp"
#include "core/user_error.hpp"

namespace instance {

namespace fs = std::filesystem;

// The Fabric project's maven repository; the only one Fabric libraries come from.
inline constexpr std::string_view kTrustedFabricMaven = "https://maven.fabricmc.net";
// A ".sha1" sidecar is one digest and perhaps a file name; anything longer is refused.
inline constexpr std::size_t kSidecarCap = 4096;
inline constexpr std::uint64_t kVersionJsonCap = 8 * 1024 * 1024;
inline constexpr std::size_t kAssetSpotCheck = 8;
inline constexpr std::size_t kSidecarsInFlight = 8;

// base/relative when the relative path holds only normal names and "." steps ('/' or '\\'
// separated); nothing for a root, a drive or share prefix, or any ".." step.
std::optional<fs::path> safe_join(const fs::path& base, std::string_view relative);
lib::Result<std::string> require_maven_path(const std::optional<std::string>& path, std::string_view name);
lib::Result<fs::path> require_safe_path(const std::optional<fs::path>& path, std::string_view relative);

bool marker_matches(const std::optional<std::string>& marker, std::string_view sha1);

// A repository address (trailing slashes removed) equal to the trusted one, without case.
bool is_trusted_fabric_repo(std::string_view repository);
// A full library URL that lies in the trusted repository.
bool is_trusted_fabric_url(std::string_view url);
// The first whitespace-separated token of a sidecar when it is a 40-character hex digest.
std::optional<std::string> sidecar_digest(std::string_view body);

// A task started now and joined later. The task runs to its end even when nobody joins it.
template <typename T>
class Spawned {
 public:
  struct Outcome {
    std::optional<T> value;  // none when the task ended abnormally
    std::string report;
  };

  // `ex` is the executor of the calling task (`co_await asio::this_coro::executor`).
  static Spawned start(const asio::any_io_executor& ex, lib::Task<T> task, std::string tag) {
    Spawned s;
    s.done_ = lib::Completion<std::shared_ptr<Outcome>>::create(ex);
    auto done = s.done_;
    lib::spawn(
        ex,
        [](lib::Task<T> t, std::shared_ptr<lib::Completion<std::shared_ptr<Outcome>>> d) -> lib::Task<void> {
          auto o = std::make_shared<Outcome>();
          try {
            o->value.emplace(co_await std::move(t));
          } catch (const std::exception& e) {
            o->report = std::string("task ended abnormally: ") + e.what();
          } catch (...) {
            o->report = "task ended abnormally";
          }
          d->set(std::move(o));
        }(std::move(task), done),
        std::move(tag));
    return s;
  }

  // The task's result; an abnormal end becomes the user error with `sentence` and `tag`.
  lib::Task<T> join(std::string sentence, std::string tag) {
    std::shared_ptr<Outcome> o = co_await done_->wait();
    if (o->value) co_return std::move(*o->value);
    co_return lib::fail(util::user_error(sentence, tag, o->report));
  }

 private:
  std::shared_ptr<lib::Completion<std::shared_ptr<Outcome>>> done_;
};

}  // namespace instance
