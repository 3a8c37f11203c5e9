/*
 * Keeps one preference string per executable path in a JSON object on disk. Reading and writing
 * both load the whole file through load_store; a write then edits the object and replaces the
 * file. Both hold store_lock for their full length, and since that mutex is not recursive, neither
 * may call the other.
 */
#include "bench_tier/gpu_preference.hpp"

#include <mutex>

#include <fmt/format.h>

#include "core/user_error.hpp"
#include "paths/paths.hpp"
#include "util/fs.hpp"
#include "util/json.hpp"
#include "util/text.hpp"

namespace bench_tier {

using util::json::Json;

namespace {

constexpr std::uint64_t kCap = 1 << 20;

// One writer at a time within the process: each change is a read, an edit and a replacement.
std::mutex& store_lock() {
  static std::mutex m;
  return m;
}

std::optional<Json> load_store(std::string& error) {
  std::error_code ec;
  // A missing file counts as an empty store, so the first write can create it. A file that exists
  // but cannot be read or parsed is an error, which keeps a write from replacing it with a nearly
  // empty one.
  if (!std::filesystem::exists(gpu_preferences_path(), ec)) return Json::object();
  auto text = util::read_regular_file(gpu_preferences_path(), kCap);
  if (!text) {
    error = "the store cannot be read";
    return std::nullopt;
  }
  try {
    Json j = Json::parse(*text);
    if (j.is_object()) return j;
  } catch (const std::exception&) {
  }
  error = "the store is not a JSON object";
  return std::nullopt;
}

}  // namespace

std::filesystem::path gpu_preferences_path() { return paths::data_dir() / "gpu-preferences.json"; }

std::optional<std::string> read_gpu_preference(std::string_view exe_path) {
  std::lock_guard lock(store_lock());
  std::string error;
  auto store = load_store(error);
  if (!store) return std::nullopt;
  auto it = store->find(std::string(exe_path));
  if (it == store->end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

lib::Status write_gpu_preference(std::string_view exe_path, const std::optional<std::string>& value) {
  std::lock_guard lock(store_lock());
  auto failed = [&](std::string_view error) {
    return value ? util::user_error("Couldn't set which graphics card the game uses — try again.",
                                    fmt::format("write GPU preference for {}", exe_path), error)
                 : util::user_error("Couldn't clear which graphics card the game uses — try again.",
                                    fmt::format("remove GPU preference for {}", exe_path), error);
  };
  std::string error;
  auto store = load_store(error);
  if (!store) return failed(error);
  // Removing a path that has no entry returns success before the disk is touched.
  if (value) (*store)[std::string(exe_path)] = *value;
  else if (store->erase(std::string(exe_path)) == 0) return {};
  std::error_code ec;
  // The error code is not looked at: if the folder is still absent, the write below fails and
  // reports it.
  std::filesystem::create_directories(paths::data_dir(), ec);
  auto written = util::write_file_atomic(gpu_preferences_path(), util::json::dump_pretty(*store));
  if (!written.ok()) return failed(written.error().message);
  return {};
}

}  // namespace bench_tier
