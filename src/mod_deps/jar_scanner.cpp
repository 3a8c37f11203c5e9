/*
 * Opens a mod jar with libzip, parses its fabric.mod.json and builds one record from it, adding
 * the ids that the jars nested inside it provide. scan_mod_jar reads the outer jar through
 * BufferedFileSource, while a nested jar is inflated whole into memory and opened from there.
 * scan_nested_of and scan_nested_jar call each other down to kMaxNestingDepth and share one
 * NestedBudget per top-level jar, so the limits hold for the whole tree. Both kinds of archive are
 * read through read_entry_capped, which bounds the inflated size. The descriptor or bytes behind
 * an archive must stay alive until its zip_t is discarded.
 */
#include "mod_deps/jar_scanner.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include <fmt/format.h>

#include "core/user_error.hpp"
#include "mod_deps/json_clean.hpp"
#include "util/text.hpp"

namespace mod_deps {

using util::json::Value;

namespace {

// A read-only, seekable zip source over a file descriptor that reads through one 8 KiB buffer
// and counts what it reads, so a scan touches only the parts of the jar it needs.
class BufferedFileSource {
 public:
  static constexpr std::size_t kBuffer = 8192;

  // Borrows `fd` and `stats`: the destructor neither closes nor frees them, so both must outlive
  // the archive. `stats` may be null, which turns the counting off.
  BufferedFileSource(int fd, std::uint64_t size, JarReadStats* stats) : fd_(fd), size_(size), stats_(stats) {
    zip_error_init(&error_);
  }
  ~BufferedFileSource() { zip_error_fini(&error_); }

  // libzip takes a plain function and an untyped pointer, so `state` must be the very object given
  // to zip_source_function_create.
  static zip_int64_t callback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    return static_cast<BufferedFileSource*>(state)->handle(data, len, cmd);
  }

 private:
  zip_int64_t handle(void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    switch (cmd) {
      case ZIP_SOURCE_OPEN:
        // Only the position is reset. The buffer stays usable after a reopen because it is keyed
        // by file position, not by reading order.
        pos_ = 0;
        return 0;
      case ZIP_SOURCE_READ:
        return read(static_cast<char*>(data), len);
      case ZIP_SOURCE_CLOSE:
        return 0;
      case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = size_;
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&error_, data, len);
      case ZIP_SOURCE_FREE:
        // Ends the object's life from inside its own method: it must have been made with `new`,
        // and no member may be touched after this.
        delete this;
        return 0;
      case ZIP_SOURCE_SEEK: {
        // A target outside 0..size_ gives a negative result with the reason in error_, and pos_
        // keeps its old value.
        zip_int64_t to = zip_source_seek_compute_offset(pos_, size_, data, len, &error_);
        if (to < 0) return -1;
        pos_ = static_cast<std::uint64_t>(to);
        return 0;
      }
      case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(pos_);
      case ZIP_SOURCE_SUPPORTS:
        // The list ends at -1. It names no write command, which makes the source read-only; seek
        // and tell are there because a zip is read from its directory at the end.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, -1);
      default:
        zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }

  // Copies from the buffered window [buf_start_, buf_start_ + buf_len_) and refills it at pos_
  // whenever pos_ lies outside. With a window of 10000..18191, a read of 100 bytes at 18150 takes
  // 42 bytes, refills at 18192 and takes the other 58. A seek back inside the window costs no
  // system call. Returns fewer bytes than asked at the end of the file, and 0 once there.
  zip_int64_t read(char* out, zip_uint64_t len) {
    zip_uint64_t done = 0;
    while (done < len && pos_ < size_) {
      if (pos_ < buf_start_ || pos_ >= buf_start_ + buf_len_) {
        ssize_t n = ::pread(fd_, buf_, kBuffer, static_cast<off_t>(pos_));
        if (n < 0) {
          zip_error_set(&error_, ZIP_ER_READ, errno);
          return -1;
        }
        // The file has become shorter than size_, which was measured when the scan began; stopping
        // here keeps the loop from spinning.
        if (n == 0) break;
        buf_start_ = pos_;
        buf_len_ = static_cast<std::size_t>(n);
        if (stats_) {
          stats_->bytes_read += static_cast<std::uint64_t>(n);
          stats_->reads += 1;
        }
      }
      std::size_t offset = static_cast<std::size_t>(pos_ - buf_start_);
      std::size_t take = static_cast<std::size_t>(std::min<zip_uint64_t>(len - done, buf_len_ - offset));
      std::memcpy(out + done, buf_ + offset, take);
      done += take;
      pos_ += take;
    }
    return static_cast<zip_int64_t>(done);
  }

  int fd_;
  std::uint64_t size_;
  JarReadStats* stats_;
  std::uint64_t pos_ = 0;
  std::uint64_t buf_start_ = 0;
  // Zero makes the window empty, so the first read always fills the buffer.
  std::size_t buf_len_ = 0;
  char buf_[kBuffer];
  zip_error_t error_;
};

struct ZipCloser {
  // Discarding closes the archive without writing anything back and also frees the source it owns.
  void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// An archive over bytes in memory; the bytes must outlive it.
ZipPtr open_in_memory(const std::string& bytes) {
  zip_error_t err;
  zip_error_init(&err);
  // The 0 tells libzip not to free the bytes: they stay the caller's.
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
  if (!src) {
    zip_error_fini(&err);
    return nullptr;
  }
  zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &err);
  // An archive takes over its source only when the open succeeds; after a failure the source is
  // still ours to free.
  if (!z) zip_source_free(src);
  zip_error_fini(&err);
  return ZipPtr(z);
}

// The cleaned, parsed fabric.mod.json of an archive, or nothing.
std::optional<util::json::Document> read_metadata(zip_t* archive) {
  auto bytes = read_entry_capped(archive, "fabric.mod.json", kMetadataCap);
  if (!bytes) return std::nullopt;
  auto doc = util::json::Document::parse(clean_json_text(*bytes));
  if (!doc.ok()) return std::nullopt;
  return std::move(doc).value();
}

// The declared inflated size of an entry; 0 when it is not there.
std::uint64_t entry_size(zip_t* archive, const std::string& name) {
  zip_int64_t index = zip_name_locate(archive, name.c_str(), ZIP_FL_ENC_RAW);
  zip_stat_t st;
  zip_stat_init(&st);
  if (index < 0 || zip_stat_index(archive, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW, &st) != 0) return 0;
  return (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
}

// Gives every id the jar declares the jar's one version. With "provides": ["a", "b"], "id": "c"
// and "version": "1.2" the result is a, b and c, each at 1.2.
std::vector<ProvidedMod> own_provides(const Value& json) {
  auto [version, parsed] = jar_version(json);
  std::vector<ProvidedMod> out;
  for (auto& id : provided_ids(json)) out.push_back({std::move(id), version, parsed});
  return out;
}

// Nested jars of `archive` scanned at `depth`, their lists appended to `out`. Each path is read
// once; the budget stops the reading once a limit is reached.
void scan_nested_of(zip_t* archive, const Value& json, int depth, std::vector<ProvidedMod>& out,
                    NestedBudget& budget) {
  std::vector<std::string> paths = nested_jar_paths(json);
  std::vector<std::string_view> done;
  for (const auto& path : paths) {
    // Every name counts, a repeated one too: no real jar names hundreds.
    if (++budget.jars_named > kMaxNestedJars || budget.bytes_inflated >= kNestedBytesBudget) {
      // Name number 256 is still handled; number 257 ends the scan here.
      budget.exceeded = true;
      return;
    }
    if (std::find(done.begin(), done.end(), path) != done.end()) continue;
    done.push_back(path);
    // Cannot wrap below zero, because the check above has already returned when the budget is used
    // up.
    std::uint64_t left = kNestedBytesBudget - budget.bytes_inflated;
    std::uint64_t cap = std::min(kNestedJarCap, left);
    // What was inflated counts even when the entry then proved damaged or larger than it said.
    std::uint64_t inflated = 0;
    auto bytes = read_entry_capped(archive, path, cap, &inflated);
    budget.bytes_inflated += inflated;
    if (!bytes) {
      // Past the budget but within the one-jar cap: the budget refused it, not the jar itself.
      if (cap < kNestedJarCap && entry_size(archive, path) > cap) {
        // For example, with 100 MiB inflated the cap is 28 MiB, so a nested jar declaring 40 MiB
        // ends up here, although it would have been read earlier in the scan.
        budget.exceeded = true;
        return;
      }
      // A missing, damaged or unsupported entry costs only itself; the next names are still tried.
      continue;
    }
    // `bytes` is declared before `nested`, so the archive is discarded first and never reads freed
    // memory.
    ZipPtr nested = open_in_memory(*bytes);
    if (!nested) continue;
    if (auto list = scan_nested_jar(nested.get(), depth, &budget)) out.insert(out.end(), list->begin(), list->end());
  }
}

}  // namespace

std::optional<std::string> read_entry_capped(zip_t* archive, std::string_view name, std::uint64_t cap,
                                             std::uint64_t* inflated) {
  // Set before any early return, so a refusal that inflates nothing reports 0.
  if (inflated) *inflated = 0;
  // libzip needs a null-terminated name, which a string_view does not promise.
  std::string key(name);
  zip_int64_t index = zip_name_locate(archive, key.c_str(), ZIP_FL_ENC_RAW);
  if (index < 0) return std::nullopt;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW, &st) != 0) return std::nullopt;
  // Method and size must both be known, since the checks below rest on them.
  if (!(st.valid & ZIP_STAT_COMP_METHOD) || !(st.valid & ZIP_STAT_SIZE)) return std::nullopt;
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) return std::nullopt;
  if (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE) return std::nullopt;
  // Refuses by declared size before anything is inflated, which also bounds the reserve below.
  if (st.size > cap) return std::nullopt;
  zip_file_t* f = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
  if (!f) return std::nullopt;
  std::string out;
  out.reserve(static_cast<std::size_t>(st.size));
  char chunk[16384];
  bool ok = true;
  while (true) {
    // Never more than cap + 1 bytes: a lying declared size is caught without inflating it all.
    std::uint64_t room = cap + 1 - out.size();
    zip_int64_t n = zip_fread(f, chunk, static_cast<zip_uint64_t>(std::min<std::uint64_t>(sizeof chunk, room)));
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;  // end of data: libzip has checked the CRC-32 by now
    out.append(chunk, static_cast<std::size_t>(n));
    // Leaving as soon as `out` passes the cap keeps `room` at 1 or more on each turn; a room of 0
    // would read 0 bytes and look like a normal end of data.
    if (out.size() > cap) {
      ok = false;
      break;
    }
  }
  zip_fclose(f);
  if (inflated) *inflated = out.size();
  if (!ok) return std::nullopt;
  return out;
}

// The text is returned even when parse_version rejects it, so a caller can tell an odd version
// from a missing one. A "version" that is not a string counts as missing.
std::pair<std::string, std::optional<ModVersion>> jar_version(const Value& json) {
  std::string version;
  if (json.is_object())
    if (auto v = json.find("version"); v && v->is_string()) version = std::string(v->as_string());
  std::optional<ModVersion> parsed;
  if (!version.empty()) parsed = parse_version(version);
  return {version, parsed};
}

// Values of the wrong type are skipped rather than refused, and repeated ids are kept. A root that
// is not an object gives an empty list.
std::vector<std::string> provided_ids(const Value& json) {
  std::vector<std::string> ids;
  if (!json.is_object()) return ids;
  if (auto p = json.find("provides")) {
    if (p->is_string()) {
      ids.emplace_back(p->as_string());
    } else if (p->is_array()) {
      for (const Value& e : p->elements())
        if (e.is_string()) ids.emplace_back(e.as_string());
    }
  }
  if (auto id = json.find("id"); id && id->is_string()) ids.emplace_back(id->as_string());
  return ids;
}

// Keeps the file's order and its repeats; scan_nested_of counts the repeats and skips reading them
// again.
std::vector<std::string> nested_jar_paths(const Value& json) {
  std::vector<std::string> paths;
  if (!json.is_object()) return paths;
  auto jars = json.find("jars");
  if (!jars || !jars->is_array()) return paths;
  for (const Value& e : jars->elements()) {
    if (!e.is_object()) continue;
    if (auto file = e.find("file"); file && file->is_string()) paths.emplace_back(file->as_string());
  }
  return paths;
}

// Nothing comes back when the archive has no readable metadata, and the jars inside it are then
// not opened either. Otherwise its own ids come first. The top-level jar starts its nested jars at
// depth 1; those open theirs at depth 2, where the recursion stops.
std::optional<std::vector<ProvidedMod>> scan_nested_jar(zip_t* archive, int depth, NestedBudget* budget) {
  auto doc = read_metadata(archive);
  if (!doc) return std::nullopt;
  std::vector<ProvidedMod> out = own_provides(doc->root());
  // Stands in when the caller passes no budget: the same limits then apply to this call alone, and
  // whether they were exceeded is not reported.
  NestedBudget own;
  if (depth < kMaxNestingDepth) scan_nested_of(archive, doc->root(), depth + 1, out, budget ? *budget : own);
  return out;
}

// Works in order: open and measure the file, read the metadata, collect provided ids from the jar
// and its nested jars, then the id, name and dependencies. A failure before the metadata is
// parsed, or a missing "id", gives nothing; faults in nested jars only shorten `provides`.
std::optional<FabricModJson> scan_mod_jar(const fs::path& jar, JarReadStats* stats) {
  // Non-blocking, and regular files only: a FIFO or device named like a jar is never waited on.
  int fd = ::open(jar.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  // Moving the file offset to the end does no harm, since the source reads with pread at explicit
  // positions.
  off_t size = ::lseek(fd, 0, SEEK_END);
  if (size < 0) return std::nullopt;

  zip_error_t err;
  zip_error_init(&err);
  auto* state = new BufferedFileSource(fd, static_cast<std::uint64_t>(size), stats);
  zip_source_t* src = zip_source_function_create(&BufferedFileSource::callback, state, &err);
  if (!src) {
    // No source was made to send ZIP_SOURCE_FREE, so the state has to be deleted by hand.
    delete state;
    zip_error_fini(&err);
    return std::nullopt;
  }
  ZipPtr archive(zip_open_from_source(src, ZIP_RDONLY, &err));
  zip_error_fini(&err);
  if (!archive) {
    zip_source_free(src);  // frees `state` through ZIP_SOURCE_FREE
    return std::nullopt;
  }

  auto doc = read_metadata(archive.get());
  if (!doc) return std::nullopt;
  // A view into `doc`, which therefore has to live as long as `root` is used.
  const Value root = doc->root();
  FabricModJson record;
  record.provides = own_provides(root);
  NestedBudget budget;
  scan_nested_of(archive.get(), root, 1, record.provides, budget);
  archive.reset();
  if (budget.exceeded)
    record.nested_refusal = fmt::format(
        "Not every jar nested in {} was read: a mod jar may carry at most {} nested jars and {} MiB of them.",
        util::lossy_utf8_maximal(jar.filename().string()), kMaxNestedJars, kNestedBytesBudget >> 20);
  if (record.nested_refusal) util::log_line(*record.nested_refusal);

  auto id = root.is_object() ? root.find("id") : std::nullopt;
  // The id is required; a top-level jar without a string "id" yields no record, even if its nested
  // jars were read.
  if (!id || !id->is_string()) return std::nullopt;
  record.id = std::string(id->as_string());
  auto name = root.find("name");
  record.name = name && name->is_string() ? std::string(name->as_string()) : record.id;
  record.file = util::lossy_utf8_maximal(jar.filename().string());

  if (auto depends = root.find("depends"); depends && depends->is_object()) {
    // The sort makes the order of `depends` independent of how the file lists them, and being
    // stable it leaves members with equal keys in file order.
    auto members = depends->members();
    // Members in ascending byte order of their keys, whatever their order in the file.
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, value] : members)
      record.depends.push_back({{std::string(key)}, value.to_json(), false});
  }
  // Compatibility rule: a minimap version under "custom" stands for a dependency on either map.
  if (auto custom = root.find("custom"); custom && custom->is_object()) {
    // Text that does not parse as a version is ignored. The entry is added after the sorted ones,
    // so it comes last, and it alone sets newest_only.
    if (auto mv = custom->find("minimap_version"); mv && mv->is_string() && parse_version(mv->as_string()))
      record.depends.push_back({{"xaerominimap", "xaerobetterpvp"}, util::json::Json(std::string(mv->as_string())), true});
  }
  return record;
}

}  // namespace mod_deps
