// The renderer choice Play and the benchmark write into options.txt before a start.
#include <gtest/gtest.h>

#include "launch/prep.hpp"
#include "scratch.hpp"
#include "util/fs.hpp"

TEST(RendererPreference, AnOptionsFileThatCannotBeReadIsNotReplaced) {
  Scratch s("bench-renderer");
  ASSERT_TRUE(launch::read_renderer_preference(s.dir, "26.2", true).ok());
  EXPECT_EQ(*util::read_file(s.dir / "options.txt"), "preferredGraphicsBackend:\"vulkan\"\r\n");
  // A folder where the file should be stands for any file that is there but cannot be read.
  std::filesystem::remove(s.dir / "options.txt");
  std::filesystem::create_directories(s.dir / "options.txt" / "x");
  EXPECT_TRUE(launch::read_renderer_preference(s.dir, "26.2", true).ok());
  EXPECT_TRUE(std::filesystem::exists(s.dir / "options.txt" / "x"));
}
