/*
 * Carries game settings into one instance from the sibling whose options.txt is newest.
 * copy_game_settings drives it: an instance without options.txt gets a plain first copy, while one
 * that has it gets newer options merged line by line and other newer files copied over. The pack
 * lists in the options are tied to the files in resourcepacks, so packs are copied before the
 * lists are filtered. Most copying is best effort: a failed step is ignored and the next one still
 * runs.
 */
#include "import/carry.hpp"

#include <sys/stat.h>

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "paths/safe_name.hpp"
#include "util/copy_tree.hpp"
#include "util/fs.hpp"
#include "util/text.hpp"

namespace import {

namespace {

constexpr std::uint64_t kOptionsCap = 16 * 1024 * 1024;

// The views point into text, which must outlive them. "a:1\r\n\nb:2" gives "a:1", an empty line
// and "b:2"; a final newline adds no empty line at the end.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (line.ends_with('\r') && end != std::string_view::npos) line.remove_suffix(1);
    if (end == std::string_view::npos) {
      if (!line.empty()) out.push_back(line);
      break;
    }
    out.push_back(line);
    start = end + 1;
  }
  return out;
}

struct OptionLine {
  std::string_view key, value;
};

// Splits at the first colon only, so a value may contain colons itself.
std::optional<OptionLine> option_of(std::string_view line) {
  std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  return OptionLine{line.substr(0, colon), line.substr(colon + 1)};
}

// Parses with exceptions off, so bad JSON comes back as discarded. One element that is not a
// string rejects the whole array.
std::optional<std::vector<std::string>> string_array(std::string_view value) {
  nlohmann::json doc = nlohmann::json::parse(value, nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& e : doc) {
    if (!e.is_string()) return std::nullopt;
    out.push_back(e.get<std::string>());
  }
  return out;
}

bool is_pack_key(std::string_view key) { return key == "resourcePacks" || key == "incompatibleResourcePacks"; }
// Keys that belong to the instance: merge_options keeps its lines for them and never adds the
// source's.
bool is_fixed_key(std::string_view key) { return key == "version" || key == "preferredGraphicsBackend"; }

// stat follows links, so a link whose target is gone counts as absent; is_link uses lstat to look
// at the link itself.
bool path_exists(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0;
}
bool is_link(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}
// Callers also use an empty result to mean that the file is not there.
std::optional<fs::file_time_type> mtime(const fs::path& p) {
  std::error_code ec;
  auto t = fs::last_write_time(p, ec);
  if (ec) return std::nullopt;
  return t;
}
bool is_regular(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}
bool is_dir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// Considers entries that hold a regular ostrel-instance.json and an options.txt, leaving out the
// one named drop_id. On equal times the entry listed first stays, and a listing that fails part
// way still yields the best found so far.
std::optional<fs::path> choose_source(const fs::path& instances_dir, std::string_view drop_id) {
  std::error_code ec;
  fs::directory_iterator it(instances_dir, ec), end;
  if (ec) return std::nullopt;
  std::optional<fs::path> best;
  fs::file_time_type best_time;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::path entry = it->path();
    if (entry.filename().string() == drop_id) continue;
    if (!is_regular(entry / "ostrel-instance.json") || !path_exists(entry / "options.txt")) continue;
    auto t = mtime(entry / "options.txt");
    if (!t) continue;
    if (!best || *t > best_time) {
      best = entry;
      best_time = *t;
    }
  }
  return best;
}

void first_fill(const fs::path& source, const fs::path& instance) {
  for (const char* name : {"options.txt", "servers.dat", "hotbar.nbt"})
    if (is_regular(source / name)) (void)util::copy_file_keep_time(source / name, instance / name);
  for (const char* name : {"resourcepacks", "config"})
    if (is_dir(source / name)) (void)util::copy_dir_tree(source / name, instance / name);
}

// Names that are not valid UTF-8 are left out. A directory that cannot be listed gives an empty
// set, with which filter_pack_list drops every "file/" entry.
std::set<std::string> present_packs(const fs::path& dir) {
  std::set<std::string> out;
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  if (ec) return out;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    std::string name = it->path().filename().string();
    if (util::valid_utf8(name)) out.insert(std::move(name));
  }
  return out;
}

void copy_packs(const fs::path& source, const fs::path& instance, std::string_view source_text) {
  for (const std::string& name : enabled_file_packs(source_text)) {
    // The name comes from the options text and is about to be joined to both paths, so it has to
    // pass this check first.
    if (!paths::is_safe_name(name)) continue;
    const fs::path s = source / "resourcepacks" / name, d = instance / "resourcepacks" / name;
    // A pack the instance already has is left alone, whatever its age.
    if (!path_exists(s) || path_exists(d) || is_link(s)) continue;
    std::error_code ec;
    fs::create_directories(instance / "resourcepacks", ec);
    if (ec) return;
    if (is_dir(s)) (void)util::copy_dir_tree(s, d);
    else (void)util::copy_file_keep_time(s, d);
  }
}

}  // namespace

// One key binding whose value does not begin with "key." is enough: "key_key.jump:57" makes the
// text legacy, "key_key.jump:key.keyboard.space" does not. Text without a version line, empty text
// included, counts as legacy too.
bool is_legacy_options(std::string_view text) {
  bool has_version = false;
  for (std::string_view line : split_lines(text)) {
    auto o = option_of(line);
    if (!o) continue;
    if (o->key.starts_with("key_") && (o->value.size() < 4 || !o->value.starts_with("key."))) return true;
    if (o->key == "version") has_version = true;
  }
  return !has_version;
}

std::vector<std::string> enabled_file_packs(std::string_view text) {
  for (std::string_view line : split_lines(text)) {
    if (!line.starts_with("resourcePacks:")) continue;
    // 14 is the length of "resourcePacks:", and 5 below that of "file/". The value
    // ["vanilla","file/a.zip"] gives just "a.zip". Only the first such line is used, even when its
    // value does not parse.
    auto list = string_array(line.substr(14));
    std::vector<std::string> out;
    if (!list) return out;
    for (const std::string& e : *list)
      if (e.starts_with("file/")) out.push_back(e.substr(5));
    return out;
  }
  return {};
}

// With only a.zip present, ["vanilla","file/a.zip","file/b.zip"] becomes ["vanilla","file/a.zip"];
// entries without "file/" always stay. A value that is not an array of strings becomes [].
std::string filter_pack_list(std::string_view value, const std::set<std::string>& present) {
  nlohmann::json out = nlohmann::json::array();
  for (const std::string& e : string_array(value).value_or(std::vector<std::string>{}))
    if (!e.starts_with("file/") || present.contains(e.substr(5))) out.push_back(e);
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Keeps the instance's line order, takes the source's value where it has one, then appends keys
// only the source has. Instance lines version:1, fov:0.5 and source lines version:2, fov:0.9,
// lang:en give version:1, fov:0.9, lang:en, each ended by CRLF.
std::string merge_options(std::string_view instance_text, std::string_view source_text,
                          const std::set<std::string>& present) {
  std::map<std::string_view, std::string_view> source_map;
  std::vector<std::string_view> source_order;
  for (std::string_view line : split_lines(source_text)) {
    auto o = option_of(line);
    if (!o) continue;
    if (!source_map.contains(o->key)) source_order.push_back(o->key);
    // For a key repeated in the source the last value wins, at the position of its first
    // appearance.
    source_map[o->key] = o->value;
  }
  // Pack lists are filtered whichever side they come from, so the instance's own list also loses
  // packs that are not present.
  auto value_for = [&](std::string_view key, std::string_view value) {
    return is_pack_key(key) ? filter_pack_list(value, present) : std::string(value);
  };
  std::set<std::string_view> instance_keys;
  std::vector<std::string> lines;
  for (std::string_view line : split_lines(instance_text)) {
    auto o = option_of(line);
    if (!o) {
      lines.emplace_back(line);
      continue;
    }
    instance_keys.insert(o->key);
    if (is_fixed_key(o->key)) {
      lines.emplace_back(line);
      continue;
    }
    auto s = source_map.find(o->key);
    lines.push_back(std::string(o->key) + ":" + value_for(o->key, s != source_map.end() ? s->second : o->value));
  }
  for (std::string_view key : source_order) {
    if (instance_keys.contains(key) || is_fixed_key(key)) continue;
    lines.push_back(std::string(key) + ":" + value_for(key, source_map[key]));
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += "\r\n";
    out += lines[i];
  }
  return out + "\r\n";
}

// Adds or replaces files and removes none, so files found only in the target stay. Links are
// skipped at the top and at each level, which keeps the recursion inside the source tree. A source
// that is no directory is a success with nothing to do.
lib::Status copy_tree_newer(const fs::path& source, const fs::path& target) {
  if (!is_dir(source) || is_link(source)) return {};
  std::error_code ec;
  fs::create_directories(target, ec);
  if (ec) return lib::fail(util::io_error(ec));
  fs::directory_iterator it(source, ec), end;
  if (ec) return lib::fail(util::io_error(ec));
  for (; it != end; it.increment(ec)) {
    if (ec) return lib::fail(util::io_error(ec));
    const fs::path from = it->path(), to = target / from.filename();
    if (is_link(from)) continue;
    if (is_dir(from)) {
      OSTREL_CHECK(copy_tree_newer(from, to));
      continue;
    }
    if (!is_regular(from)) continue;  // a FIFO or device is never opened
    auto t = mtime(from);
    if (!t) continue;
    auto have = mtime(to);
    // Strictly older only: a target file with the same time is not copied again.
    if (!have || *have < *t) OSTREL_CHECK(util::copy_file_keep_time(from, to));
  }
  return {};
}

void copy_game_settings(const fs::path& instances_dir, std::string_view drop_id, const fs::path& instance_dir) {
  auto source = choose_source(instances_dir, drop_id);
  if (!source) return;
  const fs::path& src = *source;
  if (!mtime(instance_dir / "options.txt")) {
    first_fill(src, instance_dir);
    return;
  }
  auto src_time = mtime(src / "options.txt");
  auto own_time = mtime(instance_dir / "options.txt");
  if (src_time && (!own_time || *src_time > *own_time)) {
    auto src_text = util::read_regular_file(src / "options.txt", kOptionsCap);
    auto own_text = util::read_regular_file(instance_dir / "options.txt", kOptionsCap);
    // If either text cannot be read or is not valid UTF-8, or the source is legacy, only the
    // options merge is skipped; the files below are still handled.
    if (src_text && own_text && util::valid_utf8(*src_text) && util::valid_utf8(*own_text) &&
        !is_legacy_options(*src_text)) {
      // Must come before present_packs is called, or packs copied just now would be missing from
      // the set and drop out of the merged list.
      copy_packs(src, instance_dir, *src_text);
      auto merged = merge_options(*own_text, *src_text, present_packs(instance_dir / "resourcepacks"));
      (void)util::write_file_atomic(instance_dir / "options.txt", merged);
    }
  }
  // Each file is judged by its own time, so a newer servers.dat is copied even when the instance's
  // options.txt is the more recent one.
  for (const char* name : {"servers.dat", "hotbar.nbt"}) {
    auto s = mtime(src / name);
    if (!s) continue;
    auto d = mtime(instance_dir / name);
    if (!d || *d < *s) (void)util::copy_file_keep_time(src / name, instance_dir / name);
  }
  (void)copy_tree_newer(src / "config", instance_dir / "config");
}

}  // namespace import
