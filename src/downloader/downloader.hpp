// Verified concurrent downloads: each file fetched into a temporary file beside its target,
// judged while it streams (size, digest), and renamed into place only after it verified. A
// file's whole job (request, open, write, hash, close, verify, rename) runs on the transfer's
// own thread, with one completion back to the awaiting task.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "downloader/progress.hpp"
#include "http/client.hpp"
#include "core/result.hpp"
#include "core/task.hpp"

namespace downloader {

enum class DigestKind { none, sha1, sha512 };

struct Digest {
  DigestKind kind = DigestKind::none;
  std::string hex;  // the expected text as the caller holds it (either letter case)
  static Digest none() { return {}; }
  static Digest sha1(std::string hex) { return {DigestKind::sha1, std::move(hex)}; }
  static Digest sha512(std::string hex) { return {DigestKind::sha512, std::move(hex)}; }
};

struct DownloadItem {
  std::string url;
  std::filesystem::path path;       // absolute final location
  std::optional<std::uint64_t> size;
  Digest digest;
  bool verify_existing = false;     // hash a present file of the right length before trusting it
};

inline constexpr std::size_t max_checks_in_flight = 64;
inline constexpr std::size_t max_downloads_in_flight = 16;

// Items made one at a time when they are needed, so that a long list is held in a compact form
// of its own rather than as every item's URL and paths at once. Its items name distinct targets.
class ItemList {
 public:
  virtual ~ItemList() = default;
  virtual std::size_t size() const = 0;
  virtual DownloadItem at(std::size_t i) const = 0;
  // True when temp_path_for() gives every item a temporary name that no other item's temporary
  // name or target shares, so no table of names is needed.
  virtual bool plain_temp_names() const { return false; }
};

// Brings every item to its place, verified. Progress goes to `sink` under `phase`. Every check
// and download runs to its end; the first failure (in finishing order) is the result.
lib::Task<lib::Status> download_all(std::vector<DownloadItem> items, std::shared_ptr<ProgressSink> sink,
                                    std::shared_ptr<http::Client> client, std::string phase);
// The same for a list whose items are made as they are checked and fetched; what is held per item
// meanwhile is an index and the outcome of its check.
lib::Task<lib::Status> download_all(std::shared_ptr<const ItemList> items, std::shared_ptr<ProgressSink> sink,
                                    std::shared_ptr<http::Client> client, std::string phase);

// Whether the file must be fetched (blocking: runs on the blocking pool). Never fails.
bool needs_download(const DownloadItem& item);

// The download stage: at most 16 in flight; the results in finishing order. A failed file
// stops no other; an abandoned call stops them all where they stand.
lib::Task<std::vector<lib::Status>> download_files(std::vector<DownloadItem> items,
                                                   std::shared_ptr<http::Client> client,
                                                   std::shared_ptr<DownloadProgress> progress);

// The temporary file for a target: its extension replaced by "ostrel-part".
std::filesystem::path temp_path_for(const std::filesystem::path& target);

}  // namespace downloader
