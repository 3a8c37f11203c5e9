#include "settings/memory.hpp"

#include <sys/sysinfo.h>

namespace settings {

namespace {

std::uint64_t measure() {
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) return 0;
  return bytes_to_mib(static_cast<std::uint64_t>(info.totalram) * info.mem_unit);
}

}  // namespace

std::uint64_t total_memory_mib() {
  static const std::uint64_t mib = measure();  // once, concurrent first callers wait
  return mib;
}

}  // namespace settings
