#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "lib/ui_tables.hpp"
#include "util/fs.hpp"

// The page's copy is committed; a change to the command table or the settings defaults that is
// not carried over to it fails here.
TEST(UiTables, ThePagesCopyMatchesTheBackEnd) {
  const char* source = std::getenv("OSTREL_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  auto committed = util::read_file(std::filesystem::path(source) / "ui" / "lib" / "backend.generated.js");
  ASSERT_TRUE(committed.ok());
  EXPECT_EQ(*committed, lib::ui_tables_module()) << "run: cmake --build out/test --target ui-tables";
}
