// Records described once by a table of fields (key, member, required or optional) that drives
// both the strict reader and the writer.
//
// Reading an object: keys match exactly and in any order; unknown keys are skipped with their
// values; a key met a second time fails ("duplicate field `x`") before its value is looked at; a
// required key that is absent fails ("missing field `x`"), checked in table order after the
// object; an optional one keeps the member's default. Values are read by type: a nested record
// by its own table, std::optional (null is none), lists, maps with text keys, the scalar reads
// of util/json.hpp, or a `read(const Value&, T&)` beside the type. A field may name its own
// read function instead (a member whose type is described in another file, or read by a rule
// of its own).
//
// Writing: every field in table order, none as null, nested records by their tables.
//
// A record type opts in with a `record_table(const R*)` function beside it, found by
// argument-dependent lookup, returning its table:
//
//   constexpr auto record_table(const Project*) {
//     using util::record::field;
//     return util::record::table<Project>("Project", field("id", &Project::id, util::record::required), ...);
//   }
#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "util/json.hpp"

namespace util::record {

using json::Json;
using json::Value;

enum class Presence : std::uint8_t { required, optional };
inline constexpr Presence required = Presence::required;
inline constexpr Presence optional = Presence::optional;

// The order in which an object's keys are visited.
enum class Order : std::uint8_t {
  document,  // as written; a key repeated in one record fails
  sorted,    // ascending byte order, one value per key (the last one), as an already-parsed object gives
};

// What an array stands for where a record is expected.
enum class Positional : std::uint8_t {
  refused,  // a wrong type, as anything but an object
  strict,   // the values by position: trailing optional fields may be left off, a required one may not,
            // more values than fields fail ("struct X with N elements")
  lenient,  // the values by position: any trailing ones may be left off; more values than fields fail
            // ("fewer elements in array") once the others were read
};

// Settings of one read, handed down to nested records.
struct Context {
  Order order = Order::document;
};

// `F`, when given, is the member's own read function, `lib::Status F(const Value&, M&)`; for a
// std::optional<T> member it may instead read a T, null then being none. `W`, when given, is its
// write function, `Json W(const M&)`.
template <typename R, typename M, auto F = nullptr, auto W = nullptr>
struct Field {
  std::string_view key;
  M R::*member;
  Presence presence;
};

template <typename R, typename... Fs>
struct Table {
  std::string_view name;
  Positional positional;
  std::tuple<Fs...> fields;
};

template <typename R, typename M>
constexpr Field<R, M> field(std::string_view key, M R::*member, Presence presence = optional) {
  return {key, member, presence};
}
template <auto F, auto W = nullptr, typename R, typename M>
constexpr Field<R, M, F, W> field(std::string_view key, M R::*member, Presence presence = optional) {
  return {key, member, presence};
}

template <typename R, typename... Fs>
constexpr Table<R, Fs...> table(std::string_view name, Positional positional, Fs... fields) {
  return {name, positional, std::tuple<Fs...>(fields...)};
}
template <typename R, typename... Fs>
constexpr Table<R, Fs...> table(std::string_view name, Fs... fields) {
  return {name, Positional::refused, std::tuple<Fs...>(fields...)};
}

template <typename T>
concept Described = requires(const T* p) { record_table(p); };

namespace detail {

template <typename T>
struct is_optional : std::false_type {};
template <typename T>
struct is_optional<std::optional<T>> : std::true_type {};
template <typename T>
struct is_list : std::false_type {};
template <typename T, typename A>
struct is_list<std::vector<T, A>> : std::true_type {};
template <typename T>
struct is_map : std::false_type {};
template <typename T, typename C, typename A>
struct is_map<std::map<std::string, T, C, A>> : std::true_type {};
template <typename T, typename H, typename E, typename A>
struct is_map<std::unordered_map<std::string, T, H, E, A>> : std::true_type {};

// An object's members in the order the context visits them.
std::vector<std::pair<std::string_view, Value>> members_in_order(const Value& v, const Context& ctx);

template <typename Tuple, typename F, std::size_t... I>
bool find_field(const Tuple& fields, F&& on_field, std::index_sequence<I...>) {
  return (on_field(std::integral_constant<std::size_t, I>{}, std::get<I>(fields)) || ...);
}

template <typename Tuple, typename F, std::size_t... I>
void each_field(const Tuple& fields, F&& on_field, std::index_sequence<I...>) {
  (on_field(std::get<I>(fields)), ...);
}

}  // namespace detail

template <typename T>
lib::Status read_value(const Value& v, T& out, const Context& ctx = {});
template <typename R, typename... Fs>
lib::Status read_record(const Value& v, const Table<R, Fs...>& t, R& out, const Context& ctx = {});

template <typename R, typename M, auto F, auto W>
lib::Status read_field(const Field<R, M, F, W>& f, const Value& v, R& out, const Context& ctx) {
  M& member = out.*(f.member);
  if constexpr (std::is_null_pointer_v<decltype(F)>) {
    return read_value(v, member, ctx);
  } else if constexpr (std::is_invocable_v<decltype(F), const Value&, M&>) {
    return F(v, member);
  } else {
    static_assert(detail::is_optional<M>::value, "the read function takes neither the member nor its value");
    if (v.is_null()) {
      member.reset();
      return {};
    }
    return F(v, member.emplace());
  }
}

template <typename T>
lib::Status read_value(const Value& v, T& out, const Context& ctx) {
  if constexpr (Described<T>) {
    return read_record(v, record_table(static_cast<const T*>(nullptr)), out, ctx);
  } else if constexpr (detail::is_optional<T>::value) {
    if (v.is_null()) {
      out.reset();
      return {};
    }
    return read_value(v, out.emplace(), ctx);
  } else if constexpr (detail::is_list<T>::value) {
    if (!v.is_array()) return lib::fail(json::invalid_type(v, "a sequence"));
    out.clear();
    out.reserve(v.size());
    for (const Value& e : v.elements()) OSTREL_CHECK(read_value(e, out.emplace_back(), ctx));
    return {};
  } else if constexpr (detail::is_map<T>::value) {
    if (!v.is_object()) return lib::fail(json::invalid_type(v, "a map"));
    out.clear();
    for (const auto& [key, value] : detail::members_in_order(v, ctx)) {
      typename T::mapped_type item{};
      OSTREL_CHECK(read_value(value, item, ctx));
      out.insert_or_assign(std::string(key), std::move(item));  // a repeated key keeps the later value
    }
    return {};
  } else {
    using json::read;  // the scalar reads, or a read function beside the type (an enum's, say)
    return read(v, out);
  }
}

// For a std::optional<T> member whose key may be absent but whose value, when given, must be a
// T (null is a wrong type there): `field<read_present<T>>(...)`.
template <typename T>
lib::Status read_present(const Value& v, std::optional<T>& out) {
  return read_value(v, out.emplace());
}

template <typename R, typename... Fs>
lib::Status read_record(const Value& v, const Table<R, Fs...>& t, R& out, const Context& ctx) {
  constexpr std::size_t n = sizeof...(Fs);
  using Indices = std::index_sequence_for<Fs...>;
  if (v.is_object()) {
    bool seen[n] = {};
    for (const auto& [key, value] : detail::members_in_order(v, ctx)) {
      lib::Status status;
      detail::find_field(
          t.fields,
          [&](auto index, const auto& f) {
            if (f.key != key) return false;
            if (seen[index]) {
              status = lib::fail(json::duplicate_field(key));
            } else {
              seen[index] = true;
              status = read_field(f, value, out, ctx);
            }
            return true;
          },
          Indices{});
      if (!status.ok()) return status;  // unknown keys leave it ok
    }
    lib::Status missing;
    std::size_t i = 0;
    detail::each_field(
        t.fields,
        [&](const auto& f) {
          if (missing.ok() && f.presence == required && !seen[i]) missing = lib::fail(json::missing_field(f.key));
          ++i;
        },
        Indices{});
    return missing;
  }
  if (v.is_array() && t.positional != Positional::refused) {
    // Strict refuses a long array before reading it, lenient once the values it has were read.
    bool strict = t.positional == Positional::strict;
    std::string expected = strict ? fmt::format("struct {} with {} elements", t.name, n) : "fewer elements in array";
    if (strict && v.size() > n) return lib::fail(json::invalid_length(v.size(), expected));
    std::vector<Value> elements = v.elements();
    lib::Status status;
    std::size_t i = 0;
    detail::each_field(
        t.fields,
        [&](const auto& f) {
          if (status.ok()) {
            if (i < elements.size()) status = read_field(f, elements[i], out, ctx);
            else if (strict && f.presence == required) status = lib::fail(json::invalid_length(elements.size(), expected));
          }
          ++i;
        },
        Indices{});
    if (!status.ok()) return status;
    if (elements.size() > n) return lib::fail(json::invalid_length(elements.size(), expected));
    return {};
  }
  return lib::fail(json::invalid_type(v, fmt::format("struct {}", t.name)));
}

// Reads a described record from a parsed value.
template <Described R>
lib::Status read(const Value& v, R& out, const Context& ctx = {}) {
  return read_value(v, out, ctx);
}

// Parses a whole document (the reader's texts on any fault) and reads it as T.
template <typename T>
lib::Result<T> parse(std::string_view text, const Context& ctx = {}) {
  OSTREL_TRY(json::Document doc, json::Document::parse(text));
  T out{};
  OSTREL_CHECK(read_value(doc.root(), out, ctx));
  return out;
}

template <typename T>
Json write_value(const T& value);

template <typename R, typename M, auto F, auto W>
Json write_field(const Field<R, M, F, W>& f, const R& record) {
  if constexpr (std::is_null_pointer_v<decltype(W)>) return write_value(record.*(f.member));
  else return W(record.*(f.member));
}

template <typename R, typename... Fs>
Json write_record(const Table<R, Fs...>& t, const R& record) {
  Json o = Json::object();
  detail::each_field(t.fields, [&](const auto& f) { o[std::string(f.key)] = write_field(f, record); },
                     std::index_sequence_for<Fs...>{});
  return o;
}

template <typename T>
Json write_value(const T& value) {
  if constexpr (Described<T>) {
    return write_record(record_table(static_cast<const T*>(nullptr)), value);
  } else if constexpr (detail::is_optional<T>::value) {
    return value ? write_value(*value) : Json(nullptr);
  } else if constexpr (detail::is_list<T>::value) {
    Json a = Json::array();
    for (const auto& e : value) a.push_back(write_value(e));
    return a;
  } else if constexpr (detail::is_map<T>::value) {
    Json o = Json::object();
    for (const auto& [k, e] : value) o[k] = write_value(e);
    return o;
  } else {
    return Json(value);
  }
}

// Writes a described record: every field in table order.
template <Described R>
Json write(const R& record) {
  return write_value(record);
}

}  // namespace util::record
