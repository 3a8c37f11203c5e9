#include "bench/records.hpp"

namespace bench_tier {

lib::Status read_graphics_lock(const util::json::Value& v, std::optional<std::pair<std::uint32_t, std::uint32_t>>& out) {
  if (v.is_null()) {
    out.reset();
    return {};
  }
  if (!v.is_array()) return lib::fail(util::json::invalid_type(v, "a tuple of size 2"));
  if (v.size() != 2) return lib::fail(util::json::invalid_length(v.size(), "a tuple of size 2"));
  auto e = v.elements();
  std::pair<std::uint32_t, std::uint32_t> p;
  OSTREL_CHECK(util::json::read(e[0], p.first));
  OSTREL_CHECK(util::json::read(e[1], p.second));
  out = p;
  return {};
}

util::json::Json write_graphics_lock(const std::optional<std::pair<std::uint32_t, std::uint32_t>>& lock) {
  if (!lock) return nullptr;
  return util::json::Json::array({lock->first, lock->second});
}

}  // namespace bench_tier

namespace bench {

std::string_view verdict_name(BenchVerdict v) {
  switch (v) {
    case BenchVerdict::b_faster: return "b_faster";
    case BenchVerdict::a_faster: return "a_faster";
    case BenchVerdict::too_close: break;
  }
  return "too_close";
}

lib::Status read_verdict(const util::json::Value& v, BenchVerdict& out) {
  if (!v.is_string()) return lib::fail(util::json::invalid_type(v, "enum BenchVerdict"));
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
