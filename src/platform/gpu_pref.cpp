/*
 * Keeps a graphics preference for each executable in a JSON object file, keyed by the executable's
 * path, and starts a driver interface through a query function. Reads and writes load the whole
 * file afresh under one lock, so nothing is cached between calls.
 */
#include "platform/gpu_pref.hpp"

#include <fmt/format.h>
#include <mutex>
#include <nlohmann/json.hpp>

#include "core/user_error.hpp"
#include "paths/paths.hpp"
#include "util/fs.hpp"

namespace gpu_pref {

namespace fs = std::filesystem;

namespace {

// Held across the whole load, change and write, so two threads cannot overwrite each other's
// entry.
std::mutex store_lock;

fs::path store_path() { return paths::data_dir() / "gpu-preferences.json"; }

// The caller must hold `store_lock`. Parsing runs without exceptions: bad text yields a discarded
// value, which is not an object.
nlohmann::json read_store() {
  auto text = util::read_file(store_path());
  if (!text.ok()) return nlohmann::json::object();
  auto v = nlohmann::json::parse(*text, nullptr, false);
  return v.is_object() ? v : nlohmann::json::object();
}

}  // namespace

std::optional<std::string> read_gpu_preference(const fs::path& executable) {
  std::lock_guard lock(store_lock);
  auto store = read_store();
  auto it = store.find(executable.string());
  if (it == store.end() || !it->is_string()) return std::nullopt;
  std::string v = it->get<std::string>();
  while (!v.empty() && v.back() == '\0') v.pop_back();
  return v;
}

lib::Status write_gpu_preference(const fs::path& executable, const std::optional<std::string>& value) {
  std::lock_guard lock(store_lock);
  auto store = read_store();
  // Clearing a preference that was not stored succeeds without writing the file.
  if (value) store[executable.string()] = *value;
  else if (!store.erase(executable.string())) return {};
  auto written = util::write_file_atomic(store_path(), store.dump(2));
  if (written.ok()) return {};
  const std::string detail = lib::fmt_command_error(written.error());
  if (value)
    return lib::fail(util::user_error("Couldn't set which graphics card the game uses — try again.",
                                      fmt::format("write GPU preference for {}", executable.string()), detail));
  return lib::fail(util::user_error("Couldn't clear which graphics card the game uses — try again.",
                                    fmt::format("remove GPU preference for {}", executable.string()), detail));
}

// Hands the query function back only after initialisation returned 0; otherwise the unload entry
// is called if it can be found.
std::optional<NvapiQuery> initialise_nvapi(NvapiQuery query) {
  if (!query) return std::nullopt;
  auto init = reinterpret_cast<int (*)()>(query(kNvapiInitialize));
  if (!init || init() != 0) {
    if (auto unload = reinterpret_cast<int (*)()>(query(kNvapiUnload))) unload();
    return std::nullopt;
  }
  return query;
}

std::optional<NvapiQuery> load_nvapi() {
  // The driver interface is a Windows library; a Linux machine has none to load.
  return std::nullopt;
}

}  // namespace gpu_pref
