// The command table of the web UI: every module's rows, gathered once.
#include "lib/command_table.hpp"

#include "bench/commands.hpp"
#include "commands/command_bodies.hpp"
#include "fps_doctor/doctor.hpp"
#include "launch/play.hpp"

namespace lib {

const std::vector<CommandRow>& command_table() {
  static const std::vector<CommandRow> table = [] {
    std::vector<CommandRow> all;
    for (std::vector<CommandRow> rows : {core_command_rows(), auth::command_rows(), settings::command_rows(),
                                         piston::command_rows(), mod_deps::command_rows(), modrinth::command_rows(),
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
