// Parsing a realistic version description, an 8 MiB one and an asset index of 5,000 objects
// with the record reader, and the same bytes with a plain nlohmann-json DOM parse, in one run.
// Besides time, each benchmark reports the peak heap held during one parse (peak_heap) and the
// input size (input); the heap is counted by replacing the global allocation functions.
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "piston/asset_index.hpp"
#include "piston/version_json.hpp"
#include "sample_documents.hpp"

namespace {

std::atomic<long long> heap_now{0};
std::atomic<long long> heap_peak{0};

void note_alloc(void* p) {
  if (!p) return;
  long long now = heap_now.fetch_add(static_cast<long long>(malloc_usable_size(p))) +
                  static_cast<long long>(malloc_usable_size(p));
  long long peak = heap_peak.load();
  while (now > peak && !heap_peak.compare_exchange_weak(peak, now)) {
  }
}

}  // namespace

void* operator new(std::size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  note_alloc(p);
  return p;
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept {
  if (!p) return;
  heap_now.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

const std::string& realistic() {
  static const std::string doc = samples::version_description();
  return doc;
}
const std::string& large() {
  static const std::string doc = samples::version_description_of_size(8 * 1024 * 1024);
  return doc;
}
const std::string& assets() {
  static const std::string doc = samples::asset_index(5000, 40);
  return doc;
}

// Peak heap above what was held before one run of `parse`, which must keep its result alive
// until it returns.
template <typename F>
long long peak_of(F&& parse) {
  long long before = heap_now.load();
  heap_peak.store(before);
  parse();
  return heap_peak.load() - before;
}

template <typename F>
void run(benchmark::State& state, const std::string& doc, F parse) {
  for (auto _ : state) parse();
  state.counters["peak_heap"] = benchmark::Counter(static_cast<double>(peak_of(parse)), benchmark::Counter::kDefaults,
                                                   benchmark::Counter::OneK::kIs1024);
  state.counters["input"] = benchmark::Counter(static_cast<double>(doc.size()), benchmark::Counter::kDefaults,
                                               benchmark::Counter::OneK::kIs1024);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}

void records_version(benchmark::State& state, const std::string& doc) {
  run(state, doc, [&] {
    auto v = piston::parse_version_json(doc);
    if (!v.ok()) state.SkipWithError(v.error().message.c_str());
    benchmark::DoNotOptimize(v);
  });
}
void records_assets(benchmark::State& state, const std::string& doc) {
  run(state, doc, [&] {
    auto v = piston::parse_asset_index(doc);
    if (!v.ok()) state.SkipWithError(v.error().message.c_str());
    benchmark::DoNotOptimize(v);
  });
}
void dom(benchmark::State& state, const std::string& doc) {
  run(state, doc, [&] {
    auto j = nlohmann::json::parse(doc);
    benchmark::DoNotOptimize(j);
  });
}

}  // namespace

BENCHMARK_CAPTURE(records_version, realistic, realistic())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(dom, realistic, realistic())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(records_version, large_8MiB, large())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(dom, large_8MiB, large())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(records_assets, assets_5000, assets())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(dom, assets_5000, assets())->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
