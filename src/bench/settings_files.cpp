#include "bench/settings_files.hpp"

#include <system_error>

#include <fmt/format.h>

#include "fps_doctor/readers.hpp"
#include "paths/safe_name.hpp"
#include "util/json.hpp"
#include "util/text.hpp"

namespace bench {

namespace fs = std::filesystem;

namespace {

// Settings files of a few kilobytes; anything this large is not one.
constexpr std::uint64_t settings_cap_bytes = 16ull << 20;

std::string line_ending(std::string_view text) {
  return text.empty() || text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    auto nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r' && nl != std::string_view::npos) line.remove_suffix(1);
    out.push_back(line);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
  }
  return out;
}

std::string join(const std::vector<std::string_view>& lines, const std::string& tail, const std::string& eol) {
  std::string out;
  for (auto l : lines) out.append(l).append(eol);
  out.append(tail).append(eol);
  return out;
}

std::string escape_property(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(value[i]);
    switch (c) {
      case '\\': case '!': case '#': case ':': case '=': out += '\\'; out += static_cast<char>(c); continue;
      case '\t': out += "\\t"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\f': out += "\\f"; continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7f) out += fmt::format("\\u{:04X}", static_cast<unsigned>(c));
    else if (c == ' ' && i == 0) out += "\\ ";
    else out += static_cast<char>(c);
  }
  return out;
}

}  // namespace

std::string read_text_or_empty(const fs::path& file) {
  auto text = util::read_regular_file(file, settings_cap_bytes);
  if (!text || !util::valid_utf8(*text)) return {};
  return *text;
}

std::string set_options_line(std::string_view text, std::string_view key, std::string_view value) {
  std::string eol = line_ending(text);
  std::string prefix = fmt::format("{}:", key);
  std::vector<std::string_view> kept;
  for (auto line : split_lines(text))
    if (!util::trim_unicode_space(line).starts_with(prefix)) kept.push_back(line);
  return join(kept, fmt::format("{}:{}", key, value), eol);
}

std::string set_properties_line(std::string_view text, std::string_view key, std::string_view value) {
  std::string eol = line_ending(text);
  std::vector<std::string_view> kept;
  for (auto line : split_lines(text)) {
    auto t = util::trim_unicode_space(line);
    bool setting = !t.empty() && t.front() != '#' && t.front() != '!' && t.find('=') != std::string_view::npos;
    if (setting && util::trim_unicode_space(t.substr(0, t.find('='))) == key) continue;
    kept.push_back(line);
  }
  return join(kept, fmt::format("{}={}", key, escape_property(value)), eol);
}

std::string set_perf_option(std::string_view text, std::string_view name, bool value) {
  return set_perf_text_option(text, name, value ? "true" : "false");
}

std::string set_perf_text_option(std::string_view text, std::string_view name, std::string_view value) {
  // A plain (key-sorted) document: the file is written with its members in byte order.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) root = nlohmann::json{{"schema", 1}};
  auto member = [](nlohmann::json& parent, const char* k) -> nlohmann::json& {
    nlohmann::json& m = parent[k];
    if (!m.is_object()) m = nlohmann::json::object();
    return m;
  };
  member(member(member(root, "modules"), "perf"), "options")[std::string(name)] = std::string(value);
  try {
    return root.dump(2);
  } catch (const std::exception&) {
    return std::string(text);
  }
}

std::optional<fs::path> newest_account_dir(const fs::path& account_game_dir) {
  std::error_code ec;
  fs::directory_iterator it(account_game_dir.parent_path(), ec), end;
  if (ec) return std::nullopt;
  std::optional<fs::path> best;
  fs::file_time_type best_time{};
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code e;
    auto t = fs::last_write_time(it->path() / "options.txt", e);
    if (e) continue;
    if (!best || t > best_time) {
      best = it->path();
      best_time = t;
    }
  }
  return best;
}

std::optional<std::string> preset_shader_pack(const fs::path& game_dir, const BenchConfig& config) {
  std::optional<std::string> pack = config.shader_pack;
  if (!pack) pack = fps_doctor::read_iris_properties(read_text_or_empty(game_dir / "config" / "iris.properties")).shader_pack;
  if (!pack || !paths::is_safe_name(*pack)) return std::nullopt;
  return pack;
}

lib::Result<PresetLines> shader_preset_lines(std::string_view preset, std::string_view pack) {
  if (preset != "fast")
    return lib::fail(lib::CommandError::state(fmt::format("'{}' is not a shader preset \u2014 pick one of {}", preset, "fast")));
  std::string normal;
  for (char c : util::ascii_lower(pack))
    if (c != ' ' && c != '-') normal += c;
  if (!normal.starts_with("complementaryreimagined"))
    return lib::fail(lib::CommandError::state(fmt::format(
        "The Ostrel Fast preset is tuned for Complementary Reimagined and '{}' is a different pack. Its option names "
        "would be a guess, so the run stops here instead of measuring a pack that ignored every line it was given.",
        pack)));
  return PresetLines{{"SHADOW_QUALITY", "1"}, {"shadowDistance", "128.0"}, {"LIGHTSHAFT_QUALI_DEFINE", "1"},
                     {"BLOCK_REFLECT_QUALITY", "1"}};
}

void shader_settings_files(const fs::path& game_dir, std::vector<std::string>& names) {
  std::error_code ec;
  fs::directory_iterator it(game_dir / "shaderpacks", ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string name = util::lossy_utf8(it->path().filename().string());
    if (name.size() >= 4 && name.ends_with(".txt")) names.push_back(name);
  }
  auto pack = fps_doctor::read_iris_properties(read_text_or_empty(game_dir / "config" / "iris.properties")).shader_pack;
  if (pack && paths::is_safe_name(*pack)) names.push_back(*pack + ".txt");
}

}  // namespace bench
