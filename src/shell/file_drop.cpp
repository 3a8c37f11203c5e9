/*
 * Turns the toolkit's drag callbacks into page events, holding each leave back until
 * settle_leave() sends it or a motion or drop cancels it.
 */
#include "shell/file_drop.hpp"

namespace shell {

namespace {

util::json::Json position(int x, int y) { return {{"x", x}, {"y", y}}; }

}  // namespace

void FileDropTracker::motion(int x, int y) {
  // A motion after a held leave cancels it while inside_ is still true, so the page gets "over",
  // not a second "enter".
  leave_pending_ = false;
  bool first = !inside_;
  inside_ = true;
  emit_(first ? drag_enter_event : drag_over_event, {{"position", position(x, y)}});
}

void FileDropTracker::leave() {
  if (inside_) leave_pending_ = true;
}

void FileDropTracker::settle_leave() {
  if (!leave_pending_) return;
  leave_pending_ = false;
  inside_ = false;
  emit_(drag_leave_event, nullptr);
}

void FileDropTracker::drop(std::vector<std::string> paths, int x, int y) {
  leave_pending_ = false;
  inside_ = false;
  emit_(drag_drop_event, {{"paths", std::move(paths)}, {"position", position(x, y)}});
}

}  // namespace shell
