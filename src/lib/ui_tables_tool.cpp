// ostrel-ui-tables FILE: writes the page's copy of the command table and settings defaults.
#include <cstdio>

#include "lib/ui_tables.hpp"
#include "util/fs.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ostrel-ui-tables FILE\n");
    return 2;
  }
  if (!util::write_file_atomic(argv[1], lib::ui_tables_module()).ok()) {
    std::fprintf(stderr, "ostrel-ui-tables: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
