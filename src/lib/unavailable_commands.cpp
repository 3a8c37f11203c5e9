// Commands whose subsystem is not part of this build yet. Each answers a state error; the list
// shrinks as subsystems land (a subsystem defines cmd::<name> in its own module instead).
#include "commands/command_bodies.hpp"
#include "commands/records.hpp"
#include "commands/unavailable.hpp"

namespace cmd {

lib::Task<lib::CommandResult> bench_ab_options(lib::CommandContext) { co_return lib::unavailable("bench_ab_options"); }
lib::Task<lib::CommandResult> bench_ab_run(lib::CommandContext) { co_return lib::unavailable("bench_ab_run"); }
lib::Task<lib::CommandResult> bench_ab_history(lib::CommandContext) { co_return lib::unavailable("bench_ab_history"); }

}  // namespace cmd

namespace lib {

// The rows of this module's commands in the command table.
std::vector<CommandRow> unavailable_command_rows() {
  return {
      {.name = "bench_ab_options", .args = {{.key = "dropId", .type = ArgType::opt_string}}, .body = TaskBody{&cmd::bench_ab_options}},
      {.name = "bench_ab_run", .args = {{.key = "dropId", .type = ArgType::opt_string}, {.key = "configA", .type = ArgType::record, .read = &read_record_bench_config}, {.key = "configB", .type = ArgType::record, .read = &read_record_bench_config}, {.key = "measureSecs", .type = ArgType::opt_u32}}, .body = TaskBody{&cmd::bench_ab_run}},
      {.name = "bench_ab_history", .body = TaskBody{&cmd::bench_ab_history}},
  };
}

}  // namespace lib
