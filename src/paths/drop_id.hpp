// A drop id that has been checked once where it entered the launcher.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace paths {

// A game version id as the launcher uses them ("26.1.2"): 1 to 64 bytes of ASCII letters, digits,
// '.', '-', '_' and '+', and a safe file name (is_safe_name). Only `check` makes one, so code
// handed a DropId puts it in a path or an address without checking it again.
class DropId {
 public:
  static std::optional<DropId> check(std::string_view text);

  const std::string& str() const { return text_; }
  operator const std::string&() const { return text_; }
  operator std::string_view() const { return text_; }
  bool operator==(const DropId&) const = default;

 private:
  explicit DropId(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

}  // namespace paths
