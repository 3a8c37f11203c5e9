// One row of the command table: its name, its arguments in reading order and its body. Each
// subsystem lists the rows of its own commands; lib::command_table() gathers them.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

#include "commands/command.hpp"

namespace lib {

// one_of: a string that must be one of the row's allowed values.
enum class ArgType { string, opt_string, boolean, u32, opt_u32, strings, opt_json, record, one_of };

// What a record reader made of the value: the refusal's reason, or the typed record (nothing
// typed for a reader that only checks).
struct RecordRead {
  std::optional<std::string> refusal;
  std::shared_ptr<const void> typed;
  const std::type_info* type = nullptr;
};
using RecordReader = RecordRead (*)(const util::json::Value&);

// The reading of a record of type T, parsed once: the body takes it with args.typed<T>(key).
template <typename T>
RecordRead typed_record(Result<T> read) {
  if (!read.ok()) return {std::move(read).error().message, nullptr, nullptr};
  return {std::nullopt, std::make_shared<const T>(std::move(read).value()), &typeid(T)};
}

struct ArgDef {
  const char* key;
  ArgType type;
  RecordReader read = nullptr;            // record: the owning subsystem's reader
  std::vector<const char*> allowed = {};  // one_of: the accepted strings, in the order messages list them
};

// A body that runs as a task on the runtime; the page's promise settles when it ends.
struct TaskBody {
  CommandBody run;
};
// A body answered at once on the caller's thread, for quick commands that must not wait behind
// queued tasks.
struct InlineBody {
  CommandResult (*run)(CommandContext);
};

struct CommandRow {
  const char* name;
  std::vector<ArgDef> args = {};
  std::variant<TaskBody, InlineBody> body;
};

}  // namespace lib
