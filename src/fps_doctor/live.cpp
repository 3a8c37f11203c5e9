/*
 * Runs nvidia-smi and jcmd against a running game and turns their text output into findings.
 * run_live_probes drives it: for one tool after the other it awaits probe, hands the text to a
 * parser and the parsed figures to a function that picks severity and wording. The parsers work on
 * views into the tool's output, so that string has to stay alive until they return, and a sample
 * with a missing figure is dropped as a whole. The cancel token in ProbeSetup is shared by the
 * tools of a run and is checked before each start.
 */
#include "fps_doctor/live.hpp"

#include <charconv>
#include <functional>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "bench_tier/smi.hpp"
#include "http/test_config.hpp"
#include "paths/data_folders.hpp"
#include "util/text.hpp"
#include "core/runtime.hpp"

namespace fps_doctor {

namespace {

// The lines are views into text, which must outlive them. A final line feed adds no empty line,
// while empty lines in between are kept: "a\r\n\nb\n" gives "a", "" and "b".
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (nl != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return lines;
}

// Keeps empty pieces so that field positions stay fixed: "a,,b" gives "a", "" and "b". There is
// one more piece than there are separators, so even empty input yields one empty piece and index 0
// exists.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  while (true) {
    std::size_t p = s.find(sep);
    out.push_back(util::trim_unicode_space(s.substr(0, p)));
    if (p == std::string_view::npos) break;
    s.remove_prefix(p + 1);
  }
  return out;
}

std::string_view strip_prefix_repeated(std::string_view s, std::string_view prefix) {
  while (s.starts_with(prefix)) s.remove_prefix(prefix.size());
  return s;
}

bool is_ascii_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Takes the unit off the back and then requires the whole rest to be a number: "120.50 W" becomes
// 120.5, while "[N/A]" ends in a bracket, so nothing is stripped and from_chars refuses it.
std::optional<float> parse_power(std::string_view field) {
  while (!field.empty() && (is_ascii_letter(field.back()) || is_ascii_space(field.back()))) field.remove_suffix(1);
  field = util::trim_unicode_space(field);
  if (field.empty()) return std::nullopt;
  float v = 0;
  auto [p, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
  if (ec != std::errc() || p != field.data() + field.size()) return std::nullopt;
  return v;
}

std::optional<std::uint64_t> parse_hex(std::string_view field) {
  // from_chars in base 16 accepts neither a "0x" prefix nor a plus sign, so both go first:
  // "0x0000000000000024" is read as 0x24.
  field = strip_prefix_repeated(field, "0x");
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  if (field.empty()) return std::nullopt;
  std::uint64_t v = 0;
  auto [p, ec] = std::from_chars(field.data(), field.data() + field.size(), v, 16);
  if (ec != std::errc() || p != field.data() + field.size()) return std::nullopt;
  return v;
}

}  // namespace

// Reads the digits at the very start and ignores what follows, so "45 %" gives 45. Leading space
// is not skipped; parse_gpu_sample passes fields that split has already trimmed. Its header check
// relies on text without a leading digit giving nothing.
std::optional<std::uint32_t> parse_leading_u32(std::string_view text) {
  std::uint64_t n = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    n = n * 10 + static_cast<unsigned>(text[i] - '0');
    // Tested after each digit, so n is at most 4294967295 before the next multiplication and the
    // 64-bit value cannot wrap, however long the digit run is.
    if (n > 0xFFFFFFFFull) return std::nullopt;
  }
  if (i == 0) return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

// Converts a size with a unit letter to MiB: "2G" gives 2048 and "262144K" gives 256. Division
// rounds down, so "1536K" gives 1. Text after the unit letter is ignored, but a number without a
// unit is refused because its scale is unknown.
std::optional<std::uint64_t> parse_mib(std::string_view text) {
  text = util::trim_unicode_space(text);
  std::size_t i = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  if (i == 0) return std::nullopt;
  std::uint64_t n = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + i, n);
  if (ec != std::errc()) return std::nullopt;
  if (i == text.size()) return std::nullopt;
  switch (text[i]) {
    case 'B': case 'b': return n / 1048576;
    case 'K': case 'k': return n / 1024;
    case 'M': case 'm': return n;
    case 'G': case 'g':
      if (n > std::numeric_limits<std::uint64_t>::max() / 1024) return std::nullopt;
      return n * 1024;
    default: return std::nullopt;
  }
}

std::optional<GpuSample> parse_gpu_sample(std::string_view text) {
  for (std::string_view line : lines_of(text)) {
    std::vector<std::string_view> f = split(line, ',');
    if (f.size() < 4 || !parse_leading_u32(f[0])) continue;
    auto util_ = parse_leading_u32(f[0]);
    auto temp = parse_leading_u32(f[1]);
    auto power = parse_power(f[2]);
    auto throttle = parse_hex(f[3]);
    // From here on this is the data line: one unreadable field ends the search with nothing
    // instead of moving on to the line of a second card.
    if (!util_ || !temp || !power || !throttle) return std::nullopt;
    return GpuSample{*throttle, *util_, *temp, *power};
  }
  return std::nullopt;
}

std::optional<HeapInfo> parse_heap_info(std::string_view text) {
  for (std::string_view raw : lines_of(text)) {
    std::string_view line = util::trim_unicode_space(raw);
    bool zgc = line.starts_with("ZHeap");
    bool g1 = line.starts_with("garbage-first heap");
    if (!zgc && !g1) continue;
    std::optional<std::uint64_t> used, committed, max;
    std::string_view rest = zgc ? strip_prefix_repeated(line, "ZHeap") : strip_prefix_repeated(line, "garbage-first heap");
    for (std::string_view piece : split(rest, ',')) {
      // A G1 address range contains a comma, so split breaks it apart: "used 51200K [0x1, 0x2)"
      // arrives as "used 51200K [0x1" and "0x2)". The cut at the bracket leaves the figure, and
      // the second piece matches no key.
      if (g1) piece = util::trim_unicode_space(piece.substr(0, piece.find('[')));
      auto after = [&](std::string_view key) { return piece.substr(key.size()); };
      if (zgc) {
        if (piece.starts_with("max capacity ")) max = parse_mib(after("max capacity "));
        else if (piece.starts_with("capacity ")) committed = parse_mib(after("capacity "));
        else if (piece.starts_with("used ")) used = parse_mib(after("used "));
      } else {
        if (piece.starts_with("total reserved ")) max = parse_mib(after("total reserved "));
        else if (piece.starts_with("committed ")) committed = parse_mib(after("committed "));
        else if (piece.starts_with("used ")) used = parse_mib(after("used "));
      }
    }
    // The first heap line decides. If one of its figures is absent or unreadable the answer is
    // nothing, not a zero that heap_finding would take for a measurement.
    if (used && committed && max) return HeapInfo{*used, *committed, *max};
    return std::nullopt;
  }
  return std::nullopt;
}

// Compares whole tokens, so "-XX:-UseG1GC" does not count as G1. The last match wins, and empty or
// unrelated flags keep the neutral wording, which still fits into the sentences of heap_finding.
std::string collector_name(std::string_view flags) {
  std::string name = "the garbage collector";
  std::size_t i = 0;
  while (i < flags.size()) {
    while (i < flags.size() && is_ascii_space(flags[i])) ++i;
    std::size_t start = i;
    while (i < flags.size() && !is_ascii_space(flags[i])) ++i;
    std::string_view token = flags.substr(start, i - start);
    if (token == "-XX:+UseG1GC") name = "G1";
    else if (token == "-XX:+UseZGC") name = "ZGC";
  }
  return name;
}

Finding live_gpu_findings(const GpuSample& s) {
  std::string sample = fmt::format("GPU right now: {} % load, {} °C, {} W", s.utilization_gpu, s.temperature_gpu,
                                   static_cast<long long>(std::nearbyint(static_cast<double>(s.power_draw))));
  // Bits 0x1, 0x2 and 0x100 do not count as being held back. A mask of 0x5 leaves 0x4 and reports
  // "power limit"; a mask of 0x1 leaves 0 and goes on to the load check below.
  std::uint64_t throttling = s.throttle_reasons & ~std::uint64_t{0x1 | 0x2 | 0x100};
  if (throttling != 0) {
    static constexpr std::pair<std::uint64_t, const char*> kNames[] = {
        {0x4, "power limit"},   {0x8, "hardware slowdown"},          {0x10, "sync boost"},
        {0x20, "thermal limit"}, {0x40, "hardware thermal slowdown"}, {0x80, "power brake"}};
    std::string reasons;
    for (auto [bit, name] : kNames)
      if (throttling & bit) reasons += (reasons.empty() ? "" : ", ") + std::string(name);
    // Reached when none of the remaining bits has a table entry, such as 0x200 alone. With 0x204
    // the text names just the power limit.
    if (reasons.empty()) reasons = fmt::format("an unnamed reason (0x{:x})", throttling);
    return {"gpu-throttling", Severity::issue, "The graphics card is being held back",
            fmt::format("{}. The driver reports an active limit: {}. A throttled card cannot hold a steady frame time "
                        "no matter which settings the game uses.",
                        sample, reasons),
            "Check airflow and the power limit first (a dusty cooler or an aggressive power cap explains most of "
            "these). If it is thermal, lowering the frame cap reduces the load the card has to sustain."};
  }
  if (s.utilization_gpu >= 25)
    return {"gpu-live", Severity::info, "Graphics card is doing the work",
            fmt::format("{}, no throttling reported. Load in this range means the card — not a driver limit or the "
                        "other GPU — is producing your frames.",
                        sample),
            std::nullopt};
  return {"gpu-idle-while-playing", Severity::warn, "The NVIDIA card is barely working while the game runs",
          fmt::format("{}. With the game running, that is low. Either the frame rate is limited by something other "
                      "than the GPU (CPU, a frame cap, Vsync), or the game is rendering on a different graphics chip "
                      "entirely.",
                      sample),
          "If the frame rate is bad at the same time, check the graphics preference for Ostrel's Java in Windows "
          "Settings → System → Display → Graphics and set it to High performance."};
}

Finding heap_finding(const HeapInfo& h, std::string_view collector) {
  std::uint32_t share = 0;
  if (h.max_mib != 0) {
    // The rounded share is what the threshold sees: 3462 of 4096 MiB is about 84.52 %, becomes 85
    // and warns, while 3461 MiB becomes 84 and does not.
    double v = std::round(static_cast<double>(h.used_mib) / static_cast<double>(h.max_mib) * 100.0);
    // Converting a double beyond the target's range is undefined behaviour, so a huge ratio is
    // clamped before the cast.
    share = v >= 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(v);
  }
  if (share >= 85)
    return {"heap-pressure", Severity::warn, "The game is running close to its memory ceiling",
            fmt::format("{} MiB of the {} MiB heap are in use ({} %), managed by {}. That close to the ceiling the "
                        "collector has to run more often, and every cycle competes with the render thread for CPU "
                        "time.",
                        h.used_mib, h.max_mib, share, collector),
            "Raise Memory one step in Ostrel's Settings → Performance and restart the game. Do not go beyond half of "
            "your system RAM — a bigger heap makes each collection longer, not shorter."};
  return {"heap", Severity::info, "Memory is healthy in this session",
          fmt::format("{} MiB of the {} MiB heap are in use ({} %), {} MiB currently committed, managed by {}. There "
                      "is no memory pressure behind the frame times right now.",
                      h.used_mib, h.max_mib, share, h.committed_mib, collector),
          std::nullopt};
}

std::optional<std::chrono::milliseconds> test_limit() {
  const auto& raw = http::test_config().raw;
  if (auto it = raw.find("fps_doctor_limit_ms"); it != raw.end() && it->is_number_unsigned())
    return std::chrono::milliseconds(it->get<std::uint32_t>());
  return std::nullopt;
}

ProbeSetup default_probe_setup() {
  ProbeSetup s;
  if (auto limit = test_limit()) s.tool_limit = *limit;
  s.nvidia_smi = bench_tier::find_nvidia_smi();
  s.java_dir = paths::java_dir();
  // A fresh token for each setup. probe reads it before a start and also passes it to run_tool, so
  // a caller that keeps a copy of the pointer can call off the tools still to come.
  s.cancel = std::make_shared<bench_tier::ToolCancel>();
  return s;
}

std::filesystem::path jcmd_path(const std::filesystem::path& java_dir, std::string_view component) {
  return java_dir / std::string(component) / "bin" / "jcmd";
}

namespace {

// The tool's output when it started, ended in time with status 0; else nothing. The job is a
// named local: g++ 12 mishandles lambdas with captures inside a co_await expression.
lib::Task<std::optional<std::string>> probe(std::vector<std::string> argv, std::chrono::milliseconds limit,
                                            std::shared_ptr<bench_tier::ToolCancel> cancel) {
  if (cancel && cancel->cancelled.load()) co_return std::nullopt;
  // Captures copies, so the job owns its arguments on the worker thread and does not reach into
  // this coroutine's frame.
  std::function<bench_tier::ToolOutcome()> job = [argv, limit, cancel] {
    return bench_tier::run_tool(argv, limit, false, cancel);
  };
  lib::Result<bench_tier::ToolOutcome> r = co_await lib::run_blocking(std::move(job));
  // The order matters: r.ok() guards the reads through r, and exit_code is tested for presence
  // before its value is read.
  if (!r.ok() || !r->started || r->timed_out || !r->exit_code || *r->exit_code != 0) co_return std::nullopt;
  co_return util::lossy_utf8(r->out);
}

}  // namespace

// findings is used by reference after each suspension, so the vector must outlive the task and
// must not be changed elsewhere meanwhile. The other arguments are taken by value and live in the
// coroutine's frame.
lib::Task<void> run_live_probes(std::vector<Finding>& findings, std::optional<instance::InstanceMeta> meta,
                                std::uint32_t pid, ProbeSetup setup) {
  // The argument lists are named locals: g++ 12 miscompiles braced lists inside a co_await.
  if (setup.nvidia_smi) {
    std::vector<std::string> argv;
    argv.push_back(*setup.nvidia_smi);
    // parse_gpu_sample reads the columns by position, so this list and its field indices have to
    // change together.
    argv.push_back("--query-gpu=utilization.gpu,temperature.gpu,power.draw,clocks_throttle_reasons.active");
    argv.push_back("--format=csv");
    std::optional<std::string> text = co_await probe(std::move(argv), setup.tool_limit, setup.cancel);
    if (text)
      if (auto sample = parse_gpu_sample(*text)) findings.push_back(live_gpu_findings(*sample));
  }
  if (!meta) co_return;
  const std::string jcmd = jcmd_path(setup.java_dir, meta->java_component).string();
  const std::string pid_text = std::to_string(pid);
  std::vector<std::string> heap_args;
  heap_args.push_back(jcmd);
  heap_args.push_back(pid_text);
  heap_args.push_back("GC.heap_info");
  std::optional<std::string> heap_text = co_await probe(std::move(heap_args), setup.tool_limit, setup.cancel);
  if (!heap_text) co_return;
  std::optional<HeapInfo> heap = parse_heap_info(*heap_text);
  // Stopping here saves a second jcmd start for a collector name that no finding would use.
  if (!heap) co_return;
  std::vector<std::string> flag_args;
  flag_args.push_back(jcmd);
  flag_args.push_back(pid_text);
  flag_args.push_back("VM.flags");
  std::optional<std::string> flags = co_await probe(std::move(flag_args), setup.tool_limit, setup.cancel);
  // A failed VM.flags call does not cost the heap finding: the empty string makes collector_name
  // return its neutral wording.
  findings.push_back(heap_finding(*heap, collector_name(flags ? *flags : std::string())));
}

}  // namespace fps_doctor
