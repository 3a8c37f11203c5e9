// The checking stage: whether a file already on disk can stay.
#include <sys/stat.h>

#include "downloader/downloader.hpp"
#include "util/hex_digest.hpp"
#include "util/digest.hpp"

namespace downloader {

// The cheap length test comes first, so the file is read and hashed only when its length already
// fits.
bool needs_download(const DownloadItem& item) {
  struct stat st {};
  if (::stat(item.path.c_str(), &st) != 0) return true;
  auto length = static_cast<std::uint64_t>(st.st_size);
  // A known size of 0 accepts an empty file; with no known size an empty file is fetched again.
  bool acceptable = item.size ? length == *item.size : length != 0;
  if (!acceptable) return true;
  if (!item.verify_existing || item.digest.kind == DigestKind::none) return false;
  auto algo = item.digest.kind == DigestKind::sha1 ? util::DigestAlgo::sha1 : util::DigestAlgo::sha512;
  auto found = util::file_digest_hex(item.path.string(), algo);
  // A file that cannot be hashed counts as missing.
  if (!found) return true;
  return !util::hex_text_matches(*found, item.digest.hex, item.path.string()).ok();
}

std::filesystem::path temp_path_for(const std::filesystem::path& target) {
  std::string name = target.filename().string();
  auto dot = name.rfind('.');
  // "a.b.jar" gives "a.b.ostrel-part"; ".jar" keeps its whole name, since cutting at 0 would leave
  // nothing.
  std::string stem = (dot == std::string::npos || dot == 0) ? name : name.substr(0, dot);
  return target.parent_path() / (stem + ".ostrel-part");
}

}  // namespace downloader
