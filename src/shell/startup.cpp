#include "shell/startup.hpp"

#include <gtk/gtk.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "analytics/analytics.hpp"
#include "assets/provider.hpp"
#include "auth/store.hpp"
#include "bridge/bridge.hpp"
#include "cosmetics/cosmetics.hpp"
#include "instance/meta.hpp"
#include "commands/app_state.hpp"
#include "lib/boot_tasks.hpp"
#include "lib/command_table.hpp"
#include "paths/paths.hpp"
#include "paths/rebrand.hpp"
#include "commands/scan_instances.hpp"
#include "platform/opener.hpp"
#include "platform/single_instance.hpp"
#include "settings/file.hpp"
#include "settle/settle.hpp"
#include "shell/context.hpp"
#include "shell/headless.hpp"
#include "shell/startup_steps.hpp"
#include "shell/webkit_shell.hpp"
#include "core/user_error.hpp"

namespace fs = std::filesystem;

namespace shell {

fs::path runtime_dir() {
  if (const char* rt = std::getenv("XDG_RUNTIME_DIR"); rt && *rt && fs::path(rt).is_absolute())
    return fs::path(rt) / "ostrel";
  if (auto roaming = paths::roaming_folder()) return *roaming / "ostrel-run";
  return fs::temp_directory_path() / fmt::format("ostrel-run-{}", ::getuid());
}

}  // namespace shell

namespace lib {

namespace {

// The running shell, for launches handed over by the single-instance listener's thread.
class HandOver {
 public:
  void launch(platform::Launch launch) {
    std::lock_guard lock(m_);
    if (!running_) {
      waiting_ = true;  // the window does not exist yet: present it once it does
      return;
    }
    shell::AppShell* app = running_;
    app->post([app, launch = std::move(launch)] { on_second_instance(*app, launch.args, launch.cwd); });
  }

  void publish(shell::AppShell* app) {
    std::lock_guard lock(m_);
    running_ = app;
    if (app && waiting_) {
      waiting_ = false;
      app->post([app] { on_second_instance(*app, {}, {}); });
    }
  }

 private:
  std::mutex m_;
  shell::AppShell* running_ = nullptr;
  bool waiting_ = false;
};

bool display_available() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(x && *x) && !(wayland && *wayland)) return false;
  return gtk_init_check(nullptr, nullptr);
}

// Whether <roaming>/ostrel/settings.json is there (any entry whose metadata can be read).
bool settings_file_present(const fs::path& roaming) {
  std::error_code ec;
  fs::file_status st = fs::symlink_status(roaming / "ostrel" / "settings.json", ec);
  return !ec && st.type() != fs::file_type::not_found && st.type() != fs::file_type::none;
}

void start_presence_thread(const std::shared_ptr<PresenceChannel>& channel, bool discord_presence) {
  try {
    std::thread([channel, discord_presence] {
      // Thread names are limited to 15 characters.
      pthread_setname_np(pthread_self(), "discord-presenc");
      shell::steps::run_presence(channel, discord_presence);
    }).detach();
  } catch (const std::system_error&) {
    channel->close();  // every later message is discarded
  }
}

int run_window(const shell::Context& context, AppState& state, HandOver& hand_over) {
  shell::WebKitShellOptions options;
  options.context = &context;
  options.state = &state;
  options.commands = [&state](Call call) { lib::invoke_handler(state, std::move(call)); };
  const platform::Opener* opener = &state.subsystem<platform::Opener>();
  options.opener = [opener](const std::string& url) { return opener->open(url); };
  options.data_dir = shell::webview_data_dir(context.config.identifier);
  options.cache_dir = shell::webview_cache_dir(context.config.identifier);
  shell::WebKitShell app(std::move(options));
  app.create_main_window();
  app.register_checkout_opener();
  hand_over.publish(&app);
  int status = app.run([&state] { lib::spawn_boot_tasks(state); });
  hand_over.publish(nullptr);
  return status;
}

}  // namespace

void on_second_instance(shell::AppShell& app, const std::vector<std::string>&, const std::string&) {
  if (shell::Window* main = app.window("main")) main->restore_and_focus();
}

int run(const std::vector<std::string>& args) {
  bool headless = false;
  for (const auto& a : args)
    if (a == "--headless") headless = true;
  bool window = !headless && display_available();
  if (!headless && !window) util::log_line("ostrel: no display found \u2014 starting without a window");

  // One launcher per user, decided before anything touches the data folder: a second launch
  // hands over here and ends without moving data or recording anything.
  platform::Launch launch;
  launch.args = args;
  std::error_code ec;
  launch.cwd = fs::current_path(ec).string();
  auto hand_over = std::make_shared<HandOver>();
  auto instance = platform::SingleInstance::acquire(shell::runtime_dir(), paths::app_identifier, launch,
                                                    [hand_over](platform::Launch l) { hand_over->launch(std::move(l)); });
  if (instance.role == platform::SingleInstance::Role::handed_over) return 0;
  if (instance.role == platform::SingleInstance::Role::failed) {
    util::log_line(fmt::format("ostrel: could not start: {}", instance.error));
    return 1;
  }
  // Held for the life of the process (run() returns only as the process ends).
  std::unique_ptr<platform::SingleInstance> held = std::move(instance.instance);

  // 1. First run: settings.json under the current name before any move.
  std::optional<fs::path> roaming = paths::roaming_folder();
  bool first_run = roaming && !settings_file_present(*roaming);
  // 2. The former product's data, then the data folder is fixed.
  paths::run_rebrand_moves();
  // Temp copies a killed save left keep tokens that a sign-out meant to remove.
  auth::store::sweep_temp_copies(true);
  // 3. Settings (defaults when missing or unreadable; no roaming folder ends the process here).
  settings::Settings settings = settings::load();
  // The process's one AppState: the runtime, the running games, the listeners, the locks and each
  // subsystem's state. Never destroyed: detached tasks and threads may use it while the process
  // exits. The HTTP client joins it once built.
  auto presence = std::make_shared<PresenceChannel>();
  static AppState* const kept = new AppState(presence, nullptr);
  AppState& state = *kept;
  // The higher modules' hooks: saved settings rewrite the cosmetics files, mod changes settle.
  cosmetics::follow_saved_settings(state);
  settle::install_settle_request(state);
  analytics::Analytics& usage = state.subsystem<analytics::Analytics>();
  // 4. Usage-statistics mode, before anything is recorded.
  shell::steps::init_usage_mode(state, settings.usage_stats);
  // 5, 6. The start-up events.
  if (first_run) {
    std::error_code probe;
    bool moved = fs::exists(settings::settings_path(), probe);
    analytics::track(usage, "launcher.first_run", {{"from", moved ? "brunde" : "fresh"}});
  }
  analytics::track(usage, "launcher.open", {{"cold", true}});
  // 7. The HTTP client.
  state.http_client = shell::steps::build_http_client();
  // 8, 9. Presence: its thread, then "the launcher is idle".
  start_presence_thread(presence, settings.discord_presence);
  presence->send(2);
  // 10. The opener's program.
  if (auto program = shell::steps::opener_override()) state.subsystem<platform::Opener>().set_program(*program);
  // The version list marks a drop installed when its instance record loads.
  set_instance_record_check(state, [](const std::string& drop) { return instance::load_instance_meta(drop).has_value(); });
  // 11. The world sweep.
  try {
    std::thread(shell::steps::world_sweep).detach();
  } catch (const std::system_error& e) {
    paths::fatal(fmt::format("failed to start the world sweep: {}", e.what()));
  }
  // 12. The application context, on its own thread with an 8 MiB stack.
  auto slot = build_context_on_own_thread(assets::Provider::embedded());
  if (slot->failure) {
    util::log_line(fmt::format("ostrel: {}", *slot->failure));
    util::log_line("ostrel: the generated application context panicked during creation");
    std::fflush(nullptr);
    std::_Exit(101);
  }
  shell::Context context = std::move(*slot->context);

  // 13, 14. The shell and its event loop; without a display, the bridge in its place.
  if (!window) {
    bridge::Options options = shell::headless_bridge_options(context, state);
    spawn_boot_tasks(state);
    return bridge::run_headless(std::move(options));
  }
  return run_window(context, state, *hand_over);
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int status = run(args);
  // Running games, background threads and the runtime are left as they are: the process ends.
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace lib
