/*
 * Reads files and discards the bytes, so that the system's file cache can serve them when the game
 * starts. preread_files() picks a drop and loads its record, preread_drop() spends one byte budget
 * on launch files first and on the newest world after them, and warm_file() does each read. Files
 * and folders that cannot be opened are passed over, so the totals are the only result.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <vector>

#include "instance/meta.hpp"
#include "paths/data_folders.hpp"
#include "paths/paths.hpp"
#include "settings/file.hpp"
#include "settle/settle.hpp"

namespace settle {

namespace fs = std::filesystem;

namespace {

// Does not descend: a subfolder is listed as an entry, and warm_file() later counts it as 0 bytes.
// A missing folder adds nothing.
void add_listing(const fs::path& dir, std::vector<fs::path>& out) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  if (ec) return;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    out.push_back(it->path());
  }
}

// Reads the list within the budget; the bytes read.
std::uint64_t read_list(const std::vector<fs::path>& list, std::uint64_t budget) {
  std::uint64_t total = 0;
  for (const fs::path& p : list) {
    if (budget == 0) break;
    std::uint64_t n = warm_file(p, budget);
    total += n;
    // warm_file() may read past its cap, and a plain subtraction would then wrap: with 100 left
    // and 4096 read, the budget must become 0.
    budget = n >= budget ? 0 : budget - n;
  }
  return total;
}

// Only a folder whose level.dat has a readable time counts as a world. Pairs compare by time first
// and path second, so equal times give the same world whatever the listing order.
std::optional<fs::path> newest_world(const fs::path& saves) {
  std::error_code ec;
  fs::directory_iterator it(saves, ec), end;
  if (ec) return std::nullopt;
  std::optional<std::pair<fs::file_time_type, fs::path>> best;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code tec;
    auto t = fs::last_write_time(it->path() / "level.dat", tec);
    if (tec) continue;
    std::pair<fs::file_time_type, fs::path> c{t, it->path()};
    if (!best || c > *best) best = std::move(c);
  }
  if (!best) return std::nullopt;
  return best->second;
}

// The order is the priority, because the budget cuts the list off at its end: level and player
// data, then region files, then databases.
std::vector<fs::path> world_list(const fs::path& w) {
  std::vector<fs::path> out{w / "level.dat", w / "level.dat_old"};
  add_listing(w / "playerdata", out);
  std::vector<std::pair<fs::file_time_type, fs::path>> region;
  // All nine folders share one list, so the sort ranks files across dimensions and old overworld
  // regions cannot use up the budget before fresh Nether ones.
  for (const fs::path& dir : {w / "region", w / "entities", w / "poi", w / "DIM-1" / "region", w / "DIM-1" / "entities",
                              w / "DIM-1" / "poi", w / "DIM1" / "region", w / "DIM1" / "entities", w / "DIM1" / "poi"}) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    if (ec) continue;
    for (; it != end; it.increment(ec)) {
      if (ec) break;
      std::error_code tec;
      auto t = it->last_write_time(tec);
      // A file without a readable time sorts last instead of being dropped.
      region.emplace_back(tec ? fs::file_time_type::min() : t, it->path());
    }
  }
  std::stable_sort(region.begin(), region.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [t, p] : region) out.push_back(std::move(p));
  for (const char* dim : {"overworld", "the_nether", "the_end"}) {
    std::vector<fs::path> data;
    add_listing(w / "dimensions" / "minecraft" / dim / "data", data);
    for (fs::path& p : data) {
      std::string name = p.filename().string();
      std::size_t dot = name.rfind('.');
      // Takes "map.sqlite" but not "map.sqlite-wal", nor a file named just ".sqlite".
      if (dot != std::string::npos && dot != 0 && name.substr(dot + 1) == "sqlite") out.push_back(std::move(p));
    }
  }
  return out;
}

}  // namespace

// The cap is tested between reads, so the result can exceed it by less than one chunk; callers
// must allow for that.
std::uint64_t warm_file(const fs::path& path, std::uint64_t cap) {
  // O_NONBLOCK keeps open() from hanging on a FIFO that has no writer; the type check below then
  // turns it away.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return 0;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return 0;
  }
  std::vector<char> buffer(kChunk);
  std::uint64_t total = 0;
  while (total < cap) {
    ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    total += static_cast<std::uint64_t>(n);
  }
  ::close(fd);
  return total;
}

PrereadTotals preread_drop(const instance::InstanceMeta& meta, const fs::path& instances, const fs::path& java,
                           std::uint64_t launch_budget, std::uint64_t world_cap) {
  const fs::path inst = instances / meta.drop_id;
  const fs::path jre = java / meta.java_component;
  std::vector<fs::path> launch(meta.classpath.begin(), meta.classpath.end());
  add_listing(inst / "mods", launch);
  launch.push_back(inst / "ostrel-aot.aot");
  launch.push_back(jre / "lib" / "modules");
  launch.push_back(jre / "lib" / "server" / "libjvm.so");
  // The JVM library is listed under its Linux and its Windows name; the one that is absent counts
  // 0 bytes.
  launch.push_back(jre / "bin" / "server" / "jvm.dll");
  PrereadTotals t;
  std::uint64_t budget = launch_budget;
  for (const fs::path& p : launch) {
    std::uint64_t n = warm_file(p, budget);
    t.launch_bytes += n;
    if (n >= budget) {
      budget = 0;
      break;
    }
    budget -= n;
  }
  if (budget == 0) return t;
  auto world = newest_world(inst / "saves");
  // The world gets what the launch files left, up to world_cap: with 100 MiB left and a cap of 200
  // MiB, it gets 100.
  if (world) t.world_bytes = read_list(world_list(*world), std::min(budget, world_cap));
  return t;
}

// Chooses the drop from the settings as they are now; the run that has just settled a drop does
// not pass it in.
void preread_files() {
  auto drop = choose_drop(settings::load());
  if (!drop) return;
  auto meta = instance::load_instance_meta(*drop);
  if (!meta) return;
  const auto started = std::chrono::steady_clock::now();
  PrereadTotals t = preread_drop(*meta, paths::instances_dir(), paths::java_dir());
  float secs = std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count();
  std::fprintf(stderr, "ostrel: warmed %llu MB of launch files + %llu MB of world files for %s in %.1fs\n",
               static_cast<unsigned long long>(t.launch_bytes >> 20), static_cast<unsigned long long>(t.world_bytes >> 20),
               drop->c_str(), secs);
}

}  // namespace settle
