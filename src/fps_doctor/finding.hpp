// The doctor's verdict record and its reply.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "util/json.hpp"

namespace fps_doctor {

// Lowest first; the reply lists issue, then warn, then info.
enum class Severity : std::uint8_t { info, warn, issue };

struct Finding {
  std::string id;
  Severity severity = Severity::info;
  std::string title;
  std::string body;
  std::optional<std::string> fix;
};

struct DoctorReport {
  std::optional<std::string> drop_id;
  bool game_running = false;
  std::vector<Finding> findings;
};

const char* severity_name(Severity s);

// Stable: findings of equal severity keep the order they were produced in.
void sort_findings(std::vector<Finding>& findings);

// {"id","severity","title","body","fix"} with an absent fix as null.
util::json::Json finding_json(const Finding& f);
// {"drop_id","game_running","findings"} with an absent drop id as null.
util::json::Json report_json(const DoctorReport& r);

// The two verdicts of a run that could not finish.
Finding diagnosis_failed_finding();
Finding timed_out_finding();

}  // namespace fps_doctor
