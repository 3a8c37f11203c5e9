// A checked drop id from a test's own text (tests only): a text the check refuses stops the test.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "paths/drop_id.hpp"

namespace fakes {

inline paths::DropId drop(std::string_view text) {
  auto id = paths::DropId::check(text);
  if (!id) throw std::invalid_argument("not a drop id: " + std::string(text));
  return *id;
}

}  // namespace fakes
