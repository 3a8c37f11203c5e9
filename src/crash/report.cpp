/*
 * Builds a crash report as JSON, saves it under a name not yet taken and, if the settings allow,
 * sends it to the service. write_crash_report drives the rest: it reads the consent, redacts the
 * lines, builds the report, saves its text on the blocking pool and then spawns the upload. Saved
 * and sent report come from the same object, so both carry the redacted log.
 */
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fmt/format.h>
#include <fstream>

#include "commands/app_state.hpp"
#include "crash/crash.hpp"
#include "http/client.hpp"
#include "paths/paths.hpp"
#include "settings/file.hpp"
#include "util/fs.hpp"

namespace crash {

namespace fs = std::filesystem;

// The first PRETTY_NAME line with a value wins; 12 is the length of the prefix. A file that cannot
// be opened yields no lines and so leads to the fallback.
std::string os_name() {
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with("PRETTY_NAME=")) continue;
    std::string v = line.substr(12);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
    if (!v.empty()) return v;
  }
  return "linux";
}

util::json::Json build_report(std::uint64_t at_ms, std::string_view drop_id, const std::optional<std::int32_t>& code,
                              std::string log_tail) {
  util::json::Json r;
  r["app"] = "brunde-launcher";
  r["at_ms"] = at_ms;
  r["drop_id"] = std::string(drop_id);
  r["exit_code"] = code ? util::json::Json(*code) : util::json::Json(nullptr);
  r["log_tail"] = std::move(log_tail);
  r["os"] = os_name();
  r["version"] = "0.2.0";
  return r;
}

namespace {

bool is_report_name(const std::string& name) { return name.starts_with("crash-") && name.ends_with(".json"); }

void prune(const fs::path& folder) {
  std::error_code ec;
  std::vector<fs::path> found;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind_ec;
    // Only files count: a folder with a report's name is neither counted nor deleted.
    if (!it->is_regular_file(kind_ec) || it->is_symlink(kind_ec)) continue;
    if (!is_report_name(it->path().filename().string())) continue;
    util::make_private_file(it->path());  // reports kept from before they were private
    found.push_back(it->path());
  }
  if (found.size() <= kKeptReports) return;
  // Names sort by time as long as at_ms has the same number of digits, so the oldest come first.
  // With 32 reports the loop removes indexes 0 and 1.
  std::sort(found.begin(), found.end());
  for (std::size_t i = 0; i + kKeptReports < found.size(); ++i) fs::remove(found[i], ec);
}

}  // namespace

std::optional<fs::path> store_report(const fs::path& folder, std::uint64_t at_ms, std::string_view drop_id,
                                     std::string_view text) {
  std::optional<fs::path> written;
  // Reports hold the player's log lines: the folder and each report are the player's alone.
  util::make_private_dir(folder);
  std::error_code ec;
  if (fs::is_directory(folder, ec)) {
    // Written whole beside the folder's reports, then linked under a name nobody has: a second
    // crash in the same millisecond gets the next number instead of replacing the first.
    fs::path temp = util::unique_temp_path(folder / "crash.json");
    if (util::write_file_atomic(temp, text, 0600).ok()) {
      for (int n = 1; n < 1000 && !written; ++n) {
        std::string name = n == 1 ? fmt::format("crash-{}-{}.json", at_ms, drop_id)
                                  : fmt::format("crash-{}-{}-{}.json", at_ms, drop_id, n);
        fs::path target = folder / name;
        // link fails with EEXIST when the name is taken, where a rename would replace that file.
        // Any other error ends the attempts. The report outlives the removal of temp, as both
        // names refer to the same file.
        if (::link(temp.c_str(), target.c_str()) == 0) written = target;
        else if (errno != EEXIST) break;
      }
      fs::remove(temp, ec);
    }
  }
  prune(folder);
  return written;
}

// Takes client and report by value, because the detached task can outlive the coroutine that
// spawned it.
lib::Task<void> upload_crash_report(std::shared_ptr<http::Client> client, util::json::Json report) {
  util::json::Json body;
  body["report"] = std::move(report);
  http::Request q = http::request(std::move(client), "POST", http::service_base_url() + "/v1/crash");
  http::json_body(q, body);
  q.timeout(std::chrono::seconds(8));
  auto answer = co_await http::send(std::move(q));
  (void)answer;
}

lib::Task<std::optional<std::string>> write_crash_report(lib::AppState& state, std::string drop_id,
                                                         std::optional<std::int32_t> code,
                                                         std::vector<std::string> lines,
                                                         std::vector<std::string> secrets) {
  auto consent_job = [] { return settings::load().crash_reporting; };
  auto consent = co_await lib::run_blocking(std::move(consent_job));
  // Settings that fail to load count as no consent.
  const bool upload = consent.ok() && *consent;
  auto now = std::chrono::system_clock::now().time_since_epoch();
  std::int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  // A clock set before 1970 gives 0; the cast alone would wrap to a huge number.
  const std::uint64_t at_ms = ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
  util::json::Json report =
      build_report(at_ms, drop_id, code, redact_log(lines, user_name_from_environment(), secrets));
  const std::string text = report.dump(2);
  auto save_job = [folder = paths::data_dir() / "crashes", at_ms, drop_id, text] {
    return store_report(folder, at_ms, drop_id, text);
  };
  auto saved = co_await lib::run_blocking(std::move(save_job));
  // Reached once the save job has ended, whether or not it wrote a file. The text was dumped
  // earlier, so report can be moved away here.
  if (upload) {
    auto client = state.http_client ? state.http_client : http::build_client();
    state.runtime().spawn(upload_crash_report(std::move(client), std::move(report)), "crash upload");
  }
  // The outer result fails when the job threw; the inner one is empty when no file was written.
  if (!saved.ok() || !*saved) co_return std::nullopt;
  co_return (*saved)->string();
}

}  // namespace crash
