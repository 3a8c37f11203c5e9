// The command layer's shared types: a call from the page, its arguments and its reply.
#pragma once
#include <cassert>
#include <functional>
#include <typeinfo>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/result.hpp"
#include "core/task.hpp"
#include "util/json.hpp"

namespace lib {

struct AppState;

// What a command answers when it succeeds: a JSON value, or raw bytes with a content type.
struct Reply {
  bool is_bytes = false;
  util::json::Json value;  // when !is_bytes
  std::string bytes;       // when is_bytes
  std::string content_type = "application/octet-stream";

  Reply() : value(nullptr) {}
  Reply(util::json::Json v) : value(std::move(v)) {}
  static Reply raw(std::string data, std::string type = "application/octet-stream") {
    Reply r;
    r.is_bytes = true;
    r.bytes = std::move(data);
    r.content_type = std::move(type);
    return r;
  }
};

// How the page's promise is settled. Exactly one Outcome per call.
struct Outcome {
  bool resolved = false;
  bool is_bytes = false;     // resolved with raw bytes
  std::string body;          // JSON text, or the raw bytes
  std::string content_type;  // "application/json" or the bytes' type
};
using Responder = std::function<void(Outcome)>;

// A call as the shell hands it over.
struct Call {
  std::string name;
  std::string args_json = "{}";   // the arguments as JSON text
  bool bytes_payload = false;     // the shell carried raw bytes instead of JSON arguments
  Responder respond;
};

Outcome resolve_with(const Reply& reply);
Outcome reject_with_error(CommandError error);
Outcome reject_with_refusal(std::string_view text);  // the shell's plain-string rejection

// A record argument: the JSON it came as (a view into the call's document) and, when the row's
// reader makes one, the typed record that reader produced.
struct RecordArg {
  util::json::Value json;
  std::shared_ptr<const void> typed;
  const std::type_info* type = nullptr;
};

// One argument value, read and type-checked by the dispatcher before the body runs.
using ArgValue = std::variant<std::monostate, std::string, std::optional<std::string>, bool, std::uint32_t,
                              std::optional<std::uint32_t>, std::vector<std::string>, util::json::Json, RecordArg>;

// The keyed arguments of one call, in reading order. Record arguments stay as a view into the
// call's parsed document (kept alive here) for the owning subsystem's reader.
class Args {
 public:
  Args() = default;
  Args(std::shared_ptr<util::json::Document> doc) : doc_(std::move(doc)) {}
  void add(std::string key, ArgValue v) { items_.emplace_back(std::move(key), std::move(v)); }

  const std::string& str(std::string_view key) const { return std::get<std::string>(get(key)); }
  const std::optional<std::string>& opt_str(std::string_view key) const {
    return std::get<std::optional<std::string>>(get(key));
  }
  bool boolean(std::string_view key) const { return std::get<bool>(get(key)); }
  std::uint32_t u32(std::string_view key) const { return std::get<std::uint32_t>(get(key)); }
  std::optional<std::uint32_t> opt_u32(std::string_view key) const {
    return std::get<std::optional<std::uint32_t>>(get(key));
  }
  const std::vector<std::string>& strings(std::string_view key) const {
    return std::get<std::vector<std::string>>(get(key));
  }
  const util::json::Json& json(std::string_view key) const { return std::get<util::json::Json>(get(key)); }
  const util::json::Value& record(std::string_view key) const { return std::get<RecordArg>(get(key)).json; }
  // The record as its reader made it; T must be the reader's type.
  template <typename T>
  const T& typed(std::string_view key) const {
    const RecordArg& r = std::get<RecordArg>(get(key));
    assert(r.type && *r.type == typeid(T) && "record argument of another type");
    return *static_cast<const T*>(r.typed.get());
  }

 private:
  const ArgValue& get(std::string_view key) const;
  std::shared_ptr<util::json::Document> doc_;
  std::vector<std::pair<std::string, ArgValue>> items_;
};

// What a command body receives: AppState (when its row asks for it) and its arguments.
struct CommandContext {
  AppState* state = nullptr;
  Args args;
};

using CommandResult = Result<Reply>;
using CommandBody = Task<CommandResult> (*)(CommandContext);

}  // namespace lib
