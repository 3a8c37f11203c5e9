// Commands whose subsystem is not part of this build yet. Each answers a state error; the list
// shrinks as subsystems land (a subsystem defines cmd::<name> in its own module instead).
#include "commands/command_bodies.hpp"
#include "commands/records.hpp"
#include "commands/unavailable.hpp"

namespace cmd {

lib::Task<lib::CommandResult> play(lib::CommandContext) { co_return lib::unavailable("play"); }
lib::Task<lib::CommandResult> scan_import(lib::CommandContext) { co_return lib::unavailable("scan_import"); }
lib::Task<lib::CommandResult> import_settings(lib::CommandContext) { co_return lib::unavailable("import_settings"); }
lib::Task<lib::CommandResult> import_client_layout(lib::CommandContext) { co_return lib::unavailable("import_client_layout"); }
lib::Task<lib::CommandResult> fps_doctor_run(lib::CommandContext) { co_return lib::unavailable("fps_doctor_run"); }
lib::Task<lib::CommandResult> bench_ab_options(lib::CommandContext) { co_return lib::unavailable("bench_ab_options"); }
lib::Task<lib::CommandResult> bench_ab_run(lib::CommandContext) { co_return lib::unavailable("bench_ab_run"); }
lib::Task<lib::CommandResult> bench_ab_history(lib::CommandContext) { co_return lib::unavailable("bench_ab_history"); }
lib::Task<lib::CommandResult> check_update(lib::CommandContext) { co_return lib::unavailable("check_update"); }
lib::Task<lib::CommandResult> install_update(lib::CommandContext) { co_return lib::unavailable("install_update"); }

}  // namespace cmd

namespace lib {

// The rows of this module's commands in the command table.
std::vector<CommandRow> unavailable_command_rows() {
  return {
      {.name = "play", .args = {{.key = "dropId", .type = ArgType::string}}, .body = TaskBody{&cmd::play}},
      {.name = "scan_import", .body = TaskBody{&cmd::scan_import}},
      {.name = "import_settings", .args = {{.key = "dropId", .type = ArgType::opt_string}, {.key = "options", .type = ArgType::boolean}, {.key = "servers", .type = ArgType::boolean}, {.key = "packs", .type = ArgType::boolean}, {.key = "worlds", .type = ArgType::boolean}}, .body = TaskBody{&cmd::import_settings}},
      {.name = "import_client_layout", .args = {{.key = "client", .type = ArgType::one_of, .allowed = {"lunar", "labymod"}}, {.key = "dropId", .type = ArgType::opt_string}, {.key = "overwrite", .type = ArgType::boolean}}, .body = TaskBody{&cmd::import_client_layout}},
      {.name = "fps_doctor_run", .args = {{.key = "dropId", .type = ArgType::opt_string}}, .body = TaskBody{&cmd::fps_doctor_run}},
      {.name = "bench_ab_options", .args = {{.key = "dropId", .type = ArgType::opt_string}}, .body = TaskBody{&cmd::bench_ab_options}},
      {.name = "bench_ab_run", .args = {{.key = "dropId", .type = ArgType::opt_string}, {.key = "configA", .type = ArgType::record, .read = &read_record_bench_config}, {.key = "configB", .type = ArgType::record, .read = &read_record_bench_config}, {.key = "measureSecs", .type = ArgType::opt_u32}}, .body = TaskBody{&cmd::bench_ab_run}},
      {.name = "bench_ab_history", .body = TaskBody{&cmd::bench_ab_history}},
      {.name = "check_update", .body = TaskBody{&cmd::check_update}},
      {.name = "install_update", .body = TaskBody{&cmd::install_update}},
  };
}

}  // namespace lib
