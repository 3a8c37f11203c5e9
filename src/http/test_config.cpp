/*
 * Reads the optional test settings once per process. A missing variable, an unreadable file or bad
 * JSON all lead to the defaults, the last two with a log entry.
 */
#include "http/test_config.hpp"

#include <cstdlib>

#include "util/fs.hpp"
#include "core/user_error.hpp"

namespace http {

TestConfig parse_test_config(std::string_view text) {
  TestConfig c;
  util::json::Json j = util::json::Json::parse(text);  // throws on bad text
  if (!j.is_object()) throw std::runtime_error("not a JSON object");
  c.active = true;
  // Entries of the wrong type are skipped, here and below, rather than failing the whole file.
  if (auto it = j.find("connect_to"); it != j.end() && it->is_array())
    for (const auto& e : *it)
      if (e.is_string()) c.connect_to.push_back(e.get<std::string>());
  if (auto it = j.find("ca_file"); it != j.end() && it->is_string()) c.ca_file = it->get<std::string>();
  if (auto it = j.find("opener"); it != j.end() && it->is_string()) c.opener = it->get<std::string>();
  if (auto it = j.find("time_scale"); it != j.end() && it->is_number()) {
    double s = it->get<double>();
    // Zero is accepted and makes scaled timers immediate; a negative factor keeps the default of
    // 1.0.
    if (s >= 0) c.time_scale = s;
  }
  // Has to come last: the iterators and values above refer into `j`.
  c.raw = std::move(j);
  return c;
}

const TestConfig& test_config() {
  // Initialising a function-local static is thread-safe, so concurrent first callers read the file
  // once.
  static const TestConfig config = [] {
    const char* path = std::getenv("OSTREL_TEST_CONFIG");
    if (!path || !*path) return TestConfig{};
    auto text = util::read_file(path);
    if (!text.ok()) {
      util::log_error("test config", text.error().message);
      return TestConfig{};
    }
    try {
      return parse_test_config(*text);
    } catch (const std::exception& e) {
      util::log_error("test config", e.what());
      return TestConfig{};
    }
  }();
  return config;
}

}  // namespace http
