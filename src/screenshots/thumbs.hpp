// Cached previews: a JPEG at most 480 pixels on its longer side, as a data URL, kept in
// <data>/cache/screenshot-thumbs under the SHA-1 of "{canonical path}|{modified}|{size}".
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "screenshots/folders.hpp"

namespace screenshots {

std::filesystem::path thumbnail_dir();

// The preview of a checked screenshot: from the cache, or decoded, resized, encoded and cached.
lib::Result<std::string> make_thumbnail(const CheckedShot& shot);

// The path check, then make_thumbnail.
lib::Result<std::string> thumbnail_job(std::string_view path);

}  // namespace screenshots
