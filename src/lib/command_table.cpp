// The command table of the web UI: every module's rows, gathered once. Each module declares its
// commands and their rows in its own header.
#include "lib/command_table.hpp"

#include "auth/commands.hpp"
#include "bench/commands.hpp"
#include "capes/commands.hpp"
#include "fps_doctor/doctor.hpp"
#include "import/commands.hpp"
#include "launch/play.hpp"
#include "lib/core_commands.hpp"
#include "mod_commands/commands.hpp"
#include "modrinth/mod_commands.hpp"
#include "piston/commands.hpp"
#include "screenshots/commands.hpp"
#include "settings/commands.hpp"
#include "skin/commands.hpp"
#include "update/commands.hpp"

namespace lib {

// Built at the first call and then shared: C++ runs the initialiser of a local static once, even
// if several threads arrive together. The reference stays valid for the rest of the run, and the
// table is const, so callers can read it without a lock.
const std::vector<CommandRow>& command_table() {
  static const std::vector<CommandRow> table = [] {
    std::vector<CommandRow> all;
    // Each list is taken by value because the elements of a braced list are const; the rows can
    // then be moved out of the copy. Rows keep the order written here, and none is merged or
    // dropped.
    for (std::vector<CommandRow> rows : {core_command_rows(), auth::command_rows(), settings::command_rows(),
                                         piston::command_rows(), mod_commands::command_rows(), modrinth::command_rows(),
                                         screenshots::command_rows(),
                                         import::command_rows(), update::command_rows(),
                                         skin::command_rows(), capes::command_rows(),
                                         launch::command_rows(),
                                         fps_doctor::command_rows(), bench::command_rows(),
                                         unavailable_command_rows()})
      for (CommandRow& row : rows) all.push_back(std::move(row));
    return all;
  }();
  return table;
}

}  // namespace lib
