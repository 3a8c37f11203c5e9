// The game publisher's services.
#pragma once
#include <string_view>

namespace piston {

// The metadata service: the version manifest, version descriptions, the Java runtime index.
inline constexpr std::string_view kMetaBase = "https://piston-meta.mojang.com";
// The asset object host: one object at "/{first two characters of its hash}/{hash}".
inline constexpr std::string_view kAssetObjectBase = "https://resources.download.minecraft.net";

inline constexpr std::string_view kManifestPath = "/mc/game/version_manifest_v2.json";
inline constexpr std::string_view kManifestCopyName = "version_manifest_v2.json";

}  // namespace piston
