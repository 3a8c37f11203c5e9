// Launcher versions (MAJOR.MINOR.PATCH with an optional pre-release after "-" and build data
// after "+"), compared by precedence; and the platform key of this machine in update manifests.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace update {

struct Version {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::vector<std::string> pre;  // empty: a release
};

std::optional<Version> parse_version(std::string_view text);
// Negative, zero or positive as a is older than, as old as or newer than b.
int compare_versions(const Version& a, const Version& b);

// "linux-x86_64", "linux-aarch64", … for the machine the launcher runs on.
std::string platform_key();
std::string platform_key_for(std::string_view machine);

}  // namespace update
