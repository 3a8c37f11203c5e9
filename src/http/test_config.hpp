// Settings for running the launcher against local stand-ins of the outside services.
//
// When the environment variable OSTREL_TEST_CONFIG names a JSON file, it is read once:
//   "connect_to": ["HOST:PORT:ADDRESS:PORT", ...]  where connections for a host really go
//   "ca_file":    "/path/ca.pem"                    the CA certificates to trust instead
//   "opener":     "/path/program"                   the program that opens URLs
//   "time_scale": 0.01                              long timers are multiplied by this
// Unknown keys are ignored. Without the variable nothing changes. Only the HTTP client, the URL
// opener and the long timers look at these; every host and host check stays as it is.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "util/json.hpp"

namespace http {

struct TestConfig {
  bool active = false;                  // the variable named a readable file
  std::vector<std::string> connect_to;  // libcurl CONNECT_TO entries
  std::optional<std::string> ca_file;
  std::optional<std::string> opener;
  double time_scale = 1.0;
  util::json::Json raw = util::json::Json::object();  // the whole file, for later keys
};

// Read on first use and kept for the process.
const TestConfig& test_config();
// Parses the file's text (exposed for tests of the reader).
TestConfig parse_test_config(std::string_view text);

// A long timer's duration under the time scale (unchanged without a test configuration).
template <typename Rep, typename Period>
std::chrono::steady_clock::duration scaled(std::chrono::duration<Rep, Period> d) {
  double s = test_config().time_scale;
  auto base = std::chrono::duration_cast<std::chrono::steady_clock::duration>(d);
  if (s == 1.0) return base;
  return std::chrono::steady_clock::duration(static_cast<std::chrono::steady_clock::rep>(
      static_cast<double>(base.count()) * s));
}

}  // namespace http
