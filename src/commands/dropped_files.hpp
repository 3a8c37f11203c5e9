// The files the player handed to the launcher in this run (dropped onto the window): the only
// paths a command reads by name on the page's request. The shell notes them as they arrive.
#pragma once
#include <algorithm>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace lib {

class DroppedFiles {
 public:
  static constexpr std::size_t kept = 256;

  void note(const std::vector<std::string>& paths) {
    std::lock_guard lock(m_);
    for (const std::string& p : paths) {
      paths_.push_back(p);
      if (paths_.size() > kept) paths_.pop_front();
    }
  }
  bool delivered(std::string_view path) const {
    std::lock_guard lock(m_);
    return std::find(paths_.begin(), paths_.end(), path) != paths_.end();
  }

 private:
  mutable std::mutex m_;
  std::deque<std::string> paths_;
};

}  // namespace lib
