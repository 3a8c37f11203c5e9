// The page's copy of the command table and the settings defaults, as a JavaScript module made
// from the back end's own tables (ui/lib/backend.generated.js). The file is committed so that the
// page builds before the back end; a test fails when it no longer matches.
#pragma once
#include <string>

namespace lib {

// The module's whole text: COMMANDS (each command name with its argument keys, in table order)
// and SETTINGS_DEFAULTS (the settings record as a fresh data folder answers it).
std::string ui_tables_module();

}  // namespace lib
