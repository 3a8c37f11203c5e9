/*
 * Turns a checked screenshot into a preview data URL. The file's path, time and size form the
 * cache key; a hit returns the stored JPEG at once, and a miss opens, decodes, encodes and stores
 * it. Failing to read, decode or encode is an error, while failing to store is not.
 */
#include "screenshots/thumbs.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "paths/data_folders.hpp"
#include "screenshots/image.hpp"
#include "util/digest.hpp"
#include "util/fs.hpp"

namespace screenshots {

fs::path thumbnail_dir() { return paths::cache_dir() / "screenshot-thumbs"; }

namespace {
std::string data_url(std::string_view jpeg) { return "data:image/jpeg;base64," + util::base64_encode(jpeg); }
}  // namespace

lib::Result<std::string> make_thumbnail(const CheckedShot& shot) {
  struct stat st{};
  // Examined through the held folder descriptor, without following a link, so the key describes
  // the entry in the checked folder.
  if (::fstatat(shot.dir.get(), shot.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return lib::fail(lib::CommandError::io(std::strerror(errno)));
  // A file rewritten with a new time or size gets a new cache name; its old preview stays until
  // the listing prunes it.
  std::string key = fmt::format("{}|{}|{}", shot.canonical.string(), unix_seconds(st.st_mtim),
                                static_cast<std::uint64_t>(st.st_size));
  fs::path cache_file = thumbnail_dir() / (util::sha1_hex(key) + ".jpg");
  if (auto cached = util::read_file(cache_file); cached.ok()) return data_url(*cached);

  auto fd = open_in(shot);
  if (!fd.ok())
    return lib::fail(lib::CommandError::state(fmt::format("Couldn't read that screenshot — {}", fd.error().message)));
  Decoded decoded = decode_preview_fd(fd->get());
  if (!decoded.ok)
    return lib::fail(lib::CommandError::state(fmt::format("Couldn't read that screenshot — {}", decoded.error)));
  const Image img = std::move(decoded.image);
  std::string error;
  std::string jpeg = encode_preview_jpeg(img, error);
  if (jpeg.empty()) return lib::fail(lib::CommandError::state(fmt::format("Couldn't build a preview — {}", error)));

  // A cache that cannot be written only costs a decode next time.
  std::error_code ec;
  fs::create_directories(thumbnail_dir(), ec);
  if (!ec) (void)util::write_file_atomic(cache_file, jpeg);
  return data_url(jpeg);
}

lib::Result<std::string> thumbnail_job(std::string_view path) {
  OSTREL_TRY(CheckedShot shot, check_screenshot_path(path));
  return make_thumbnail(shot);
}

}  // namespace screenshots
