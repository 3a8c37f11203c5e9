// The application shell on GTK 3 with WebKitGTK: window "main" showing the embedded UI from
// ostrel://localhost, the command bridge on ipc://localhost, back-end events delivered to the
// page as window.__ostrelEvent(name, payload), and files dropped on the window as drag events.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "shell/app_shell.hpp"
#include "shell/context.hpp"
#include "shell/ipc.hpp"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GtkWindow GtkWindow;

namespace lib {
struct AppState;
}

namespace shell {

inline constexpr const char* kCheckoutLabel = "checkout";

struct WebKitShellOptions {
  const Context* context = nullptr;  // outlives the shell
  lib::AppState* state = nullptr;    // outlives the shell: its events reach the pages, its runtime opens URLs
  CommandHandler commands;           // application commands (lib::invoke_handler)
  UrlOpener opener;                  // the opener plug-in's program
  std::filesystem::path data_dir;    // the web view's persistent profile (local storage)
  std::filesystem::path cache_dir;
};

// Where the web view keeps its profile: folders named after the application identifier.
std::filesystem::path webview_data_dir(std::string_view identifier);
std::filesystem::path webview_cache_dir(std::string_view identifier);

class WebKitShell : public AppShell {
 public:
  // GTK must be initialised (gtk_init_check) on the calling thread, which becomes the main thread.
  explicit WebKitShell(WebKitShellOptions options);
  ~WebKitShell() override;

  // Creates window "main" from the configuration and starts loading its page (run() does this
  // when it has not been done).
  void create_main_window();
  // A further window showing `url`, with its own label (no permission table entry names any
  // label but "main").
  Window* create_window(const std::string& label, const std::string& url);

  // The store's checkout page (an https page of the web store, nothing else) in window
  // "checkout", opened or reused. That window has no command rights: the bridge refuses it and
  // no event reaches it. nullptr for any other URL.
  Window* open_checkout_window(const std::string& url);
  // Makes store_ipc::open_checkout_window open the checkout here, until the shell is destroyed.
  void register_checkout_opener();

  int run(std::function<void()> setup) override;
  Window* window(std::string_view label) override;
  void post(std::function<void()> fn) override;
  // Ends the event loop (as closing window "main" does).
  void quit();

  // The toolkit objects of a window, for tests and screenshots; nullptr for an unknown label.
  WebKitWebView* web_view(std::string_view label);
  GtkWindow* gtk_window(std::string_view label);

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace shell
