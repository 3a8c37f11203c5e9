// The game's settings files and the outside tools' answers the FPS doctor and the tiers read:
// nothing may crash them, and a tier report that reads back writes back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "bench_tier/report.hpp"
#include "bench_tier/smi.hpp"
#include "fps_doctor/live.hpp"
#include "fps_doctor/readers.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)fps_doctor::read_options_txt(text);
  (void)fps_doctor::read_iris_properties(text);
  (void)fps_doctor::parse_heap_info(text);
  (void)fps_doctor::parse_gpu_sample(text);
  (void)fps_doctor::collector_name(text);
  (void)fps_doctor::parse_mib(text);
  (void)bench_tier::parse_clock_readout(text);
  auto report = bench_tier::read_tier_report(text);
  if (report.ok()) {
    auto again = bench_tier::read_tier_report(util::json::dump_compact(bench_tier::tier_report_json(*report)));
    if (!again.ok() || !(*again == *report)) std::abort();
  }
  return 0;
}
