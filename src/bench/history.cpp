/*
 * Keeps past benchmark reports in one JSON array on disk. Saving reads the stored list, puts the
 * new report in front, trims the end and rewrites the whole file, so the order in the file is the
 * order in which callers get the reports.
 */
#include "bench/history.hpp"

#include "paths/paths.hpp"
#include "util/fs.hpp"
#include "util/text.hpp"

namespace bench {

namespace {
// Five full reports with their histograms stay far below this.
constexpr std::uint64_t history_cap_bytes = 64ull << 20;
}  // namespace

std::filesystem::path history_path() { return paths::data_dir() / "bench-history.json"; }

std::vector<BenchReport> read_history(const std::filesystem::path& file) {
  auto text = util::read_regular_file(file, history_cap_bytes);
  if (!text) return {};
  auto doc = util::json::Document::parse(*text);
  if (!doc.ok() || !doc->root().is_array()) return {};
  std::vector<BenchReport> out;
  for (const util::json::Value& e : doc->root().elements()) {
    auto r = read_report(e);
    // One entry that can't be read discards those already collected, so callers get the whole list
    // or nothing, never a part with gaps.
    if (!r.ok()) return {};
    out.push_back(std::move(*r));
  }
  return out;
}

std::vector<BenchReport> deserialize_bench_report() { return read_history(history_path()); }

void add_to_history(const std::filesystem::path& file, const BenchReport& report) {
  std::vector<BenchReport> list = read_history(file);
  list.insert(list.begin(), report);
  // Trimming after the insert drops the oldest: five stored reports become six, and the last one
  // goes.
  if (list.size() > history_cap) list.resize(history_cap);
  util::json::Json a = util::json::Json::array();
  for (const auto& r : list) a.push_back(report_json(r));
  (void)util::write_file_atomic(file, util::json::dump_pretty(a), 0600);  // the player's own, like the other files
}

void serialize_result(const BenchReport& report) { add_to_history(history_path(), report); }

std::string history_reply(const std::vector<BenchReport>& reports) {
  util::json::Json a = util::json::Json::array();
  for (const auto& r : reports) a.push_back(report_json(r));
  return util::json::dump_compact(a);
}

}  // namespace bench
