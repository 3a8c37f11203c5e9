#include "modrinth/download_list.hpp"

#include <fmt/format.h>

#include "paths/safe_name.hpp"
#include "core/user_error.hpp"

namespace modrinth {

lib::Result<std::vector<downloader::DownloadItem>> download_list(const std::vector<drops::ModPin>& selection,
                                                                 const std::filesystem::path& mods_folder) {
  std::vector<downloader::DownloadItem> items;
  items.reserve(selection.size());
  for (const auto& pin : selection) {
    // A build whose catalogue was never filled from Modrinth says so, instead of failing a checksum.
    if (!drops::is_pinned(pin))
      return lib::fail(lib::CommandError::state(fmt::format(
          "Ostrel can't install {} yet: this build's mod catalogue has no pinned download for it.", pin.name)));
    if (!paths::is_safe_name(pin.filename)) {
      util::log_error("unsafe mod file name", pin.filename);
      return lib::fail(lib::CommandError::state(
          "One of your mods has a file name Ostrel won't install — remove it in Mods."));
    }
    if (std::string_view(pin.url).substr(0, kCdnPrefix.size()) != kCdnPrefix)
      return lib::fail(lib::CommandError::state(fmt::format("refusing mod download from untrusted host: {}", pin.url)));
    downloader::DownloadItem item;
    item.url = pin.url;
    item.path = mods_folder / pin.filename;
    // A pin of unknown size is fetched without a length to meet and verified by its SHA-512
    // alone; a present file of it is hashed before it counts as installed.
    if (pin.size != drops::kUnknownSize) item.size = pin.size;
    item.digest = downloader::Digest::sha512(pin.sha512);
    item.verify_existing = true;
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace modrinth
