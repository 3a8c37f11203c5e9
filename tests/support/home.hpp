// Every test program that links ostrel_test_support runs in a home of its own: HOME, and
// XDG_DATA_HOME as HOME/data, point into a fresh folder under the temporary folder. They are set
// while the program starts, before any test can fix the data folder (it is fixed for the process
// at its first use), and the folder is removed when the tests end.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace support {

const std::filesystem::path& home();
// Removes the data folder and all it holds.
void clear_data();
// The whole file; empty when it cannot be read.
std::string read(const std::filesystem::path& file);
// Writes the bytes, making the parent folders first.
void write(const std::filesystem::path& file, std::string_view bytes);

}  // namespace support
