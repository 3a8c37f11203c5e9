#include "presence/worker.hpp"

#include <optional>

#ifndef OSTREL_DISCORD_APP_ID
#error "OSTREL_DISCORD_APP_ID is set by the build"
#endif

namespace presence {
namespace {

enum class Shown : std::uint8_t { none, launcher, game };

std::int64_t start_time_ms() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  return ms < 0 ? 0 : static_cast<std::int64_t>(ms);
}

}  // namespace

const char* application_id() { return OSTREL_DISCORD_APP_ID; }

void run_discord_presence(std::shared_ptr<lib::PresenceChannel> receiver, bool enabled) {
  run_discord_presence(std::move(receiver), enabled, WorkerOptions{});
}

void run_discord_presence(std::shared_ptr<lib::PresenceChannel> receiver, bool enabled, WorkerOptions options) {
  const std::int64_t start = start_time_ms();
  if (options.ipc.client_id.empty()) options.ipc.client_id = application_id();
  DiscordIpc ipc(options.ipc);
  Shown wanted = Shown::launcher;
  Shown shown = Shown::none;
  for (;;) {
    std::optional<std::uint8_t> message = receiver->recv_for(options.retry);
    if (!message) {
      if (receiver->closed()) {
        ipc.close_quietly();
        return;
      }
      if (!enabled) continue;  // a wait without messages: retry only while on
    } else {
      switch (static_cast<PresenceMessage>(*message)) {
        case PresenceMessage::Off:
          if (ipc.connected()) {
            ipc.clear_activity();
            ipc.close();
          }
          ipc.close_quietly();
          shown = Shown::none;
          enabled = false;
          continue;
        case PresenceMessage::On:
          enabled = true;
          break;
        case PresenceMessage::InLauncher:
        case PresenceMessage::InGame:
          wanted = *message == 3 ? Shown::game : Shown::launcher;
          if (!enabled) continue;
          break;
        default:
          continue;
      }
    }
    if (shown != Shown::none && shown == wanted) continue;
    if (!ipc.connected()) {
      if (!ipc.connect()) continue;
      shown = Shown::none;
    }
    bool sent = wanted == Shown::game ? ipc.clear_activity() : ipc.set_activity(start);
    shown = wanted;
    if (!sent) {
      ipc.close_quietly();
      shown = Shown::none;
    }
  }
}

}  // namespace presence
