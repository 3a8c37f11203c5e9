// Files dragged onto the window, reported to its page as the events "drag://enter",
// "drag://over", "drag://leave" and "drag://drop" (the drop with every file's full path). The
// toolkit tells the tracker what happens; the tracker decides which event the page gets.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "util/json.hpp"

namespace shell {

inline constexpr std::string_view drag_enter_event = "drag://enter";
inline constexpr std::string_view drag_over_event = "drag://over";
inline constexpr std::string_view drag_leave_event = "drag://leave";
inline constexpr std::string_view drag_drop_event = "drag://drop";

class FileDropTracker {
 public:
  using Emit = std::function<void(std::string_view name, const util::json::Json& payload)>;
  explicit FileDropTracker(Emit emit) : emit_(std::move(emit)) {}

  // The pointer moves over the window with files: "enter" the first time, "over" after that.
  void motion(int x, int y);
  // The toolkit reports a leave also just before a drop: the leave waits for settle_leave().
  void leave();
  // Called once the toolkit's pending events are handled: sends a leave that no drop followed.
  void settle_leave();
  // The files were dropped.
  void drop(std::vector<std::string> paths, int x, int y);

  bool inside() const { return inside_; }

 private:
  Emit emit_;
  bool inside_ = false;
  bool leave_pending_ = false;
};

}  // namespace shell
