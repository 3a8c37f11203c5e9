// How much of a large mod jar the scanner reads: a 30 MB jar of many entries, its metadata and
// one nested jar. Prints the jar's size, the bytes and reads the scan made, and the time per scan.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>

#include "fixtures/mods/mod_jars.hpp"
#include "mod_deps/jar_scanner.hpp"

namespace fs = std::filesystem;
using util::json::Json;

int main() {
  const fs::path dir = fs::temp_directory_path() / ("ostrel-jar-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::mt19937 rng(7);
  auto noise = [&](std::size_t n) {
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
  };
  std::vector<fixtures::ZipEntry> entries;
  entries.push_back({"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\n\r\n"});
  std::string nested = fixtures::mod_jar(fixtures::fabric_mod_json("bundled-lib", "1.2.0", "Bundled"));
  entries.push_back({"META-INF/jars/bundled-lib.jar", nested, fixtures::Method::store});
  // About 30 MB of classes and assets that compress poorly, as in a big mod.
  for (int i = 0; i < 3000; ++i)
    entries.push_back({"dev/example/big/C" + std::to_string(i) + ".class", noise(10000), fixtures::Method::store});
  // The metadata near the end, as jar tools often place it.
  entries.push_back({"fabric.mod.json",
                     fixtures::fabric_mod_json("bigmod", "3.2.0", "Big Mod",
                                               Json::object({{"depends", Json::object({{"fabric-api", "*"}})},
                                                             {"jars", Json::array({Json::object(
                                                                          {{"file", "META-INF/jars/bundled-lib.jar"}})})}}))});
  const fs::path jar = dir / "bigmod.jar";
  fixtures::write_bytes(jar, fixtures::make_zip(entries));
  const auto size = fs::file_size(jar);

  mod_deps::JarReadStats stats;
  auto record = mod_deps::scan_mod_jar(jar, &stats);
  if (!record || record->provides.size() != 2) {
    std::fprintf(stderr, "scan failed\n");
    return 1;
  }
  const int runs = 50;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) (void)mod_deps::scan_mod_jar(jar);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / runs;

  std::printf("jar size          %10llu bytes (%zu entries)\n", static_cast<unsigned long long>(size), entries.size());
  std::printf("read by one scan  %10llu bytes in %llu reads of at most 8 KiB\n",
              static_cast<unsigned long long>(stats.bytes_read), static_cast<unsigned long long>(stats.reads));
  std::printf("share of the jar  %10.3f %%\n", 100.0 * static_cast<double>(stats.bytes_read) / static_cast<double>(size));
  std::printf("time per scan     %10.3f ms (mean of %d, file cache warm)\n", ms, runs);
  fs::remove_all(dir);
  return 0;
}
