// Strict JSON records. Text is parsed once (nlohmann-json's SAX interface) into a flat event
// tape; record readers (util/record.hpp) walk it with typed reads: strict by type, integer
// ranges checked, nesting limited.
// Writers: compact for replies, pretty (two-space indent, keys in insertion order) for files.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/result.hpp"

namespace util::json {

using Json = nlohmann::ordered_json;

enum class Kind : std::uint8_t { null, boolean, negative, unsigned_int, floating, string, array, object, key };

struct ParseOptions {
  unsigned max_depth = 128;
  bool allow_comments = false;
};

class Document;

// One event of the parsed tape, 16 bytes. A scalar's subtree is itself; a container keeps the
// index one past its subtree. Strings, keys and floating-point numbers live in the string store
// (a floating-point number as its 8-byte value followed by its literal).
struct DocumentNode {
  Kind kind;
  bool flag;
  std::uint32_t count;  // string length (literal length for floating point), or element/member count
  union {
    std::int64_t i;        // Kind::negative
    std::uint64_t u;       // Kind::unsigned_int
    std::uint64_t offset;  // strings, keys, floating point: into the string store
    std::uint64_t end;     // arrays, objects: index one past the subtree
  };
};

class Value {
 public:
  Value() = default;
  Kind kind() const;
  bool is_null() const { return kind() == Kind::null; }
  bool is_object() const { return kind() == Kind::object; }
  bool is_array() const { return kind() == Kind::array; }
  bool is_string() const { return kind() == Kind::string; }
  bool is_number() const;
  bool as_bool() const;
  std::int64_t as_i64() const;   // Kind::negative
  std::uint64_t as_u64() const;  // Kind::unsigned_int
  double as_double() const;      // any number
  std::string_view as_string() const;  // Kind::string (or a key)
  std::string_view number_text() const;  // Kind::floating: the literal as written
  std::size_t size() const;      // elements of an array, members of an object

  // Iteration over an array's elements and an object's members (in document order).
  std::vector<Value> elements() const;
  std::vector<std::pair<std::string_view, Value>> members() const;
  // The first member with this key, or nothing.
  std::optional<Value> find(std::string_view key) const;

  // What a type error says was found: "string \"x\"", "integer `5`", "null", "map", ...
  std::string describe() const;
  // A generic copy (for opaque values such as event properties).
  Json to_json() const;

 private:
  friend class Document;
  Value(const Document* d, std::uint32_t i) : doc_(d), index_(i) {}
  const DocumentNode& node_at(std::uint32_t i) const;
  std::string_view strings() const;
  const Document* doc_ = nullptr;
  std::uint32_t index_ = 0;
};

class Document {
 public:
  static lib::Result<Document> parse(std::string_view text, ParseOptions options = {});
  Value root() const { return Value(this, 0); }

  using Node = DocumentNode;

  Document() = default;
  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;
  Document(const Document&) = delete;

 private:
  friend class Value;
  friend struct TapeBuilder;
  std::vector<Node> nodes_;
  std::string strings_;
};

// Error texts of the reader.
lib::CommandError invalid_type(const Value& found, std::string_view expected);
lib::CommandError invalid_value(const Value& found, std::string_view expected);
lib::CommandError invalid_length(std::size_t length, std::string_view expected);
lib::CommandError missing_field(std::string_view field);
lib::CommandError duplicate_field(std::string_view field);
lib::CommandError unknown_variant(std::string_view variant, std::initializer_list<std::string_view> expected);
lib::CommandError unknown_variant(std::string_view variant, const std::vector<std::string_view>& expected);

// Typed reads. Each fails with the reader's texts above.
lib::Status read(const Value& v, std::string& out);
lib::Status read(const Value& v, bool& out);
lib::Status read(const Value& v, std::uint8_t& out);
lib::Status read(const Value& v, std::uint16_t& out);
lib::Status read(const Value& v, std::uint32_t& out);
lib::Status read(const Value& v, std::uint64_t& out);
lib::Status read(const Value& v, std::int32_t& out);
lib::Status read(const Value& v, std::int64_t& out);
lib::Status read(const Value& v, double& out);
lib::Status read(const Value& v, Json& out);

template <typename T>
lib::Status read(const Value& v, std::optional<T>& out) {
  if (v.is_null()) {
    out.reset();
    return {};
  }
  T tmp{};
  OSTREL_CHECK(read(v, tmp));
  out = std::move(tmp);
  return {};
}

template <typename T>
lib::Status read(const Value& v, std::vector<T>& out) {
  if (!v.is_array()) return lib::fail(invalid_type(v, "a sequence"));
  out.clear();
  out.reserve(v.size());
  for (const Value& e : v.elements()) {
    T item{};
    OSTREL_CHECK(read(e, item));
    out.push_back(std::move(item));
  }
  return {};
}

template <typename T, typename C>
lib::Status read(const Value& v, std::map<std::string, T, C>& out) {
  if (!v.is_object()) return lib::fail(invalid_type(v, "a map"));
  out.clear();
  for (const auto& [k, e] : v.members()) {
    T item{};
    OSTREL_CHECK(read(e, item));
    out.insert_or_assign(std::string(k), std::move(item));  // a repeated key: the last one wins
  }
  return {};
}

// Compact text (replies) and pretty text (files: two-space indent). Invalid UTF-8 is replaced.
std::string dump_compact(const Json& j);
std::string dump_pretty(const Json& j);
std::string dump_compact(const nlohmann::json& j);

}  // namespace util::json
