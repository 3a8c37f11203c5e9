// The default window icon: 32 × 32 RGBA, rows from the top, made at compile time.
#pragma once
#include <array>
#include <cstdint>

namespace shell {

inline constexpr int icon_size = 32;
using IconPixels = std::array<std::uint8_t, icon_size * icon_size * 4>;

// A near-black disc (10, 10, 10) filling the square with an anti-aliased edge over transparent
// corners, and a light ring (245, 245, 246) in its centre.
const IconPixels& default_icon();

}  // namespace shell
