// Documents shaped like the publisher's: version descriptions and asset indexes of realistic
// size and structure, generated from a seed so tests, fakes and benchmarks share them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace samples {

// A hex digest-looking text derived from a counter (not the digest of anything).
std::string fake_sha1(std::uint64_t n);

struct VersionShape {
  std::string id = "26.1";
  std::size_t libraries = 90;  // a current release has 60 to 110
  std::string asset_index_id = "29";
  std::string asset_index_sha1 = fake_sha1(7);
  std::string asset_index_url = "https://piston-meta.mojang.com/v1/packages/" + fake_sha1(7) + "/29.json";
  std::string java_component = "java-runtime-delta";
  std::string client_url = "https://piston-data.mojang.com/v1/objects/" + fake_sha1(8) + "/client.jar";
  std::string client_sha1 = fake_sha1(8);
  std::uint64_t client_size = 28'000'000;
  std::string logging_id = "client-1.21.2.xml";
};

// A version description: arguments with conditional entries, libraries with artifacts and
// system rules, downloads, logging, all as the publisher writes them (two-space indent).
std::string version_description(const VersionShape& shape = {});
// The same shape grown with libraries until it is just under `bytes` long.
std::string version_description_of_size(std::size_t bytes);

// An asset index of `objects` entries under realistic names; every `share_every`-th entry
// reuses an earlier entry's object (0: none share). `object` gives each distinct object's
// hash and size for its number (default: fake digests and sizes).
struct AssetObjectInfo {
  std::string hash;
  std::uint64_t size;
};
std::string asset_index(std::size_t objects, std::size_t share_every = 0,
                        const std::function<AssetObjectInfo(std::size_t)>& object = {});

}  // namespace samples
