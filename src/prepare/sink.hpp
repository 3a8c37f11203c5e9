// Where a drop's preparation reports: progress counts and phase names. Play and the benchmark
// pass the application sink (events for the web UI), the background settle run a silent one.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "downloader/progress.hpp"
#include "commands/events.hpp"

namespace instance {

using downloader::SetupProgress;

class SetupSink {
 public:
  virtual ~SetupSink() = default;
  // Called from any thread, possibly at once; must not block.
  virtual void progress(SetupProgress report) = 0;
  virtual void phase(std::string_view name) = 0;
};

// Emits "setup://progress" and "setup://phase"; every emission error is dropped.
class AppSink final : public SetupSink {
 public:
  explicit AppSink(lib::Events& events) : events_(&events) {}
  void progress(SetupProgress report) override;
  void phase(std::string_view name) override;

 private:
  lib::Events* events_;
};

class SilentSink final : public SetupSink {
 public:
  void progress(SetupProgress) override {}
  void phase(std::string_view) override {}
};

// The downloader's callback form of a sink.
std::shared_ptr<downloader::ProgressSink> progress_callback(std::shared_ptr<SetupSink> sink);

}  // namespace instance
