// The update manifest: {"version", "notes", "pub_date", and "url" with "signature" at the top or
// per platform under "platforms"}.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace update {

struct Manifest {
  std::string version;
  std::optional<std::string> notes;
  std::string url;
  std::string signature;
};

// The manifest's entry for `platform` (a top-level "url" and "signature" when it has no
// "platforms" entry of that name); a description of the fault otherwise.
lib::Result<Manifest> parse_manifest(std::string_view text, std::string_view platform);

}  // namespace update
