/*
 * Turns benchmark results into JSON and back: a verdict travels as its name, and a whole report
 * goes through the record tables that stand beside its types.
 */
#include "bench/records.hpp"

namespace bench {

std::string_view verdict_name(BenchVerdict v) {
  switch (v) {
    case BenchVerdict::b_faster: return "b_faster";
    case BenchVerdict::a_faster: return "a_faster";
    case BenchVerdict::too_close: break;
  }
  // Placed after the switch, so a number outside the enum also comes out as a tie.
  return "too_close";
}

lib::Status read_verdict(const util::json::Value& v, BenchVerdict& out) {
  if (!v.is_string()) return lib::fail(util::json::invalid_type(v, "enum BenchVerdict"));
  // Comparing with verdict_name keeps reading and writing on the same spelling.
  for (BenchVerdict c : {BenchVerdict::b_faster, BenchVerdict::a_faster, BenchVerdict::too_close})
    if (v.as_string() == verdict_name(c)) {
      out = c;
      return {};
    }
  return lib::fail(util::json::unknown_variant(v.as_string(), {"b_faster", "a_faster", "too_close"}));
}

util::json::Json write_verdict(const BenchVerdict& v) { return std::string(verdict_name(v)); }

util::json::Json report_json(const BenchReport& r) { return util::record::write(r); }

lib::Result<BenchReport> read_report(const util::json::Value& v) {
  BenchReport r;
  OSTREL_CHECK(util::record::read(v, r));
  return r;
}

}  // namespace bench
