// Every test of this program runs against its own home (and so its own data folder), set before
// the data folder is first used.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace testenv {

const std::filesystem::path& home();

inline void write(const std::filesystem::path& p, std::string_view bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

inline std::string read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace testenv
