// The machine's identity: the facts that library and argument rules, the Java runtime index
// and the launch depend on. Windows values are those the publisher's documents use for 64-bit
// Windows; Linux values are those the same services use for 64-bit Linux.
#pragma once
#include <string_view>

namespace platform {

struct Identity {
  std::string_view os_name;           // what an "os" rule's "name" is compared with
  std::string_view os_arch;           // what an "os" rule's "arch" is compared with
  std::string_view runtime_platform;  // the Java runtime index's platform key
  std::string_view java_program;      // the runtime's program, relative to its folder, '/'-separated
  char classpath_separator;           // between class path entries
  bool executable_bits;               // downloaded runtime programs need their executable bits set
};

// 64-bit Windows: "windows", "x64", "windows-x64", bin/javaw.exe, ';'.
const Identity& windows_x64();
// 64-bit Linux: "linux", "x64", "linux", bin/java, ':', executable bits.
const Identity& linux_x64();
// The identity of the machine this program was built for.
const Identity& this_machine();

}  // namespace platform
