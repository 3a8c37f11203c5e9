// Reading a screenshot's bytes and saving an edited copy beside it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "screenshots/listing.hpp"

namespace screenshots {

// The largest screenshot read whole and the largest edit saved: 64 MiB.
inline constexpr std::size_t kMaxFileBytes = 67'108'864;

// The file's bytes after the path check; larger than kMaxFileBytes: "That image is too large to open.".
lib::Result<std::string> read_screenshot(std::string_view path);

// Writes the decoded PNG as "{stem}-edit.png" or the first free "{stem}-edit-{n}.png" (n = 2…999)
// beside the source, never replacing anything, and returns the copy's entry. Base64 text longer
// than a 64 MiB file can take is refused before it is decoded.
lib::Result<ScreenshotEntry> save_edit(std::string_view path, std::string_view png_base64);

// The stem of a file name: before the last dot, unless that dot is the first character.
std::string file_stem(std::string_view name);

}  // namespace screenshots
