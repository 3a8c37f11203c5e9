/*
 * Turns a tier report into JSON, reads it back with strict type checks, and sums it up in one line
 * of text. Absent optional values are written as null, and the reader takes null and a missing key
 * alike as absent. Unknown keys are ignored, while one wrong value refuses the whole record. The
 * record table uses read_graphics_lock and write_graphics_lock for the clock pair;
 * read_tier_report parses that pair on its own.
 */
#include "bench_tier/report.hpp"

#include <fmt/format.h>

namespace bench_tier {

using util::json::Json;

std::string mask_hex(std::uint64_t mask) { return fmt::format("0x{:x}", mask); }

namespace {
template <typename T>
Json opt(const std::optional<T>& v) {
  return v ? Json(*v) : Json(nullptr);
}
}  // namespace

Json tier_report_json(const TierReport& r) {
  Json j = Json::object();
  j["tier"] = r.tier;
  j["affinity_requested_hex"] = opt(r.affinity_requested_hex);
  j["affinity_mask_hex"] = opt(r.affinity_mask_hex);
  j["logical_processors"] = r.logical_processors;
  j["physical_cores"] = opt(r.physical_cores);
  j["active_processor_count"] = opt(r.active_processor_count);
  j["graphics_lock_mhz"] =
      r.graphics_lock_mhz ? Json::array({r.graphics_lock_mhz->first, r.graphics_lock_mhz->second}) : Json(nullptr);
  j["graphics_clock_mhz"] = opt(r.graphics_clock_mhz);
  j["memory_lock_mhz"] = opt(r.memory_lock_mhz);
  j["memory_clock_mhz"] = opt(r.memory_clock_mhz);
  j["driver_version"] = opt(r.driver_version);
  j["gpu_preference"] = opt(r.gpu_preference);
  return j;
}

namespace {

lib::CommandError bad(std::string_view why) {
  return lib::CommandError::json(fmt::format("invalid tier report: {}", why));
}

// Null succeeds and leaves out empty, so a caller that needs a number must test for null first.
// Negative and fractional numbers are refused, and so is a value too large for T: in a 32-bit
// field 4294967295 passes and 4294967296 does not.
template <typename T>
bool read_uint(const Json& v, std::optional<T>& out) {
  if (v.is_null()) return true;
  if (!v.is_number_unsigned() || v.get<std::uint64_t>() > std::numeric_limits<T>::max()) return false;
  out = static_cast<T>(v.get<std::uint64_t>());
  return true;
}

bool read_text(const Json& v, std::optional<std::string>& out) {
  if (v.is_null()) return true;
  if (!v.is_string()) return false;
  out = v.get<std::string>();
  return true;
}

}  // namespace

lib::Result<TierReport> read_tier_report(std::string_view text) {
  // The parser keeps the last of two equal keys; a repeat is caught by counting them first.
  Json j;
  std::vector<std::string> seen;
  bool repeated = false;
  try {
    j = Json::parse(text, [&](int depth, Json::parse_event_t event, Json& parsed) {
      // Depth 1 covers the keys of the outermost object, so keys of nested objects are not
      // counted. The callback returns true to keep what was parsed and only notes the repeat,
      // which is refused once parsing ends.
      if (depth == 1 && event == Json::parse_event_t::key) {
        std::string k = parsed.get<std::string>();
        for (const auto& s : seen) repeated = repeated || s == k;
        seen.push_back(k);
      }
      return true;
    });
  } catch (const std::exception& e) {
    return bad(e.what());
  }
  if (repeated) return bad("a key occurs twice");
  if (!j.is_object()) return bad("not an object");
  TierReport r;
  auto tier = j.find("tier");
  if (tier == j.end() || !tier->is_string()) return bad("no tier");
  r.tier = tier->get<std::string>();
  bool ok = true;
  // The tier key was read above and matches no branch here, so it passes like an unknown key. The
  // loop stops at the first value of the wrong type.
  for (auto it = j.begin(); it != j.end() && ok; ++it) {
    const std::string& k = it.key();
    const Json& v = it.value();
    if (k == "affinity_requested_hex") ok = read_text(v, r.affinity_requested_hex);
    else if (k == "affinity_mask_hex") ok = read_text(v, r.affinity_mask_hex);
    else if (k == "driver_version") ok = read_text(v, r.driver_version);
    else if (k == "gpu_preference") ok = read_text(v, r.gpu_preference);
    else if (k == "physical_cores") ok = read_uint(v, r.physical_cores);
    else if (k == "active_processor_count") ok = read_uint(v, r.active_processor_count);
    else if (k == "graphics_clock_mhz") ok = read_uint(v, r.graphics_clock_mhz);
    else if (k == "memory_lock_mhz") ok = read_uint(v, r.memory_lock_mhz);
    else if (k == "memory_clock_mhz") ok = read_uint(v, r.memory_clock_mhz);
    else if (k == "logical_processors") {
      // Unlike the optional fields, the list may be left out but may not be null. Each element is
      // tested for null first because read_uint would accept it and leave n empty for the
      // dereference.
      if (!v.is_array()) ok = false;
      for (const Json& e : v) {
        std::optional<std::uint32_t> n;
        if (e.is_null() || !read_uint(e, n)) ok = false;
        else r.logical_processors.push_back(*n);
      }
    } else if (k == "graphics_lock_mhz" && !v.is_null()) {
      std::optional<std::uint32_t> lo, hi;
      // Both ends are tested for null before read_uint, which would otherwise leave lo or hi empty
      // when the pair is built.
      ok = v.is_array() && v.size() == 2 && !v[0].is_null() && !v[1].is_null() && read_uint(v[0], lo) &&
           read_uint(v[1], hi);
      if (ok) r.graphics_lock_mhz = std::make_pair(*lo, *hi);
    }
  }
  if (!ok) return bad("a value has the wrong type");
  return r;
}

std::string describe_affinity(const TierReport& r) {
  std::vector<std::string> parts{fmt::format("tier {}", r.tier)};
  // This part depends on the mask that was read back, not on the requested one. Mask 0x5 with
  // processors 0 and 2 on two cores gives "affinity 0x5 (LP 0+2, 2 cores)".
  if (r.affinity_mask_hex) {
    std::string lps;
    for (std::uint32_t lp : r.logical_processors) lps += (lps.empty() ? "" : "+") + std::to_string(lp);
    std::uint64_t cores = r.physical_cores.value_or(0);
    parts.push_back(fmt::format("affinity {} (LP {}, {} core{})", *r.affinity_mask_hex, lps, cores, cores == 1 ? "" : "s"));
  }
  if (r.active_processor_count) parts.push_back(fmt::format("ActiveProcessorCount={}", *r.active_processor_count));
  // A lock whose clock reading is absent still appears, with a question mark in place of the
  // reading.
  auto or_q = [](const std::optional<std::uint32_t>& v) { return v ? std::to_string(*v) : std::string("?"); };
  if (r.graphics_lock_mhz)
    parts.push_back(fmt::format("gclk {}–{} → {} MHz", r.graphics_lock_mhz->first, r.graphics_lock_mhz->second,
                                or_q(r.graphics_clock_mhz)));
  if (r.memory_lock_mhz) parts.push_back(fmt::format("mclk {} → {} MHz", *r.memory_lock_mhz, or_q(r.memory_clock_mhz)));
  if (r.gpu_preference) parts.push_back(fmt::format("GpuPreference={}", *r.gpu_preference));
  if (r.driver_version) parts.push_back(fmt::format("driver {}", *r.driver_version));
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

lib::Status read_graphics_lock(const util::json::Value& v, std::optional<std::pair<std::uint32_t, std::uint32_t>>& out) {
  if (v.is_null()) {
    out.reset();
    return {};
  }
  if (!v.is_array()) return lib::fail(util::json::invalid_type(v, "a tuple of size 2"));
  if (v.size() != 2) return lib::fail(util::json::invalid_length(v.size(), "a tuple of size 2"));
  auto e = v.elements();
  // Both numbers go into a local pair first, so out is not changed when one of them fails to read.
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
