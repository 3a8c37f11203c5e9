/*
 * Reads the summary a game session left in its folder, removes the file and turns its fields into
 * analytics events. A numeric frame rate yields a performance event, whose tier comes from the
 * file or else is worked out from the adapter name; the HUD event follows in either case, then one
 * event per used feature. All go through track, which applies the consent mode once more.
 */
#include "analytics/session_summary.hpp"

#include <cctype>
#include <cmath>
#include <limits>

#include "util/fs.hpp"
#include "util/text.hpp"

namespace analytics {

// Looks only at the first place the needle occurs, and is case-sensitive, so gpu_tier lowercases
// first. After "rtx", " 4070 ti" gives 4070, while " a2000" gives nothing because no digit comes
// next.
std::optional<std::uint32_t> number_after(std::string_view text, std::string_view needle) {
  std::size_t at = text.find(needle);
  if (at == std::string_view::npos) return std::nullopt;
  std::size_t i = at + needle.size();
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  std::uint64_t v = 0;
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    v = v * 10 + static_cast<std::uint64_t>(text[i++] - '0');
    // Checked after each digit, so v never grows large enough to overflow 64 bits.
    if (v > 4'294'967'295ULL) return std::nullopt;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return static_cast<std::uint32_t>(v);
}

std::string gpu_tier(std::string_view adapter) {
  std::string s(adapter);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (auto n = number_after(s, "rtx")) {
    // The last three digits give the class within a series: 3080 leaves 80, "ultra"; 4070 leaves
    // 70, "ultra" from 4000 up; 3050 leaves 50, "mid"; 3060 falls through to "high".
    std::uint32_t m = *n % 1000;
    if (m >= 80 && m <= 99) return "ultra";
    if (*n >= 4000 && *n <= 9999) return m >= 70 && m <= 79 ? "ultra" : "high";
    if (*n >= 2000 && *n <= 3999 && m >= 50 && m <= 59) return "mid";
    return "high";
  }
  if (auto n = number_after(s, "gtx")) return *n >= 900 ? "mid" : "low";
  if (auto n = number_after(s, "rx")) {
    // Three-digit models such as 580 stop here; above that, 6800 leaves 800, "ultra", and 7600
    // leaves 600, "high".
    if (*n < 1000) return "mid";
    std::uint32_t m = *n % 1000;
    return m >= 800 ? "ultra" : m >= 600 ? "high" : "mid";
  }
  // Must come before the "intel" check, since "intel arc a770" holds both words.
  for (std::string_view k : {"arc a7", "arc b5", "arc b7"})
    if (s.find(k) != std::string::npos) return "high";
  for (std::string_view k : {"intel", "radeon graphics", "radeon(tm) graphics", "vega"})
    if (s.find(k) != std::string::npos) return "low";
  return "unknown";
}

namespace {

util::json::Json finite_or_null(const nlohmann::json& v) {
  if (!v.is_number()) return nullptr;
  double d = v.get<double>();
  return std::isfinite(d) ? util::json::Json(d) : util::json::Json(nullptr);
}

// An unsigned value above the signed maximum would change its value in get<std::int64_t>, so it is
// refused; so is 3.0, which is not stored as an integer.
bool fits_i64(const nlohmann::json& v) {
  return v.is_number_integer() &&
         (v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) : true);
}

}  // namespace

void track_session_summary(Analytics& a, const std::filesystem::path& game_dir) {
  const auto file = game_dir / kSessionFile;
  auto text = util::read_file(file);
  if (!text.ok() || !util::valid_utf8(*text)) return;
  std::error_code ec;
  // Removed before the consent check, so a summary written while analytics is off does not wait
  // for a later yes.
  std::filesystem::remove(file, ec);
  if (!is_enabled(a)) return;
  nlohmann::json v = nlohmann::json::parse(*text, nullptr, false);
  if (v.is_discarded()) return;
  const bool obj = v.is_object();
  if (obj && v.contains("fps") && v["fps"].is_number()) {
    util::json::Json props;
    props["dur"] = v.contains("dur") && fits_i64(v["dur"]) ? util::json::Json(v["dur"].get<std::int64_t>()) : nullptr;
    props["fps"] = finite_or_null(v["fps"]);
    std::optional<std::string> name;
    if (v.contains("gpu") && v["gpu"].is_string() && !v["gpu"].get<std::string>().empty()) {
      std::string g = v["gpu"].get<std::string>();
      // Keeps what precedes the first slash: "RTX 3080/PCIe/SSE2" becomes "RTX 3080". Without a
      // slash, find gives npos and the whole text stays.
      g = g.substr(0, g.find('/'));
      g = std::string(util::trim_unicode_space(g));
      std::string clean;
      for (char c : g)
        if (c >= 0x20 && c <= 0x7E && clean.size() < 64) clean += c;
      name = clean;
    }
    props["gpu"] = name ? util::json::Json(*name) : nullptr;
    props["p1"] = v.contains("p1") ? finite_or_null(v["p1"]) : nullptr;
    util::json::Json tier = nullptr;
    if (v.contains("tier") && v["tier"].is_string()) {
      std::string t = v["tier"].get<std::string>();
      for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (t == "low" || t == "mid" || t == "high" || t == "ultra") tier = t;
    }
    if (tier.is_null() && name) tier = gpu_tier(*name);
    props["tier"] = tier;
    track(a, "perf.summary", props);
  }
  util::json::Json hud;
  auto count = [&](const char* key) -> std::int64_t {
    return obj && v.contains(key) && fits_i64(v[key]) ? v[key].get<std::int64_t>() : 0;
  };
  hud["emotes"] = count("emotes");
  hud["shots"] = count("shots");
  util::json::Json widgets = util::json::Json::array();
  if (obj && v.contains("widgets") && v["widgets"].is_array())
    for (std::size_t i = 0; i < v["widgets"].size() && i < 32; ++i) widgets.push_back(util::json::Json::parse(v["widgets"][i].dump()));
  hud["widgets"] = widgets;
  track(a, "hud.summary", hud);
  if (obj && v.contains("features") && v["features"].is_object()) {
    std::size_t seen = 0;
    // The cap of 32 counts the features looked at, including those skipped for a count below 1.
    for (auto it = v["features"].begin(); it != v["features"].end() && seen < 32; ++it, ++seen)
      if (fits_i64(it.value()) && it.value().get<std::int64_t>() >= 1) track(a, "feature.use", util::json::Json{{"id", it.key()}});
  }
}

}  // namespace analytics
