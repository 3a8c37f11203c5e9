#include "prepare/sink.hpp"

#include "commands/events.hpp"

namespace instance {

void AppSink::progress(SetupProgress report) {
  try {
    events_->emit("setup://progress", downloader::to_json(report));
  } catch (...) {
    // A report that cannot be delivered is dropped; the preparation goes on.
  }
}

void AppSink::phase(std::string_view name) {
  try {
    events_->emit("setup://phase", util::json::Json(std::string(name)));
  } catch (...) {
  }
}

std::shared_ptr<downloader::ProgressSink> progress_callback(std::shared_ptr<SetupSink> sink) {
  return std::make_shared<downloader::ProgressSink>([sink](SetupProgress p) { sink->progress(std::move(p)); });
}

}  // namespace instance
