// Jars whose nested jars would multiply the scanner's work: one 60 MiB nested jar named 1,000
// times, and a level-1 jar named 1,000 times that names it 1,000 times again. Each is printed
// beside the same nested jar named once, measured in the same run.
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "fixtures/mods/mod_jars.hpp"
#include "mod_deps/jar_scanner.hpp"

namespace fs = std::filesystem;
using fixtures::Method;
using util::json::Json;

namespace {

// Builds `times` equal entries that all point at the same file.
Json named(const char* file, int times) {
  Json jars = Json::array();
  for (int i = 0; i < times; ++i) jars.push_back(Json::object({{"file", file}}));
  return jars;
}

// The nested jar is packed once however often the metadata names it, so more names add little to
// the jar's size. Deflate shrinks the zero padding, which leaves a small file that unpacks to a
// large one.
std::string top(const char* file, int times, const std::string& nested) {
  return fixtures::make_zip(
      {{"fabric.mod.json", fixtures::fabric_mod_json("top", "1.0", "Top", Json::object({{"jars", named(file, times)}})),
        Method::store},
       {file, nested, Method::deflate}});
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("ostrel-bomb-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // 60u << 20 is 62,914,560 zero bytes, stored uncompressed so that this jar itself is that large.
  std::string big = fixtures::make_zip({{"fabric.mod.json", fixtures::fabric_mod_json("big", "1.0", "Big"), Method::store},
                                        {"pad.bin", std::string(60u << 20, '\0'), Method::store}});
  // Followed name by name, 1,000 entries here under 1,000 in the outer jar would mean 1,000,000
  // visits to big.jar.
  std::string middle = fixtures::make_zip(
      {{"fabric.mod.json",
        fixtures::fabric_mod_json("middle", "1.0", "Middle", Json::object({{"jars", named("big.jar", 1000)}})),
        Method::store},
       {"big.jar", big, Method::store}});
  struct Case {
    const char* what;
    std::string jar;
  } cases[] = {
      {"60 MiB nested jar named once (baseline)", top("big.jar", 1, big)},
      {"60 MiB nested jar named 1,000 times", top("big.jar", 1000, big)},
      {"two levels, 1,000 x 1,000 names", top("mid.jar", 1000, middle)},
  };
  for (const auto& c : cases) {
    fs::path jar = dir / "bench.jar";
    fixtures::write_bytes(jar, c.jar);
    const int runs = 5;
    auto start = std::chrono::steady_clock::now();
    std::optional<mod_deps::FabricModJson> record;
    // Keeps the last scan's record for the line printed below, where a scan without a record shows
    // as 0 ids.
    for (int i = 0; i < runs; ++i) record = mod_deps::scan_mod_jar(jar);
    // The mean of the five scans; writing the jar happened before the clock started.
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / runs;
    std::printf("%-42s jar %8zu bytes  %9.1f ms per scan  %zu ids%s\n", c.what, c.jar.size(), ms,
                record ? record->provides.size() : 0, record && record->nested_refusal ? "  (refusal noted)" : "");
  }
  fs::remove_all(dir);
  return 0;
}
