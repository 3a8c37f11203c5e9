// The files a drop's selected pins are fetched from: one verified download item per pin, each
// with a safe file name, an address on the Modrinth CDN and real pinned data.
#pragma once
#include <filesystem>
#include <string_view>
#include <vector>

#include "drops/catalogue.hpp"
#include "downloader/downloader.hpp"

namespace modrinth {

// Files from Modrinth are accepted only under this prefix (byte-exact, case-sensitive).
inline constexpr std::string_view kCdnPrefix = "https://cdn.modrinth.com/";

// One item per pin in order (SHA-512 digest, present files checked; no size for a pin of unknown
// size). The first refused pin
// fails the whole list, kind state: a pin not pinned yet ("Ostrel can't install {name} yet: ...")
// names the mod; an unsafe file name gives "One of your mods has a file name Ostrel won't
// install — remove it in Mods." (the name goes to standard error); an address off the CDN gives
// "refusing mod download from untrusted host: {url}".
lib::Result<std::vector<downloader::DownloadItem>> download_list(const std::vector<drops::ModPin>& selection,
                                                                 const std::filesystem::path& mods_folder);

}  // namespace modrinth
