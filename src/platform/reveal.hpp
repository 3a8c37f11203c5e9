// Showing a file selected in the desktop's file manager: the FileManager1 ShowItems call on the
// session bus, else the opener on the file's folder. Programs are started with argument lists only.
#pragma once
#include <filesystem>

#include "core/result.hpp"
#include "platform/opener.hpp"

namespace util {

// Fails with a display text ("path doesn't exist", the opener's error); callers wrap it in their
// own sentence.
lib::Status reveal_in_explorer(const platform::Opener& opener, const std::filesystem::path& path);

// A file: URL of an absolute path, every byte but unreserved ones and '/' percent-encoded.
std::string file_url(const std::filesystem::path& path);

}  // namespace util
