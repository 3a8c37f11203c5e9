/*
 * Checks how the graphics choice is read from the game's options.txt and how memory sizes become
 * whole mebibytes. parse_backend_preference gets bare text; read_backend_preference takes a game
 * folder and yields unset for a missing file or bytes that are not UTF-8.
 */
#include <gtest/gtest.h>

#include "support/home.hpp"
#include "instance/options.hpp"
#include "settings/memory.hpp"

using instance::RendererPreference;

TEST(BackendPreference, ParsesTheLastCountingLine) {
  struct Case {
    const char* text;
    RendererPreference expected;
  };
  // Whitespace is trimmed around the line and the value, including the ideographic space and the
  // no-break space, but not inside the quotes, and key and value are case-sensitive. The last line
  // with the key decides even when its value is unknown: vulkan followed by metal gives unset, not
  // vulkan.
  const Case cases[] = {
      {"preferredGraphicsBackend:\"vulkan\"", RendererPreference::vulkan},
      {"  preferredGraphicsBackend:\"vulkan\"  \r\nfov:0", RendererPreference::vulkan},
      {"preferredGraphicsBackend: \"vulkan\"\r", RendererPreference::vulkan},
      {"\xE3\x80\x80preferredGraphicsBackend:vulkan\xC2\xA0", RendererPreference::vulkan},
      {"preferredGraphicsBackend:vulkan", RendererPreference::vulkan},
      {"preferredGraphicsBackend:\"opengl\"", RendererPreference::opengl},
      {"preferredGraphicsBackend:default", RendererPreference::default_},
      {"preferredGraphicsBackend:VULKAN", RendererPreference::unset},
      {"preferredGraphicsBackend:\" vulkan\"", RendererPreference::unset},
      {"preferredGraphicsBackend:vulkan\npreferredGraphicsBackend:opengl", RendererPreference::opengl},
      {"preferredGraphicsBackend:vulkan\npreferredGraphicsBackend:metal", RendererPreference::unset},
      {"preferredGraphicsBackend:vulkan\nfov:0.5", RendererPreference::vulkan},
      {"PreferredGraphicsBackend:vulkan", RendererPreference::unset},
      {"preferredGraphicsBackend vulkan", RendererPreference::unset},
      {"preferredGraphicsBackend:", RendererPreference::unset},
      {"", RendererPreference::unset},
  };
  for (const Case& c : cases) EXPECT_EQ(instance::parse_backend_preference(c.text), c.expected) << c.text;
}

TEST(BackendPreference, ReadsTheGameFolderFile) {
  auto dir = support::home() / "options-game";
  EXPECT_EQ(instance::read_backend_preference(dir), RendererPreference::unset);  // no file
  support::write(dir / "options.txt", "version:4000\npreferredGraphicsBackend:\"vulkan\"\n");
  EXPECT_EQ(instance::read_backend_preference(dir), RendererPreference::vulkan);
  // The bad byte stands on a later line, so the whole file is refused and not just that line.
  support::write(dir / "options.txt", "preferredGraphicsBackend:\"vulkan\"\n\xff\n");
  EXPECT_EQ(instance::read_backend_preference(dir), RendererPreference::unset);  // not UTF-8
}

TEST(SystemMemory, WholeMiBRoundedDown) {
  EXPECT_EQ(settings::bytes_to_mib(16ull << 30), 16384u);
  // One byte short of 16 GiB loses a whole mebibyte, since the division drops the rest.
  EXPECT_EQ(settings::bytes_to_mib((16ull << 30) - 1), 16383u);
  EXPECT_EQ(settings::bytes_to_mib(0), 0u);
  EXPECT_GT(settings::total_memory_mib(), 0u);
  EXPECT_EQ(settings::total_memory_mib(), settings::total_memory_mib());
}
