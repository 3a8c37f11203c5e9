#include "fps_doctor/finding.hpp"

#include <algorithm>

namespace fps_doctor {

const char* severity_name(Severity s) {
  switch (s) {
    case Severity::info: return "info";
    case Severity::warn: return "warn";
    case Severity::issue: return "issue";
  }
  return "info";
}

void sort_findings(std::vector<Finding>& findings) {
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) { return a.severity > b.severity; });
}

util::json::Json finding_json(const Finding& f) {
  util::json::Json j = util::json::Json::object();
  j["id"] = f.id;
  j["severity"] = severity_name(f.severity);
  j["title"] = f.title;
  j["body"] = f.body;
  j["fix"] = f.fix ? util::json::Json(*f.fix) : util::json::Json(nullptr);
  return j;
}

util::json::Json report_json(const DoctorReport& r) {
  util::json::Json j = util::json::Json::object();
  j["drop_id"] = r.drop_id ? util::json::Json(*r.drop_id) : util::json::Json(nullptr);
  j["game_running"] = r.game_running;
  util::json::Json list = util::json::Json::array();
  for (const Finding& f : r.findings) list.push_back(finding_json(f));
  j["findings"] = std::move(list);
  return j;
}

namespace {
constexpr const char* kCouldNotFinish = "Couldn't finish the check";
constexpr const char* kRunAgain = "Run it again — this is almost always a one-off.";
}  // namespace

Finding diagnosis_failed_finding() {
  return {"diagnosis-failed", Severity::info, kCouldNotFinish, "Reading the system state ended unexpectedly.",
          kRunAgain};
}

Finding timed_out_finding() {
  return {"timed-out", Severity::info, kCouldNotFinish,
          "One of the system tools the check asks (the graphics driver or the Java runtime) did not answer in "
          "time, so the run was stopped rather than left hanging.",
          kRunAgain};
}

}  // namespace fps_doctor
