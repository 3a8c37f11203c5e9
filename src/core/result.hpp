// Result<T>: a value or a CommandError. Errors are values throughout the back end.
#pragma once
#include <cassert>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/command_error.hpp"

namespace lib {

// Carries an error without naming a value type, so the same `return fail(...)` converts to a
// Result of any T.
struct Unexpected {
  CommandError error;
};
inline Unexpected fail(CommandError e) { return Unexpected{std::move(e)}; }

// Index 0 of the variant is the value, index 1 the error. Callers must test ok() before value() or
// error(): the wrong one trips the assert, or with NDEBUG makes std::get throw.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Result(Unexpected u) : v_(std::in_place_index<1>, std::move(u.error)) {}
  Result(CommandError e) : v_(std::in_place_index<1>, std::move(e)) {}
  // Takes whatever T can be built from, such as a string literal for Result<std::string>. The
  // exclusions keep a Result, an Unexpected or a CommandError from being wrapped as a value when T
  // accepts nearly anything.
  template <typename U, typename = std::enable_if_t<std::is_constructible_v<T, U&&> &&
                                                    !std::is_same_v<std::decay_t<U>, Result> &&
                                                    !std::is_same_v<std::decay_t<U>, Unexpected> &&
                                                    !std::is_same_v<std::decay_t<U>, CommandError>>>
  Result(U&& value) : v_(std::in_place_index<0>, T(std::forward<U>(value))) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() & { assert(ok()); return std::get<0>(v_); }
  const T& value() const& { assert(ok()); return std::get<0>(v_); }
  // Moving the value out leaves the index at 0, so ok() stays true on the emptied Result.
  T&& value() && { assert(ok()); return std::get<0>(std::move(v_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  CommandError& error() & { assert(!ok()); return std::get<1>(v_); }
  const CommandError& error() const& { assert(!ok()); return std::get<1>(v_); }
  CommandError&& error() && { assert(!ok()); return std::get<1>(std::move(v_)); }

 private:
  std::variant<T, CommandError> v_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  // Success is the absence of an error, so `return {};` reports success.
  Result() = default;
  Result(Unexpected u) : e_(std::move(u.error)) {}
  Result(CommandError e) : e_(std::move(e)) {}
  bool ok() const { return !e_.has_value(); }
  explicit operator bool() const { return ok(); }
  // Requires !ok(), as an empty optional must not be dereferenced.
  CommandError& error() & { return *e_; }
  const CommandError& error() const& { return *e_; }
  CommandError&& error() && { return std::move(*e_); }

 private:
  std::optional<CommandError> e_;
};

using Status = Result<void>;

}  // namespace lib

// Propagates an error out of the enclosing function (or coroutine with OSTREL_CO_TRY).
#define OSTREL_CONCAT_(a, b) a##b
#define OSTREL_CONCAT(a, b) OSTREL_CONCAT_(a, b)
// Expands to several statements because decl must stay visible afterwards, so it can't be the body
// of an unbraced if. The expression is evaluated once.
#define OSTREL_TRY_IMPL(tmp, decl, expr) \
  auto tmp = (expr);                     \
  if (!tmp.ok()) return ::lib::fail(std::move(tmp).error()); \
  decl = std::move(tmp).value()
#define OSTREL_TRY(decl, expr) OSTREL_TRY_IMPL(OSTREL_CONCAT(_ostrel_r_, __LINE__), decl, expr)
// For results whose value isn't needed. The do/while makes it a single statement, with its
// temporary confined to the block.
#define OSTREL_CHECK(expr)                                        \
  do {                                                            \
    auto _ostrel_s = (expr);                                      \
    if (!_ostrel_s.ok()) return ::lib::fail(std::move(_ostrel_s).error()); \
  } while (0)
// A coroutine may not use a plain return, hence the separate co_return form.
#define OSTREL_CO_TRY_IMPL(tmp, decl, expr) \
  auto tmp = (expr);                        \
  if (!tmp.ok()) co_return ::lib::fail(std::move(tmp).error()); \
  decl = std::move(tmp).value()
#define OSTREL_CO_TRY(decl, expr) OSTREL_CO_TRY_IMPL(OSTREL_CONCAT(_ostrel_r_, __LINE__), decl, expr)
#define OSTREL_CO_CHECK(expr)                                        \
  do {                                                               \
    auto _ostrel_s = (expr);                                         \
    if (!_ostrel_s.ok()) co_return ::lib::fail(std::move(_ostrel_s).error()); \
  } while (0)
