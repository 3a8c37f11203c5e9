// The one test a name from outside the launcher passes before it becomes a file or folder name.
#pragma once
#include <string_view>

namespace paths {

// True when `name` (UTF-8) may be used as one file or folder name: 1 to 255 bytes, not "." or
// "..", no '/', ':', '\\', NUL or control character (U+0001-U+001F, U+007F-U+009F), not ending in
// a space or '.', and not a reserved device name (CON, PRN, AUX, NUL, COM0-9, LPT0-9, whatever the
// letter case or extension). Text that is not valid UTF-8 is refused. Touches no file.
bool is_safe_name(std::string_view name);

}  // namespace paths
