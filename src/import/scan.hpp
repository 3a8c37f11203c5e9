// The import scan: what the vanilla folder holds, which other clients are installed and which
// of their HUD layouts can be imported. Reads only.
#pragma once
#include <optional>

#include "import/settings_import.hpp"

namespace import {

std::optional<ImportScan> scan_body();

}  // namespace import
