// Bookkeeping for the record readers of downloaded documents: which fields were seen. A field
// met a second time fails the read before its value is looked at; required fields are checked
// at the closing brace in the record's own order.
#pragma once
#include <cstdint>
#include <string_view>

#include "util/json.hpp"

namespace piston {

class SeenFields {
 public:
  // Marks field `bit` as read; its second occurrence is the duplicate-field error.
  lib::Status first(unsigned bit, std::string_view key) {
    std::uint32_t mask = 1u << bit;
    if (bits_ & mask) return lib::fail(util::json::duplicate_field(key));
    bits_ |= mask;
    return {};
  }
  bool has(unsigned bit) const { return (bits_ >> bit) & 1u; }
  // The missing-field error when field `bit` was not given.
  lib::Status require(unsigned bit, std::string_view key) const {
    if (!has(bit)) return lib::fail(util::json::missing_field(key));
    return {};
  }

 private:
  std::uint32_t bits_ = 0;
};

}  // namespace piston

// Inside a record's field callback: claims the field, then runs the read `expr`.
#define PISTON_FIELD(seen, bit, key, expr)  \
  do {                                      \
    OSTREL_CHECK((seen).first((bit), (key))); \
    OSTREL_CHECK(expr);                     \
    return ::util::json::Field::known;      \
  } while (0)
