#include <gtest/gtest.h>

#include "util/fs.hpp"

namespace fs = std::filesystem;

TEST(AtomicWrite, ReplacesWholeAndLeavesNoTemp) {
  fs::path dir = fs::temp_directory_path() / ("ostrel-fs-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::path file = dir / "sub" / "a.json";
  ASSERT_TRUE(util::write_file_atomic(file, "first").ok());
  ASSERT_TRUE(util::write_file_atomic(file, "second").ok());
  EXPECT_EQ(*util::read_file(file), "second");
  int entries = 0;
  for (auto& e : fs::directory_iterator(file.parent_path())) { (void)e; ++entries; }
  EXPECT_EQ(entries, 1);
  auto missing = util::read_file(dir / "nope");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind, lib::ErrorKind::io);
  fs::remove_all(dir);
}
