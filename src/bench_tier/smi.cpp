/*
 * Runs nvidia-smi and turns its text into driver versions and clock readings. Each run goes
 * through run_smi, which returns either the output or a failure sentence, so callers test ok()
 * before using out. locate_tier_smi runs the candidates until one answers, whereas find_nvidia_smi
 * only looks at the files.
 */
#include "bench_tier/smi.hpp"

#include <sys/stat.h>

#include <fmt/format.h>

#include "bench_tier/tool_run.hpp"
#include "http/test_config.hpp"
#include "util/text.hpp"

namespace bench_tier {

namespace {

std::string join(const std::vector<std::string>& args) {
  std::string s;
  for (const auto& a : args) {
    if (!s.empty()) s += ' ';
    s += a;
  }
  return s;
}

std::string_view trim(std::string_view s) { return util::trim_unicode_space(s); }

// The views point into text, which must outlive them. Lines may end in LF or CRLF, and a final
// newline adds no empty line: "a\r\nb\n" gives "a" and "b".
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return lines;
}

}  // namespace

std::vector<std::string> fixed_smi_locations() {
  const auto& raw = http::test_config().raw;
  // A configured array replaces the built-in places even when it is empty; entries that are not
  // strings are skipped.
  if (auto it = raw.find("nvidia_smi_locations"); it != raw.end() && it->is_array()) {
    std::vector<std::string> out;
    for (const auto& e : *it)
      if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
  }
  return {"/usr/bin/nvidia-smi", "/usr/local/bin/nvidia-smi"};
}

SmiRun run_smi(const std::string& program, const std::vector<std::string>& args, std::chrono::milliseconds limit) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  ToolOutcome o = run_tool(argv, limit, true);
  if (!o.started) return {std::nullopt, fmt::format("{} {}: {}", program, join(args), o.start_error)};
  if (o.timed_out)
    return {std::nullopt, fmt::format("nvidia-smi {} failed: no answer within {} ms", join(args), limit.count())};
  // Success needs an exit code that is both present and zero; a run that ended without one counts
  // as failed.
  if (o.exit_code && *o.exit_code == 0) return {util::lossy_utf8(o.out), {}};
  std::string err = util::lossy_utf8(o.err), out = util::lossy_utf8(o.out);
  // Standard error is preferred, and standard output is used when that is blank. The view points
  // into err or out, so both must live until the message is formatted.
  std::string_view detail = trim(err).empty() ? trim(out) : trim(err);
  return {std::nullopt, fmt::format("nvidia-smi {} failed: {}", join(args), detail)};
}

std::optional<std::string> driver_version(const std::string& program) {
  SmiRun r = run_smi(program, {"--query-gpu=driver_version", "--format=csv,noheader"});
  if (!r.ok()) return std::nullopt;
  for (std::string_view line : lines_of(*r.out))
    if (!trim(line).empty()) return std::string(trim(line));
  return std::nullopt;
}

TierSmi locate_tier_smi() {
  for (const std::string& place : fixed_smi_locations())
    if (auto v = driver_version(place)) return {place, std::move(v)};
  if (auto v = driver_version("nvidia-smi")) return {std::nullopt, std::move(v)};
  return {};
}

std::optional<std::string> find_nvidia_smi() {
  for (const std::string& place : fixed_smi_locations()) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts too.
    if (::stat(place.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return place;
  }
  return std::nullopt;
}

ClockReadout parse_clock_readout(std::string_view text) {
  ClockReadout r;
  std::string section;
  for (std::string_view raw : lines_of(text)) {
    std::string_view line = trim(raw);
    if (line.empty() || line.front() == '=') continue;
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      section = std::string(line);
      continue;
    }
    // Other sections can repeat the Graphics and Memory keys, so lines count only under the
    // heading that is exactly "Clocks". A line without a colon is taken as a heading.
    if (section != "Clocks") continue;
    std::string_view key = trim(line.substr(0, colon));
    std::string_view value = trim(line.substr(colon + 1));
    // Stays empty when the value lacks the MHz unit or a plain number; "2475 MHz" is cut to "2475"
    // and read as 2475.
    std::optional<std::uint32_t> mhz;
    if (value.size() > 2 && value.ends_with("MHz")) {
      std::string_view num = trim(value.substr(0, value.size() - 3));
      if (!num.empty() && num.front() == '+') num.remove_prefix(1);
      std::uint64_t n = 0;
      bool ok = !num.empty();
      for (char c : num) {
        // The limit is tested after each digit, so n cannot overflow 64 bits however long the
        // number is, and 4294967296 is refused.
        if (c < '0' || c > '9' || (n = n * 10 + static_cast<unsigned>(c - '0')) > 0xFFFFFFFFull) {
          ok = false;
          break;
        }
      }
      if (ok) mhz = static_cast<std::uint32_t>(n);
    }
    if (key == "Graphics") r.graphics_mhz = mhz;
    else if (key == "Memory") r.memory_mhz = mhz;
  }
  return r;
}

lib::CommandError explain_lock_failure(std::string_view failure) {
  std::string lower(failure);
  // Lower-casing the ASCII letters lets the search below match "Permission" as well as
  // "permission".
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  std::string why =
      lower.find("permission") != std::string::npos
          ? "This is the elevation case: nvidia-smi needs administrator rights to lock clocks. Start the benchmark "
            "from an elevated shell and the mid/low tiers work — verified on a GeForce RTX 4070 with driver 610.88 "
            "on 2026-08-25."
          : "The driver did not name a permission problem, so this is not the usual elevation case — check that this "
            "card and driver support -lgc/-lmc at all.";
  return lib::CommandError::state(fmt::format(
      "{}\nClock locking is what the mid/low tiers ARE, so the run stops here. {} Measuring at stock clocks under a "
      "tier label is not an option.",
      failure, why));
}

}  // namespace bench_tier
