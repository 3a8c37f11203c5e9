/*
 * Keeps one constant record per supported platform and chooses between them at compile time:
 * Windows when _WIN32 is defined, Linux otherwise.
 */
#include "platform/identity.hpp"

namespace platform {

const Identity& windows_x64() {
  static const Identity id{"windows", "x64", "windows-x64", "bin/javaw.exe", ';', false};
  return id;
}

const Identity& linux_x64() {
  static const Identity id{"linux", "x64", "linux", "bin/java", ':', true};
  return id;
}

const Identity& this_machine() {
#if defined(_WIN32)
  return windows_x64();
#else
  return linux_x64();
#endif
}

}  // namespace platform
