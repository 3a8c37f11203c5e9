/*
 * Turns JSON text into a flat tape of nodes and reads typed values back out of it. Document::parse
 * sizes the storage with tape_bounds, then nlohmann's SAX parser calls TapeBuilder, which appends
 * nodes in document order and puts text into one shared strings_ buffer. A container's node
 * records where its subtree ends, so a Value, which is a document plus an index, can step over
 * children without visiting their contents. The typed read overloads check kind and range before
 * they write the output, and failures become json errors; the dump functions write Json values
 * back to text.
 */
#include "util/json.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace util::json {

using Node = Document::Node;

Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

// Receives the SAX events; returning false from one stops the parse. For {"a":[1,2],"b":true} the
// tape is object, key, array, 1, 2, key, true: the array at index 2 ends at 5, and the object at
// index 0 ends at 7.
struct TapeBuilder {
  using number_integer_t = nlohmann::json::number_integer_t;
  using number_unsigned_t = nlohmann::json::number_unsigned_t;
  using number_float_t = nlohmann::json::number_float_t;
  using string_t = nlohmann::json::string_t;
  using binary_t = nlohmann::json::binary_t;

  Document& doc;
  unsigned max_depth;
  std::vector<std::uint32_t> open;  // indices of open containers
  std::string error;
  std::size_t error_byte = 0;
  bool depth_exceeded = false;

  Node& push(Kind k) {
    // A container counts its values, not its keys, so an object's count is its number of members.
    // The root has no parent to count it.
    if (!open.empty() && k != Kind::key) doc.nodes_[open.back()].count++;
    Node n{};
    n.kind = k;
    doc.nodes_.push_back(n);
    // The reference holds only until the next push, which may move the nodes.
    return doc.nodes_.back();
  }
  std::uint64_t store(const std::string& s) {
    std::uint64_t off = doc.strings_.size();
    doc.strings_.append(s);
    return off;
  }
  bool null() { push(Kind::null); return true; }
  bool boolean(bool b) { push(Kind::boolean).flag = b; return true; }
  bool number_integer(number_integer_t v) {
    // Kind::negative is kept for values below zero: -0 arrives here as 0 and becomes unsigned.
    if (v >= 0) push(Kind::unsigned_int).u = static_cast<std::uint64_t>(v);
    else push(Kind::negative).i = v;
    return true;
  }
  bool number_unsigned(number_unsigned_t v) { push(Kind::unsigned_int).u = v; return true; }
  bool number_float(number_float_t v, const string_t& text) {
    // The eight value bytes come first, then the literal: 1.50 takes 12 bytes, while count holds
    // 4, the literal's length alone. as_string skips the value bytes.
    std::uint64_t off = doc.strings_.size();
    char bytes[sizeof(double)];
    std::memcpy(bytes, &v, sizeof bytes);
    doc.strings_.append(bytes, sizeof bytes);
    doc.strings_.append(text);
    Node& n = push(Kind::floating);
    n.offset = off;
    n.count = static_cast<std::uint32_t>(text.size());
    return true;
  }
  bool string(string_t& s) {
    std::uint64_t off = store(s);
    Node& n = push(Kind::string);
    n.offset = off;
    n.count = static_cast<std::uint32_t>(s.size());
    return true;
  }
  bool binary(binary_t&) { push(Kind::null); return true; }
  bool open_container(Kind k) {
    // With max_depth 2, [[1]] passes and [[[1]]] stops at the third bracket. The flag lets parse
    // tell this from a syntax error.
    if (open.size() >= max_depth) {
      depth_exceeded = true;
      return false;
    }
    // push comes before open.push_back so that the new container counts towards its parent, not
    // itself.
    push(k);
    open.push_back(static_cast<std::uint32_t>(doc.nodes_.size() - 1));
    return true;
  }
  bool start_object(std::size_t) { return open_container(Kind::object); }
  bool start_array(std::size_t) { return open_container(Kind::array); }
  bool close_container() {
    // One past the last descendant; an empty container ends at its own index plus one.
    doc.nodes_[open.back()].end = doc.nodes_.size();
    open.pop_back();
    return true;
  }
  bool end_object() { return close_container(); }
  bool end_array() { return close_container(); }
  bool key(string_t& s) {
    std::uint64_t off = store(s);
    Node& n = push(Kind::key);
    n.offset = off;
    n.count = static_cast<std::uint32_t>(s.size());
    return true;
  }
  bool parse_error(std::size_t byte, const std::string&, const nlohmann::json::exception& ex) {
    error = ex.what();
    error_byte = byte;
    return false;
  }
};

// "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error while parsing
// value - unexpected ..." becomes "syntax error while parsing value - unexpected ... at line 1 column 5".
static std::string reword_parse_error(const std::string& what, std::string_view text, std::size_t byte) {
  std::string detail = what;
  auto colon = what.find(": ");
  if (what.rfind("[json.exception", 0) == 0 && colon != std::string::npos) detail = what.substr(colon + 2);
  std::size_t line = 1, column = 0;
  std::size_t upto = std::min(byte, text.size());
  for (std::size_t i = 0; i < upto; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 0;
    } else {
      ++column;
    }
  }
  return fmt::format("{} at line {} column {}", detail, line, column);
}

// Upper bounds of the tape's size, from one quick pass over the text: every node but the root
// follows a '[', '{', ',' or ':' outside a string; a string's bytes only shrink when its escapes
// are resolved; a floating-point literal (it holds '.', 'e' or 'E') keeps its value and text.
// Reserving them up front keeps the tape from over-allocating or growing (and copying) as it
// fills. The bounds only size the reservation: input they misjudge is still read correctly.
struct TapeBounds {
  std::size_t nodes = 1;
  std::size_t string_bytes = 0;
};
static TapeBounds tape_bounds(std::string_view text) {
  TapeBounds b;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* quote = static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(end - p)));
    const char* stop = quote ? quote : end;
    std::size_t opens = 0, floats = 0;
    for (; p < stop; ++p) {
      char c = *p;
      opens += (c == ',') | (c == ':') | (c == '[') | (c == '{');
      // This counts characters, not literals, so true adds one and 1.5e3 adds two; the reservation
      // only gets larger.
      floats += (c == '.') | (c == 'e') | (c == 'E');
    }
    b.nodes += opens;
    b.string_bytes += floats * (sizeof(double) + 24);
    if (!quote) break;
    // The string runs to the next quote that an odd number of backslashes does not escape.
    const char* start = quote + 1;
    const char* close = start;
    for (;;) {
      close = static_cast<const char*>(std::memchr(close, '"', static_cast<std::size_t>(end - close)));
      if (!close) {
        close = end;
        break;
      }
      const char* k = close;
      while (k > start && k[-1] == '\\') --k;
      // An even run of backslashes, including none, means the quote closes the string: \\" ends
      // it, while \" does not.
      if (((close - k) & 1) == 0) break;
      ++close;
    }
    b.string_bytes += static_cast<std::size_t>(close - start);
    p = close < end ? close + 1 : end;
  }
  return b;
}

lib::Result<Document> Document::parse(std::string_view text, ParseOptions options) {
  Document doc;
  TapeBounds bounds = tape_bounds(text);
  doc.nodes_.reserve(bounds.nodes);
  doc.strings_.reserve(bounds.string_bytes);
  TapeBuilder b{doc, options.max_depth, {}, {}, 0, false};
  bool ok = false;
  try {
    // The true argument is strict mode: text left over after the first value is an error.
    ok = nlohmann::json::sax_parse(text.begin(), text.end(), &b, nlohmann::json::input_format_t::json, true,
                                   options.allow_comments);
  } catch (const std::exception& e) {
    return lib::fail(lib::CommandError::json(e.what()));
  }
  // Tested before ok because stopping at the depth limit raises no parse_error: b.error would be
  // empty and the branch below would report EOF.
  if (b.depth_exceeded) return lib::fail(lib::CommandError::json("recursion limit exceeded"));
  if (!ok || doc.nodes_.empty()) {
    if (b.error.empty()) b.error = "EOF while parsing a value";
    return lib::fail(lib::CommandError::json(reword_parse_error(b.error, text, b.error_byte)));
  }
  return doc;
}

// ---- Value ----

const Document::Node& Value::node_at(std::uint32_t i) const { return doc_->nodes_[i]; }
// Drops its first argument: node_at reads this Value's own document, so the macro works only
// inside Value's methods.
#define node(d, i) node_at(i)

static bool is_container(const Node& n) { return n.kind == Kind::array || n.kind == Kind::object; }
// The index one past node i's subtree.
static std::uint32_t subtree_end(const Node& n, std::uint32_t i) {
  return is_container(n) ? static_cast<std::uint32_t>(n.end) : i + 1;
}
static double float_value(std::string_view strings, const Node& n) {
  double d;
  // offset may fall on any byte, so the double is copied out rather than read through a cast
  // pointer.
  std::memcpy(&d, strings.data() + n.offset, sizeof d);
  return d;
}


// A Value without a document counts as null. The as_ accessors have no such check, so callers look
// at the kind first.
Kind Value::kind() const { return doc_ ? node(doc_, index_).kind : Kind::null; }
bool Value::is_number() const {
  Kind k = kind();
  return k == Kind::negative || k == Kind::unsigned_int || k == Kind::floating;
}
bool Value::as_bool() const { return node(doc_, index_).flag; }
std::int64_t Value::as_i64() const { return node(doc_, index_).i; }
std::uint64_t Value::as_u64() const { return node(doc_, index_).u; }
double Value::as_double() const {
  const Node& n = node(doc_, index_);
  switch (n.kind) {
    case Kind::negative: return static_cast<double>(n.i);
    case Kind::unsigned_int: return static_cast<double>(n.u);
    case Kind::floating: return float_value(strings(), n);
    default: return 0;
  }
}
// Views the document's buffer without copying, so the result is valid only as long as that buffer.
// Only string, key and floating nodes have text stored there.
std::string_view Value::as_string() const {
  const Node& n = node(doc_, index_);
  std::size_t at = n.offset + (n.kind == Kind::floating ? sizeof(double) : 0);
  return std::string_view(strings()).substr(at, n.count);
}
std::string_view Value::number_text() const { return as_string(); }
std::size_t Value::size() const {
  Kind k = kind();
  // count is a byte length on text nodes, so they must report 0 here.
  return (k == Kind::array || k == Kind::object) ? node(doc_, index_).count : 0;
}

std::vector<Value> Value::elements() const {
  std::vector<Value> out;
  if (kind() != Kind::array) return out;
  const Node& n = node(doc_, index_);
  out.reserve(n.count);
  // Jumps from child to child: in [[1,2],3] the index goes 1, 4, then 5, which is the end.
  for (std::uint32_t i = index_ + 1; i < n.end; i = subtree_end(node(doc_, i), i)) out.push_back(Value(doc_, i));
  return out;
}

std::vector<std::pair<std::string_view, Value>> Value::members() const {
  std::vector<std::pair<std::string_view, Value>> out;
  if (kind() != Kind::object) return out;
  const Node& n = node(doc_, index_);
  out.reserve(n.count);
  // A key is followed directly by its value, so a pair sits at i and i + 1, and the next pair
  // starts after the value's subtree. Repeated keys all stay, in document order.
  for (std::uint32_t i = index_ + 1; i < n.end;) {
    Value key(doc_, i);
    Value val(doc_, i + 1);
    out.emplace_back(key.as_string(), val);
    i = subtree_end(node(doc_, i + 1), i + 1);
  }
  return out;
}

// Scans the members in order; with a repeated key the first one wins, whereas to_json keeps the
// last.
std::optional<Value> Value::find(std::string_view k) const {
  if (kind() != Kind::object) return std::nullopt;
  const Node& n = node(doc_, index_);
  for (std::uint32_t i = index_ + 1; i < n.end;) {
    if (Value(doc_, i).as_string() == k) return Value(doc_, i + 1);
    i = subtree_end(node(doc_, i + 1), i + 1);
  }
  return std::nullopt;
}

static std::string quote(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) out += fmt::format("\\u{{{:x}}}", int(c));
        else out += c;
    }
  }
  out += '"';
  return out;
}

static std::string float_text(double d) {
  // Keeps whole numbers visibly floating: 3 prints as 3.0, while 2.5 and 1e16 take fmt's shortest
  // form.
  if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e16) return fmt::format("{:.1f}", d);
  return fmt::format("{}", d);
}

std::string Value::describe() const {
  switch (kind()) {
    case Kind::null: return "null";
    case Kind::boolean: return fmt::format("boolean `{}`", as_bool() ? "true" : "false");
    case Kind::negative: return fmt::format("integer `{}`", as_i64());
    case Kind::unsigned_int: return fmt::format("integer `{}`", as_u64());
    case Kind::floating: return fmt::format("floating point `{}`", float_text(as_double()));
    case Kind::string:
    case Kind::key: return "string " + quote(as_string());
    case Kind::array: return "sequence";
    case Kind::object: return "map";
  }
  return "value";
}

Json Value::to_json() const {
  switch (kind()) {
    case Kind::null: return nullptr;
    case Kind::boolean: return as_bool();
    case Kind::negative: return as_i64();
    case Kind::unsigned_int: return as_u64();
    case Kind::floating: return as_double();
    case Kind::string:
    case Kind::key: return std::string(as_string());
    case Kind::array: {
      Json a = Json::array();
      // Recursion goes as deep as the nesting, which parse limited by max_depth.
      for (const Value& e : elements()) a.push_back(e.to_json());
      return a;
    }
    case Kind::object: {
      Json o = Json::object();
      for (const auto& [k, v] : members()) o[std::string(k)] = v.to_json();
      return o;
    }
  }
  return nullptr;
}

#undef node
std::string_view Value::strings() const { return doc_->strings_; }

// ---- errors ----

lib::CommandError invalid_type(const Value& found, std::string_view expected) {
  return lib::CommandError::json(fmt::format("invalid type: {}, expected {}", found.describe(), expected));
}
lib::CommandError invalid_value(const Value& found, std::string_view expected) {
  return lib::CommandError::json(fmt::format("invalid value: {}, expected {}", found.describe(), expected));
}
lib::CommandError invalid_length(std::size_t length, std::string_view expected) {
  return lib::CommandError::json(fmt::format("invalid length {}, expected {}", length, expected));
}
lib::CommandError missing_field(std::string_view field) {
  return lib::CommandError::json(fmt::format("missing field `{}`", field));
}
lib::CommandError duplicate_field(std::string_view field) {
  return lib::CommandError::json(fmt::format("duplicate field `{}`", field));
}
lib::CommandError unknown_variant(std::string_view variant, std::initializer_list<std::string_view> expected) {
  // The explicit vector selects the other overload; passing the list on unchanged would call this
  // one again.
  return unknown_variant(variant, std::vector<std::string_view>(expected));
}

lib::CommandError unknown_variant(std::string_view variant, const std::vector<std::string_view>& expected) {
  std::vector<std::string> names;
  for (auto e : expected) names.push_back(fmt::format("`{}`", e));
  // The wording depends on the count: two names read `a` or `b`, three read one of `a`, `b`, `c`.
  if (names.empty()) return lib::CommandError::json(fmt::format("unknown variant `{}`, there are no variants", variant));
  if (names.size() == 1) return lib::CommandError::json(fmt::format("unknown variant `{}`, expected {}", variant, names[0]));
  if (names.size() == 2)
    return lib::CommandError::json(fmt::format("unknown variant `{}`, expected {} or {}", variant, names[0], names[1]));
  return lib::CommandError::json(fmt::format("unknown variant `{}`, expected one of {}", variant, fmt::join(names, ", ")));
}

// ---- typed reads ----

lib::Status read(const Value& v, std::string& out) {
  // out is untouched on failure, here and in the other overloads.
  if (!v.is_string()) return lib::fail(invalid_type(v, "a string"));
  out.assign(v.as_string());
  return {};
}
lib::Status read(const Value& v, bool& out) {
  if (v.kind() != Kind::boolean) return lib::fail(invalid_type(v, "a boolean"));
  out = v.as_bool();
  return {};
}

template <typename T>
static lib::Status read_unsigned(const Value& v, T& out, const char* name) {
  if (v.kind() == Kind::unsigned_int) {
    // Compared before the cast: 300 read as u8 fails here instead of becoming 44.
    if (v.as_u64() > std::numeric_limits<T>::max()) return lib::fail(invalid_value(v, name));
    out = static_cast<T>(v.as_u64());
    return {};
  }
  // -1 is an integer out of range, so it is an invalid value; 1.0 is floating and so an invalid
  // type.
  if (v.kind() == Kind::negative) return lib::fail(invalid_value(v, name));
  return lib::fail(invalid_type(v, name));
}
template <typename T>
static lib::Status read_signed(const Value& v, T& out, const char* name) {
  if (v.kind() == Kind::unsigned_int) {
    // The maximum is made unsigned so that both sides have one signedness; 2147483648 fails for
    // i32.
    if (v.as_u64() > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return lib::fail(invalid_value(v, name));
    out = static_cast<T>(v.as_u64());
    return {};
  }
  if (v.kind() == Kind::negative) {
    // -2147483648 still fits i32, -2147483649 does not.
    if (v.as_i64() < std::numeric_limits<T>::min()) return lib::fail(invalid_value(v, name));
    out = static_cast<T>(v.as_i64());
    return {};
  }
  return lib::fail(invalid_type(v, name));
}
lib::Status read(const Value& v, std::uint8_t& out) { return read_unsigned(v, out, "u8"); }
lib::Status read(const Value& v, std::uint16_t& out) { return read_unsigned(v, out, "u16"); }
lib::Status read(const Value& v, std::uint32_t& out) { return read_unsigned(v, out, "u32"); }
lib::Status read(const Value& v, std::uint64_t& out) { return read_unsigned(v, out, "u64"); }
lib::Status read(const Value& v, std::int32_t& out) { return read_signed(v, out, "i32"); }
lib::Status read(const Value& v, std::int64_t& out) { return read_signed(v, out, "i64"); }
lib::Status read(const Value& v, double& out) {
  if (!v.is_number()) return lib::fail(invalid_type(v, "f64"));
  out = v.as_double();
  return {};
}
lib::Status read(const Value& v, Json& out) {
  // Takes any kind and builds a separate tree, so out does not refer to the document afterwards.
  out = v.to_json();
  return {};
}

// ---- writers ----

std::string dump_compact(const Json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }
// The replace handler writes U+FFFD for invalid UTF-8, where the default handler would throw.
// Valid non-ASCII text is written as it is, not escaped.
std::string dump_pretty(const Json& j) { return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace); }
std::string dump_compact(const nlohmann::json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace util::json
