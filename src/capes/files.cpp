// The Downloads folder (XDG's download folder on this system), saving cape sheets into it under a
// name that overwrites nothing, and the check a saved sheet passes before it is revealed.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "capes/capes.hpp"
#include "skin/image.hpp"
#include "util/digest.hpp"
#include "util/fs.hpp"

namespace capes {

namespace fs = std::filesystem;

namespace {

// Only an absolute HOME counts. An unset, empty or relative one gives nothing, so no later path
// depends on the working directory.
std::optional<fs::path> home_dir() {
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return fs::path(home);
  return std::nullopt;
}

// The folder the user-dirs file names for this key ("XDG_DOWNLOAD_DIR"), or nothing.
std::optional<fs::path> user_dir(const std::string& key, const fs::path& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  fs::path file = (config && *config == '/' ? fs::path(config) : home / ".config") / "user-dirs.dirs";
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // The prefix test runs first, so back() is never called on an empty line. Indented lines and
    // comment lines fail the same test.
    if (line.rfind(key + "=\"", 0) != 0 || line.back() != '"') continue;
    std::string value = line.substr(key.size() + 2, line.size() - key.size() - 3);
    if (value.rfind("$HOME/", 0) == 0) return home / value.substr(6);
    if (!value.empty() && value[0] == '/') return fs::path(value);
  }
  return std::nullopt;
}

bool is_dir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

}  // namespace

lib::Result<fs::path> downloads_dir() {
  std::optional<fs::path> home = home_dir();
  if (!home) return lib::fail(lib::CommandError::state("This account has no Downloads folder."));
  // This folder is returned without a check that it exists, as save_png creates it when needed.
  // The fallbacks below are used only if they are already there.
  if (auto d = user_dir("XDG_DOWNLOAD_DIR", *home)) return *d;
  if (is_dir(*home / "Downloads")) return *home / "Downloads";
  if (auto d = user_dir("XDG_DESKTOP_DIR", *home); d && is_dir(*d)) return *d;
  if (is_dir(*home / "Desktop")) return *home / "Desktop";
  if (is_dir(*home)) return *home;
  return lib::fail(lib::CommandError::state("This account has no Downloads folder."));
}

// Other characters are dropped, not refused, and the rules apply to what is left: "my cape.png"
// becomes "mycape.png", while "../a.png" becomes "..a.png" and is refused for its leading dot.
// With no slash able to remain, the result is a single path component.
lib::Result<std::string> clean_png_name(std::string_view name) {
  std::string cleaned;
  for (char c : name)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_')
      cleaned.push_back(c);
  bool ok = cleaned.size() > 4 && cleaned.ends_with(".png") && cleaned.front() != '.' &&
            cleaned.substr(0, cleaned.size() - 4).find("..") == std::string::npos;
  if (!ok) return lib::fail(lib::CommandError::state("That file needs a plain PNG name."));
  return cleaned;
}

lib::Result<std::string> save_png(std::string_view name, std::string_view png_base64) {
  skin::PngText decoded = skin::decode_png_text(png_base64, MAX_CAPE_BYTES);
  if (decoded.too_long)
    return lib::fail(lib::CommandError::state(
        fmt::format("That image is {} — capes have to stay under 256 KB.", size_text(decoded.size))));
  if (!decoded.bytes) return lib::fail(lib::CommandError::state("That image didn't come through intact."));
  // The sheet and the name are both checked before anything is created on disk, so a refused save
  // leaves no folder or file behind.
  OSTREL_CHECK(check_cape_png(*decoded.bytes));
  OSTREL_TRY(fs::path dir, downloads_dir());
  OSTREL_TRY(std::string file, clean_png_name(name));
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return lib::fail(util::io_error(ec));
  std::string stem = file.substr(0, file.size() - 4);
  for (int n = 1; n <= 999; ++n) {
    // The first try has no number: cape.png, then cape (2).png, and so on up to cape (999).png.
    fs::path candidate = dir / (n == 1 ? stem + ".png" : fmt::format("{} ({}).png", stem, n));
    // Created exclusively: two saves of one name at once never write the same file.
    int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      // Only a taken name moves on to the next number; any other error ends the save.
      if (errno == EEXIST) continue;
      return lib::fail(util::io_error_errno(errno));
    }
    ::close(fd);
    // The empty file just created holds the name while the bytes are written. If the write fails
    // it is removed, so no empty PNG stays behind.
    lib::Status written = util::write_file_atomic(candidate, *decoded.bytes);
    if (!written.ok()) {
      fs::remove(candidate, ec);
      return lib::fail(std::move(written).error());
    }
    return candidate.string();
  }
  return lib::fail(lib::CommandError::state("Your Downloads folder already has 999 of these."));
}

lib::Result<fs::path> revealable(std::string_view path) {
  std::error_code ec;
  // Both this path and the folder are made canonical before they are compared, so a link inside
  // Downloads that leads elsewhere is judged by its target.
  fs::path file = fs::canonical(fs::path(path), ec);
  if (ec) return lib::fail(lib::CommandError::state("That file isn't there any more."));
  OSTREL_TRY(fs::path dir, downloads_dir());
  fs::path root = fs::canonical(dir, ec);
  if (ec) return lib::fail(lib::CommandError::state("This account has no Downloads folder."));
  auto refuse = [] { return lib::fail(lib::CommandError::state("That isn't a saved cape sheet.")); };
  // The comparison goes by path component, not by character: /home/a/Downloads2/x.png does not
  // count as inside /home/a/Downloads, though the text begins the same. Files in subfolders pass;
  // the folder itself does not.
  auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  if (r != root.end() || f == file.end()) return refuse();
  if (!fs::is_regular_file(file, ec) || ec) return refuse();
  std::string name = file.filename().string();
  std::size_t dot = name.rfind('.');
  // A name that is only an extension, such as ".png", is refused, while "A.PNG" passes because the
  // extension is lowercased first.
  if (dot == std::string::npos || dot == 0) return refuse();
  std::string ext = name.substr(dot + 1);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (ext != "png") return refuse();
  return file;
}

}  // namespace capes
