/*
 * Keeps the player's skins as PNG files in one folder, described by a JSON index that also fixes
 * their order. Public operations take the process-wide lock, load the index, change it in memory
 * and write it back whole; the helpers ending in _unlocked rely on the caller holding that lock.
 * PNG files are written before the index names them and deleted only after the index has stopped
 * naming them. Display names are cleaned separately, on code points rather than bytes.
 */
#include "skin/library.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <set>
#include <system_error>

#include <fmt/format.h>

#include "paths/paths.hpp"
#include "paths/safe_name.hpp"
#include "util/digest.hpp"
#include "util/fs.hpp"
#include "util/record.hpp"
#include "util/text.hpp"

namespace skin {

namespace fs = std::filesystem;
using util::record::field;
using util::record::required;

// The pointer parameter only selects the overload by type; it is never read.
constexpr auto record_table(const SkinMeta*) {
  return util::record::table<SkinMeta>("SkinMeta",  //
                                       field("file", &SkinMeta::file, required),
                                       field("name", &SkinMeta::name, required),
                                       field("variant", &SkinMeta::variant, required),
                                       field("added", &SkinMeta::added, required));
}

namespace {

// The library's one lock: a folder and an index shared by the whole process.
std::mutex& library_mutex() {
  // Created on first use, which the language makes thread-safe. The mutex is not recursive, so
  // code already holding it must call read_unlocked and write_unlocked, not read_library or
  // write_library.
  static std::mutex m;
  return m;
}

std::uint64_t now_millis() {
  auto t = std::chrono::system_clock::now().time_since_epoch();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t).count();
  // A clock set before 1970 gives a negative count, which would turn into a huge number when cast
  // to unsigned.
  return ms > 0 ? static_cast<std::uint64_t>(ms) : 0;
}

// The caller holds library_mutex(). An index that cannot be read or parsed gives an empty list,
// not an error.
std::vector<SkinMeta> read_unlocked() {
  lib::Result<std::string> text = util::read_file(library_dir() / "library.json");
  if (!text.ok()) return {};
  lib::Result<std::vector<SkinMeta>> parsed = util::record::parse<std::vector<SkinMeta>>(*text);
  if (!parsed.ok()) return {};
  std::vector<SkinMeta> out = std::move(*parsed);
  // File names from the index are later joined to the folder for reading and deleting, so names
  // that fail the check are dropped here, once for all callers that use this list.
  std::erase_if(out, [](const SkinMeta& m) { return !paths::is_safe_name(m.file); });
  return out;
}

// The caller holds library_mutex(). The whole index is replaced by these entries, in this order,
// and the folder is created first if it is not there yet.
lib::Status write_unlocked(const std::vector<SkinMeta>& entries) {
  std::error_code ec;
  fs::create_directories(library_dir(), ec);
  if (ec) return lib::fail(util::io_error(ec));
  util::json::Json arr = util::json::Json::array();
  for (const SkinMeta& m : entries) arr.push_back(util::record::write(m));
  return util::write_file_atomic(library_dir() / "library.json", util::json::dump_pretty(arr));
}

// Claims a new file name in the folder (created empty, exclusively) so that two adds in one
// millisecond never pick the same one.
lib::Result<std::string> claim_file_name(const fs::path& dir, std::uint64_t millis) {
  for (std::uint64_t n = 0;; ++n) {
    std::string name = n == 0 ? fmt::format("skin-{}.png", millis) : fmt::format("skin-{}-{}.png", millis, n);
    // O_EXCL makes the test for an existing file and its creation one step. With millis 5, the
    // names tried are skin-5.png, skin-5-1.png, skin-5-2.png and so on.
    int fd = ::open((dir / name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return name;
    }
    // Only a taken name is worth another round; other errors, such as a missing permission, would
    // repeat forever.
    if (errno != EEXIST) return lib::fail(util::io_error_errno(errno));
  }
}

// --- name cleaning on code points ---

std::u32string to_u32(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    std::size_t len;
    // The high bits of the first byte give the sequence length, and its remaining bits start the
    // code point.
    if (c < 0x80) cp = c, len = 1;
    else if ((c >> 5) == 0x6) cp = c & 0x1F, len = 2;
    else if ((c >> 4) == 0xE) cp = c & 0x0F, len = 3;
    else cp = c & 0x07, len = 4;
    // A sequence cut off by the end of the text is dropped, which also keeps the loop below from
    // reading past it.
    if (i + len > s.size()) break;
    // Each further byte adds six bits: for C3 A9, 0x03 shifted by six is 0xC0, and 0x29 makes it
    // 0xE9, "é".
    for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

std::string to_utf8(const std::u32string& s) {
  std::string out;
  // The reverse of to_u32: the size of the code point picks one to four bytes, so 0x20AC becomes
  // E2 82 AC.
  for (char32_t cp : s) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// The code points with Unicode's White_Space property, so a no-break or ideographic space
// separates words as a plain one does.
bool is_white(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The last component of the name read as a Windows path, without its extension; the name itself
// when it has no such component.
std::string file_stem(std::string_view name) {
  std::string_view rest = name;
  // A drive prefix is not part of the name: "C:knight.png" continues as "knight.png".
  if (rest.size() >= 2 && rest[1] == ':' && ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z')))
    rest.remove_prefix(2);
  std::string_view last;
  bool have = false;
  std::size_t start = 0;
  // The loop runs one step past the last character so that the final component is closed without a
  // separator after it. Empty and "." components are passed over, so "skins/knight.png/" still
  // yields "knight.png".
  for (std::size_t i = 0; i <= rest.size(); ++i) {
    if (i == rest.size() || rest[i] == '/' || rest[i] == '\\') {
      std::string_view part = rest.substr(start, i - start);
      if (!part.empty() && part != ".") {
        last = part;
        have = true;
      }
      start = i + 1;
    }
  }
  if (!have || last == "..") return std::string(name);
  std::size_t dot = last.rfind('.');
  // Only the last extension goes, so "a.b.png" becomes "a.b". A dot in first place is kept, or
  // ".png" would become an empty name.
  if (dot != std::string_view::npos && dot > 0) last = last.substr(0, dot);
  return std::string(last);
}

}  // namespace

fs::path library_dir() { return paths::data_dir() / "skins"; }

std::vector<SkinMeta> read_library() {
  std::lock_guard lock(library_mutex());
  return read_unlocked();
}

// Replaces the whole index. The lock is released between a read_library and a later write_library,
// so a change made by another operation in between would be overwritten; the functions below keep
// it for the full read and write.
lib::Status write_library(const std::vector<SkinMeta>& entries) {
  std::lock_guard lock(library_mutex());
  return write_unlocked(entries);
}

// Returns the normalised text, not the input: " Slim " gives "slim", the form the index stores.
lib::Result<std::string> parse_variant(std::string_view text) {
  std::string t(util::trim_unicode_space(text));
  for (char& c : t)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (t == "classic" || t == "slim") return t;
  return lib::fail(lib::CommandError::state(fmt::format("Unknown skin model '{}'.", t)));
}

std::string clean_skin_name(std::string_view name) {
  std::u32string s = to_u32(file_stem(name));
  // Working on code points matters here: 128 to 159 are control characters, but as bytes they also
  // occur inside ordinary UTF-8 letters. Tabs and line breaks go too, before the split, so "a",
  // tab, "b" becomes the single word "ab".
  std::erase_if(s, [](char32_t c) { return c <= 31 || (c >= 127 && c <= 159); });
  for (char32_t& c : s)
    if (c == U'-' || c == U'_') c = U' ';
  std::vector<std::u32string> words;
  std::u32string word;
  for (char32_t c : s) {
    if (is_white(c)) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  // The word is dropped only when another follows, so "Skin_Cool-Knight.png" becomes "Cool Knight"
  // while "skin.png" stays "skin".
  if (words.size() >= 2) {
    std::u32string first = words.front();
    for (char32_t& c : first)
      if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
    if (first == U"skin") words.erase(words.begin());
  }
  std::u32string joined;
  for (const std::u32string& w : words) {
    if (!joined.empty()) joined.push_back(U' ');
    joined += w;
  }
  // The limit counts code points, so the UTF-8 result can be up to 192 bytes long. The cut may
  // fall right after a space, which the trimming below removes.
  if (joined.size() > 48) joined.resize(48);
  while (!joined.empty() && is_white(joined.back())) joined.pop_back();
  while (!joined.empty() && is_white(joined.front())) joined.erase(joined.begin());
  return joined.empty() ? std::string("Skin") : to_utf8(joined);
}

// The image and the variant are checked before the lock is taken, so bad input touches neither
// folder nor index. After that the order is claim a name, write the PNG, write the index, delete
// what was pushed out.
lib::Result<LibrarySkin> add_to_library(std::string_view name, std::string_view png, std::string_view variant,
                                        bool sync) {
  OSTREL_CHECK(check_skin_png(png));
  OSTREL_TRY(std::string model, parse_variant(variant));
  std::lock_guard lock(library_mutex());
  fs::path dir = library_dir();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return lib::fail(util::io_error(ec));
  std::vector<SkinMeta> entries = read_unlocked();
  if (sync && entries.size() >= LIBRARY_LIMIT)
    return lib::fail(lib::CommandError::state(fmt::format("Your skin library is full ({} skins).", LIBRARY_LIMIT)));

  std::uint64_t millis = now_millis();
  OSTREL_TRY(std::string file, claim_file_name(dir, millis));
  lib::Status written = util::write_file_atomic(dir / file, png);
  if (!written.ok()) {
    // The claimed name already exists as an empty file, so a failed write has to take it away
    // again.
    fs::remove(dir / file, ec);
    return lib::fail(std::move(written).error());
  }
  // The same clock reading names the file in milliseconds and fills the added field in seconds.
  SkinMeta meta{file, clean_skin_name(name), model, millis / 1000};
  if (sync) entries.push_back(meta);
  else entries.insert(entries.begin(), meta);
  std::vector<SkinMeta> pushed_out;
  if (entries.size() > LIBRARY_LIMIT) {
    // With 60 held, a player's import makes 61 and the last entry is pushed out. The entries are
    // copied before the resize because their file names are still needed afterwards.
    pushed_out.assign(entries.begin() + LIBRARY_LIMIT, entries.end());
    entries.resize(LIBRARY_LIMIT);
  }
  // The new index first, then the files it no longer names: an end in between leaves a file no
  // index names (dropped at the next start), never an entry without its file.
  OSTREL_CHECK(write_unlocked(entries));
  for (const SkinMeta& m : pushed_out) fs::remove(dir / m.file, ec);
  return LibrarySkin{std::move(meta), util::base64_encode(png)};
}

std::vector<LibrarySkin> list_library() {
  std::lock_guard lock(library_mutex());
  std::vector<SkinMeta> entries = read_unlocked();
  std::vector<SkinMeta> kept;
  std::vector<LibrarySkin> out;
  for (SkinMeta& m : entries) {
    lib::Result<std::string> bytes = util::read_file(library_dir() / m.file);
    // A file that cannot be read is left out of both lists; the bytes are not decoded here, so a
    // damaged but readable PNG stays.
    if (!bytes.ok()) continue;
    out.push_back({m, util::base64_encode(*bytes)});
    kept.push_back(std::move(m));
  }
  // Moving the elements out leaves entries.size() unchanged, so the comparison tells whether
  // anything was dropped. A failed write is ignored: the returned list is right either way, and
  // the next call tries again.
  if (kept.size() != entries.size()) (void)write_unlocked(kept);
  return out;
}

// Only the index changes; the PNG and the entry's place in the order stay as they are.
lib::Status set_library_variant(std::string_view file, std::string_view variant) {
  OSTREL_TRY(std::string model, parse_variant(variant));
  std::lock_guard lock(library_mutex());
  std::vector<SkinMeta> entries = read_unlocked();
  auto it = std::find_if(entries.begin(), entries.end(), [&](const SkinMeta& m) { return m.file == file; });
  if (it == entries.end()) return lib::fail(lib::CommandError::state("That skin is no longer in your library."));
  it->variant = model;
  return write_unlocked(entries);
}

lib::Status remove_from_library(std::string_view file) {
  // read_unlocked never returns an entry with such a name, so there is nothing to remove and the
  // call succeeds.
  if (!paths::is_safe_name(file)) return {};
  std::lock_guard lock(library_mutex());
  std::vector<SkinMeta> entries = read_unlocked();
  std::size_t removed = std::erase_if(entries, [&](const SkinMeta& m) { return m.file == file; });
  // A file the index does not name is left alone, and removing the same skin twice succeeds both
  // times.
  if (removed == 0) return {};
  OSTREL_CHECK(write_unlocked(entries));
  std::error_code ec;
  fs::remove(library_dir() / std::string(file), ec);
  return {};
}

// Reads and decodes each listed PNG while holding the lock, so other library operations wait for
// it. Unreadable entries are skipped but, unlike in list_library, stay in the index.
std::vector<std::pair<SkinMeta, SkinIdentity>> library_identities() {
  std::lock_guard lock(library_mutex());
  std::vector<std::pair<SkinMeta, SkinIdentity>> out;
  for (SkinMeta& m : read_unlocked()) {
    lib::Result<std::string> bytes = util::read_file(library_dir() / m.file);
    if (!bytes.ok()) continue;
    std::optional<SkinIdentity> id = image_identity(*bytes);
    if (!id) continue;
    out.emplace_back(std::move(m), std::move(*id));
  }
  return out;
}

void drop_library_entries(const std::vector<std::string>& files) {
  if (files.empty()) return;
  std::lock_guard lock(library_mutex());
  std::vector<SkinMeta> entries = read_unlocked();
  std::erase_if(entries, [&](const SkinMeta& m) { return std::find(files.begin(), files.end(), m.file) != files.end(); });
  // If the index could not be written it still names these files, so they must stay.
  if (!write_unlocked(entries).ok()) return;
  std::error_code ec;
  for (const std::string& f : files) fs::remove(library_dir() / f, ec);
}

bool is_library_file_name(std::string_view name) {
  // "skin-{millis}.png" or "skin-{millis}-{n}.png", as the adds name their files.
  constexpr std::string_view kStart = "skin-", kEnd = ".png";
  if (!name.starts_with(kStart) || !name.ends_with(kEnd)) return false;
  // The start and end cannot overlap, so a name that passed has at least nine characters and the
  // subtraction cannot wrap. "skin-.png" leaves an empty middle, which digits refuses.
  std::string_view middle = name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
  auto digits = [](std::string_view part) {
    return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  std::size_t dash = middle.find('-');
  if (dash == std::string_view::npos) return digits(middle);
  // Splitting at the first dash puts any further one in the second part, so "skin-5-1-2.png"
  // fails.
  return digits(middle.substr(0, dash)) && digits(middle.substr(dash + 1));
}

std::size_t drop_unlisted_files() {
  // Without the lock, a file that a running add has claimed but not yet put in the index would
  // look unlisted and be deleted.
  std::lock_guard lock(library_mutex());
  const fs::path dir = library_dir();
  // Only against an index that reads whole: a missing or damaged one names nothing for sure.
  lib::Result<std::string> text = util::read_file(dir / "library.json");
  if (!text.ok()) return 0;
  lib::Result<std::vector<SkinMeta>> parsed = util::record::parse<std::vector<SkinMeta>>(*text);
  if (!parsed.ok()) return 0;
  std::set<std::string> named;
  // Taken from the parsed index directly: read_unlocked would return an empty list for a damaged
  // index, and then every skin would count as unlisted.
  for (const SkinMeta& m : *parsed) named.insert(m.file);
  std::size_t removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!is_library_file_name(name) || named.count(name)) continue;
    struct stat st {};
    // lstat looks at the entry itself, so symbolic links and folders with a matching name are left
    // in place.
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

util::json::Json library_skin_json(const LibrarySkin& s) {
  util::json::Json j = util::record::write(s.meta);
  // The image is added only to this JSON; the index is written from SkinMeta alone and never holds
  // it.
  j["png"] = s.png_base64;
  return j;
}

}  // namespace skin
