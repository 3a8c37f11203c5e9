/*
 * Turns a named call with JSON arguments into an answer through the call's responder.
 * dispatch_invoke finds the command's row, then runs an inline body on the caller's thread or
 * spawns a coroutine for a task body. Both paths first go through read_args, which checks the
 * arguments against the row and stops at the first refusal, so a body starts only with a full set
 * of typed values. An unknown name returns false without an answer, and invoke_handler answers it
 * instead.
 */
#include <algorithm>

#include <fmt/format.h>

#include "commands/app_state.hpp"
#include "lib/command_table.hpp"
#include "core/user_error.hpp"

namespace lib {

namespace {

std::string refusal(const CommandRow& row, std::string_view key, std::string_view reason) {
  return fmt::format("invalid args `{}` for command `{}`: {}", key, row.name, reason);
}

// Reads one value of type `t`; a reason text on refusal.
std::optional<std::string> read_one(const ArgDef& def, const util::json::Value& v, ArgValue& out) {
  using util::json::Kind;
  auto type_error = [&](const util::json::Value& found, std::string_view expected) {
    return util::json::invalid_type(found, expected).message;
  };
  switch (def.type) {
    case ArgType::string:
      if (!v.is_string()) return type_error(v, "a string");
      out = std::string(v.as_string());
      return std::nullopt;
    // Null gives an empty optional, the same value read_args adds for a missing key.
    case ArgType::opt_string:
      if (v.is_null()) out = std::optional<std::string>();
      else if (v.is_string()) out = std::optional<std::string>(std::string(v.as_string()));
      else return type_error(v, "a string");
      return std::nullopt;
    case ArgType::boolean:
      if (v.kind() != Kind::boolean) return type_error(v, "a boolean");
      out = v.as_bool();
      return std::nullopt;
    case ArgType::u32:
    case ArgType::opt_u32: {
      // Null is accepted only for the optional form; for plain u32 it goes on to the number
      // reader.
      if (def.type == ArgType::opt_u32 && v.is_null()) {
        out = std::optional<std::uint32_t>();
        return std::nullopt;
      }
      std::uint32_t n = 0;
      auto st = util::json::read(v, n);
      if (!st.ok()) return st.error().message;
      if (def.type == ArgType::u32) out = n;
      else out = std::optional<std::uint32_t>(n);
      return std::nullopt;
    }
    case ArgType::strings: {
      std::vector<std::string> list;
      auto st = util::json::read(v, list);
      if (!st.ok()) return st.error().message;
      out = std::move(list);
      return std::nullopt;
    }
    case ArgType::opt_json:
      out = v.to_json();
      return std::nullopt;
    case ArgType::record: {
      // Without a row reader the record carries only the raw JSON; with one, the typed result
      // travels beside it.
      RecordArg record{v, nullptr, nullptr};
      if (def.read) {
        RecordRead read = def.read(v);
        if (read.refusal) return read.refusal;
        record.typed = std::move(read.typed);
        record.type = read.type;
      }
      out = std::move(record);
      return std::nullopt;
    }
    case ArgType::one_of: {
      if (!v.is_string()) return type_error(v, "a string");
      std::string_view given = v.as_string();
      bool known = false;
      for (const char* a : def.allowed) known = known || given == a;
      if (!known) {
        std::vector<std::string_view> allowed(def.allowed.begin(), def.allowed.end());
        return util::json::unknown_variant(given, allowed).message;
      }
      out = std::string(given);
      return std::nullopt;
    }
  }
  return std::nullopt;
}

bool optional_type(ArgType t) {
  return t == ArgType::opt_string || t == ArgType::opt_u32 || t == ArgType::opt_json;
}

// The pointer leads into command_table's own storage, and run_task keeps it after dispatch_invoke
// has returned, so the rows must not move or be rebuilt.
const CommandRow* find_row(std::string_view name) {
  for (const auto& row : command_table())
    if (name == row.name) return &row;
  return nullptr;
}

void answer(const Call& call, Outcome o) {
  if (call.respond) call.respond(std::move(o));
}

// The call is taken by value because the coroutine outlives dispatch_invoke; state and row are
// plain pointers, so both must live until the task ends.
Task<void> run_task(AppState* state, const CommandRow* row, Call call) {
  ReadArgs r = read_args(*row, call);
  if (!r.args) {
    answer(call, reject_with_refusal(r.refusal));
    co_return;
  }
  Outcome outcome;
  // A std::exception from the body becomes an error outcome, so the caller still gets an answer.
  try {
    // A named context, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
    CommandContext ctx{state, std::move(*r.args)};
    CommandResult result = co_await std::get<TaskBody>(row->body).run(std::move(ctx));
    outcome = result.ok() ? resolve_with(*result) : reject_with_error(std::move(result).error());
  } catch (const std::exception& e) {
    outcome = reject_with_error(util::user_error("That didn't go through — try again.", "background job",
                                                 fmt::format("command {} ended abnormally: {}", row->name, e.what())));
  }
  answer(call, std::move(outcome));
}

void run_inline(AppState* state, const CommandRow& row, const Call& call) {
  ReadArgs r = read_args(row, call);
  if (!r.args) return answer(call, reject_with_refusal(r.refusal));
  CommandResult result = std::get<InlineBody>(row.body).run(CommandContext{state, std::move(*r.args)});
  answer(call, result.ok() ? resolve_with(*result) : reject_with_error(std::move(result).error()));
}

}  // namespace

ReadArgs read_args(const CommandRow& row, const Call& call) {
  ReadArgs out;
  // A command without arguments never looks at the payload, so even malformed text is accepted for
  // it.
  if (row.args.empty()) {
    out.args = Args();
    return out;
  }
  // Raw bytes carry no keys, so the refusal names the row's first argument.
  if (call.bytes_payload) {
    const ArgDef& def = row.args.front();
    out.refusal = refusal(row, def.key,
                          fmt::format("command {} expected a value for key {} but the IPC call used a bytes payload",
                                      row.name, def.key));
    return out;
  }
  // Held by shared_ptr and handed to Args below, since a RecordArg keeps a Value from this
  // document beyond this function.
  auto doc = std::make_shared<util::json::Document>();
  bool is_object = false;
  // Text that is not JSON is refused, not read as "no arguments"; an empty text is no arguments.
  std::string_view text = call.args_json.empty() ? std::string_view("{}") : std::string_view(call.args_json);
  auto parsed = util::json::Document::parse(text);
  if (!parsed.ok()) {
    out.refusal = refusal(row, row.args.front().key, parsed.error().message);
    return out;
  }
  *doc = std::move(*parsed);
  // A root that is not an object, such as [1], counts as having no keys: required arguments are
  // refused as missing and optional ones become empty.
  is_object = doc->root().is_object();
  if (is_object) {
    // A repeated key is refused, as the record readers refuse it everywhere else.
    std::vector<std::string_view> seen;
    for (const auto& [k, v] : doc->root().members()) {
      if (std::find(seen.begin(), seen.end(), k) != seen.end()) {
        out.refusal = refusal(row, k, util::json::duplicate_field(k).message);
        return out;
      }
      seen.push_back(k);
    }
  }
  Args args(doc);
  // Walks the row, not the call, so refusals come in table order and keys the row does not name
  // are ignored.
  for (const ArgDef& def : row.args) {
    std::optional<util::json::Value> v;
    if (is_object) v = doc->root().find(def.key);
    if (!v) {
      if (optional_type(def.type)) {
        if (def.type == ArgType::opt_string) args.add(def.key, std::optional<std::string>());
        else if (def.type == ArgType::opt_u32) args.add(def.key, std::optional<std::uint32_t>());
        else args.add(def.key, util::json::Json(nullptr));
        continue;
      }
      // For stop_game with an empty object the reason is "command stop_game missing required key
      // dropId", which refusal() prefixes with the key and the command.
      out.refusal = refusal(row, def.key, fmt::format("command {} missing required key {}", row.name, def.key));
      return out;
    }
    ArgValue value;
    if (auto reason = read_one(def, *v, value)) {
      out.refusal = refusal(row, def.key, *reason);
      return out;
    }
    args.add(def.key, std::move(value));
  }
  out.args = std::move(args);
  return out;
}

bool dispatch_invoke(AppState& state, Call call) {
  const CommandRow* row = find_row(call.name);
  if (!row) return false;
  // An inline body has answered by the time this returns; a task body answers later from the
  // runtime.
  if (std::holds_alternative<InlineBody>(row->body)) {
    run_inline(&state, *row, call);
    return true;
  }
  state.runtime().spawn(run_task(&state, row, std::move(call)), "command");
  return true;
}

void invoke_handler(AppState& state, Call call) {
  // Copied first because the call is moved away below, and answering an unknown name needs both.
  Responder respond = call.respond;
  std::string name = call.name;
  if (!dispatch_invoke(state, std::move(call)) && respond)
    respond(reject_with_refusal(fmt::format("Command {} not found", name)));
}

}  // namespace lib
