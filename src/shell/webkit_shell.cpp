/*
 * Hosts the application's pages in GTK windows with WebKit views and connects them to the back
 * end. Two URI schemes share one web context: one serves embedded assets, the other turns a page's
 * POST into an IpcRequest, hands it to the router and sends the outcome back as the HTTP answer.
 * Events travel the other way, as script calls into pages that have rights and show the local
 * origin. GTK work stays on the main thread, so answers, events and window closing are posted to
 * its loop. Windows belong to the shared Impl, and posted work holds weak references to notice
 * when its target has gone.
 */
#include "shell/webkit_shell.hpp"

#include "commands/app_state.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <vector>

#include <fmt/format.h>

#include "assets/serve.hpp"
#include "commands/events.hpp"
#include "paths/paths.hpp"
#include "commands/dropped_files.hpp"
#include "http_server/response.hpp"
#include "shell/file_drop.hpp"
#include "shell/render_path.hpp"
#include "store_ipc/store_link.hpp"

namespace shell {

namespace fs = std::filesystem;

namespace {

// Key of the GObject data that ties a view to its window's label; build() sets it and serve_ipc()
// reads it to identify the caller.
constexpr const char* label_key = "ostrel-window-label";

// Opens http(s), mailto and tel links that ask for a new window (target "_blank", or a click
// with Ctrl or Shift) in the system browser through the opener; the opener's scope decides.
constexpr const char* link_click_script = R"JS((() => {
  window.addEventListener('click', (e) => {
    if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.altKey) return;
    const a = e.composedPath().find((el) => el && el.nodeName === 'A');
    if (!a || !a.href) return;
    if (a.target !== '_blank' && !e.ctrlKey && !e.shiftKey) return;
    let url;
    try { url = new URL(a.href); } catch { return; }
    if (!['http:', 'https:', 'mailto:', 'tel:'].includes(url.protocol)) return;
    e.preventDefault();
    fetch('ipc://localhost/__shell/open_url', {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ url: url.href })
    }).catch(() => {});
  });
})();)JS";

// Whether a page address is on the application's own origin.
bool is_local_uri(const char* uri) {
  if (!uri) return false;
  std::string_view u(uri);
  if (!u.starts_with(local_origin)) return false;
  // The prefix alone is not enough: the origin followed by ":81" or ".example" also starts with it
  // but is another origin. Only the end of the address or one of these separators closes the host
  // part.
  std::string_view rest = u.substr(local_origin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

using RequestRef = std::shared_ptr<WebKitURISchemeRequest>;
// Takes an extra reference so that the request outlives the scheme handler's return; the last copy
// of the pointer gives it back.
RequestRef hold(WebKitURISchemeRequest* r) {
  return RequestRef(static_cast<WebKitURISchemeRequest*>(g_object_ref(r)), [](WebKitURISchemeRequest* p) { g_object_unref(p); });
}

// Sends one complete answer. The response keeps its own reference to the stream, and the stream to
// the bytes, so the local references are dropped at the end; the header object's ownership passes
// to the response, which is why it is not freed here.
void finish(WebKitURISchemeRequest* request, int status, const std::string& content_type, const std::string& body,
            const std::vector<std::pair<std::string, std::string>>& headers) {
  // Copies the body, so the caller's string may go away while WebKit is still reading the stream.
  GBytes* bytes = g_bytes_new(body.data(), body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
  const std::string phrase(http_server::reason_phrase(status));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), phrase.c_str());
  if (!content_type.empty()) webkit_uri_scheme_response_set_content_type(response, content_type.c_str());
  SoupMessageHeaders* h = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : headers) soup_message_headers_append(h, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(response, h);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// Reads the whole body into memory, blocking the calling thread. A request without a body stream
// gives an empty string.
std::string read_body(WebKitURISchemeRequest* request) {
  std::string body;
  GInputStream* in = webkit_uri_scheme_request_get_http_body(request);
  if (!in) return body;
  char buf[16384];
  for (;;) {
    // A read may return less than the buffer holds, so the loop goes on until nothing more comes;
    // a 20000-byte body needs at least two rounds.
    gssize n = g_input_stream_read(in, buf, sizeof buf, nullptr, nullptr);
    if (n <= 0) break;
    body.append(buf, static_cast<std::size_t>(n));
  }
  g_object_unref(in);
  return body;
}

// A missing header and an empty one both come back as "", which the callers rely on when they test
// the origin.
std::string header(WebKitURISchemeRequest* request, const char* name) {
  SoupMessageHeaders* h = webkit_uri_scheme_request_get_http_headers(request);
  const char* v = h ? soup_message_headers_get_one(h, name) : nullptr;
  return v ? std::string(v) : std::string();
}

gboolean run_posted(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  // Removing the source makes the closure run once; GLib then calls delete_posted, which frees it.
  return G_SOURCE_REMOVE;
}
void delete_posted(gpointer data) { delete static_cast<std::function<void()>*>(data); }

// Queues a closure for the main loop and returns at once, from whichever thread calls it. Closures
// run in the order they were posted, and those posted before the loop starts wait for it. The
// default priority puts them ahead of GTK's redraws, which run at idle priority.
void post_to_main(std::function<void()> fn) {
  g_idle_add_full(G_PRIORITY_DEFAULT, run_posted, new std::function<void()>(std::move(fn)), delete_posted);
}

}  // namespace

fs::path webview_data_dir(std::string_view identifier) { return paths::roaming_app_data() / std::string(identifier); }
fs::path webview_cache_dir(std::string_view identifier) {
  return paths::local_app_data() / std::string(identifier) / "cache";
}

// One window with its web view.
class ShellWindow : public Window {
 public:
  // Creates no widgets: the window can be registered, or lose its rights, before build() makes the
  // view and loads a page.
  ShellWindow(WebKitShell::Impl* owner, std::string label) : owner_(owner), label_(std::move(label)),
      drops_([this](std::string_view name, const util::json::Json& payload) { deliver(name, payload); }) {}
  // There are two ways here. When GTK started the destruction, window_destroyed() has cleared
  // widget_ and nothing is left to do. Otherwise the shell is dropping the window, and the
  // handlers are disconnected first so that destroying the widget does not call on_destroy, which
  // would change the window list while it is being cleared.
  ~ShellWindow() override {
    if (widget_) {
      g_signal_handlers_disconnect_by_data(widget_, this);
      if (view_) g_signal_handlers_disconnect_by_data(view_, this);
      gtk_widget_destroy(widget_);
    }
  }

  std::string_view label() const override { return label_; }
  // A window without rights gets no events and every bridge request from it is refused.
  bool has_command_rights() const { return rights_; }
  // One way: no method gives the rights back, so a window that lost them stays without them even
  // if it later shows a local page.
  void drop_command_rights() { rights_ = false; }
  void minimize() override { gtk_window_iconify(gtk()); }
  void toggle_maximize() override {
    if (gtk_window_is_maximized(gtk())) gtk_window_unmaximize(gtk());
    else gtk_window_maximize(gtk());
  }
  void close() override;
  bool is_maximized() const override { return gtk_window_is_maximized(GTK_WINDOW(widget_)); }
  // The page asks after its press, over an asynchronous round trip: a request whose press has
  // ended by then is dropped, and the move itself starts only once the pointer, still held, has
  // left the drag threshold. A click or the first click of a double click therefore never hands
  // the pointer to the window manager.
  void start_dragging() override {
    if (!press_held_) return;
    // Only arms the move; on_motion() starts it, because that needs a pointer event with its
    // position and time.
    drag_armed_ = true;
  }
  // Presenting follows the deiconify so that a minimised window is also raised and focused; on a
  // window already showing, only the second call matters.
  void restore_and_focus() override {
    gtk_window_deiconify(gtk());
    gtk_window_present(gtk());
  }

  GtkWindow* gtk() const { return GTK_WINDOW(widget_); }
  WebKitWebView* view() const { return view_; }
  bool showing_local_page() const { return view_ && is_local_uri(webkit_web_view_get_uri(view_)); }

  // Calls window.__ostrelEvent(name, payload) in the page, when the page is the local one.
  void deliver(std::string_view name, const util::json::Json& payload) {
    // Checked for each event, since the view may have navigated elsewhere since the last one.
    if (!rights_ || !showing_local_page()) return;
    std::string js = fmt::format("window.__ostrelEvent && window.__ostrelEvent({}, {});",
                                 util::json::dump_compact(util::json::Json(std::string(name))),
                                 util::json::dump_compact(payload));
    webkit_web_view_evaluate_javascript(view_, js.c_str(), static_cast<gssize>(js.size()), nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
  }

  void build(WebKitWebContext* context, const WindowConfig& cfg, const std::string& url);

 private:
  // Notes where and with which button a press began, for start_dragging() and on_motion().
  // Returning FALSE lets WebKit handle the same press, so page clicks go on working.
  static gboolean on_press(GtkWidget*, GdkEventButton* e, gpointer self) {
    auto* w = static_cast<ShellWindow*>(self);
    if (e->type != GDK_BUTTON_PRESS) return FALSE;  // the second press of a double click too
    w->press_held_ = true;
    // A new press cancels a move that was armed during an earlier one.
    w->drag_armed_ = false;
    w->press_button_ = e->button;
    // Root coordinates are kept because on_motion() compares them with root coordinates and passes
    // those on to the window manager.
    w->press_x_ = static_cast<gint>(e->x_root);
    w->press_y_ = static_cast<gint>(e->y_root);
    return FALSE;
  }
  static gboolean on_release(GtkWidget*, GdkEventButton* e, gpointer self) {
    auto* w = static_cast<ShellWindow*>(self);
    // Only the button pressed last ends the press; releasing another one changes nothing.
    if (e->button == w->press_button_) w->press_held_ = w->drag_armed_ = false;
    return FALSE;
  }
  // Second half of a window drag: does nothing until the page has armed it, then waits for the
  // pointer to pass the toolkit's drag threshold.
  static gboolean on_motion(GtkWidget* widget, GdkEventMotion* e, gpointer self) {
    auto* w = static_cast<ShellWindow*>(self);
    if (!w->drag_armed_) return FALSE;
    // GDK's button masks are consecutive bits, so button 1 shifts by 0 and gives GDK_BUTTON1_MASK,
    // and button 3 shifts by 2 and gives GDK_BUTTON3_MASK.
    const guint held = GDK_BUTTON1_MASK << (w->press_button_ - 1);
    if (!(e->state & held)) {
      // The release went elsewhere (a grab): the press is over.
      w->press_held_ = w->drag_armed_ = false;
      return FALSE;
    }
    const gint x = static_cast<gint>(e->x_root), y = static_cast<gint>(e->y_root);
    if (!gtk_drag_check_threshold(widget, w->press_x_, w->press_y_, x, y)) return FALSE;
    // Cleared before the move begins: the window manager takes over the pointer, and the view may
    // not see the release that would otherwise reset them.
    w->drag_armed_ = w->press_held_ = false;
    gtk_window_begin_move_drag(w->gtk(), static_cast<gint>(w->press_button_), x, y, e->time);
    return FALSE;
  }
  static gboolean on_configure(GtkWidget*, GdkEventConfigure* e, gpointer self) {
    auto* w = static_cast<ShellWindow*>(self);
    // Configure events also come when a window only moves; comparing sizes keeps those from
    // reaching the page.
    if (e->width != w->width_ || e->height != w->height_) {
      // Width 0 means no size has been seen yet. The initial size is recorded without an event, so
      // an opening at 900 by 600 is silent and a later change to 1000 by 600 is reported.
      bool first = w->width_ == 0;
      w->width_ = e->width;
      w->height_ = e->height;
      if (!first) w->deliver("window://resized", {{"width", e->width}, {"height", e->height}});
    }
    return FALSE;
  }
  // The page's title bar and glow follow the window: GTK's own maximised flag changes only after
  // this event, later than the resize the page sees, so the state travels with the event itself.
  static gboolean on_window_state(GtkWidget*, GdkEventWindowState* e, gpointer self) {
    // Other state changes, such as gaining or losing focus, are filtered out. Both flags are sent
    // whichever one changed, so the page can replace its whole state: a maximise sends maximized
    // true and minimized false.
    constexpr auto watched = static_cast<GdkWindowState>(GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_ICONIFIED);
    if (e->changed_mask & watched)
      static_cast<ShellWindow*>(self)->deliver(
          "window://state", {{"maximized", (e->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0},
                             {"minimized", (e->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0}});
    return FALSE;
  }
  static void on_destroy(GtkWidget*, gpointer self);
  // A page calling window.close() takes the same delayed route as the close operation.
  static void on_view_close(WebKitWebView*, gpointer self) { static_cast<ShellWindow*>(self)->close(); }
  // Returning no view refuses the page a new window; links meant for one are handled by the
  // injected script instead.
  static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

  // Files dragged onto the web view are the shell's: the page gets the drag events instead.
  static bool offers_files(GtkWidget* widget, GdkDragContext* ctx) {
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    gtk_target_list_add_uri_targets(list, 0);
    // Asks whether the drag source offers a URI list. For other drags, such as selected text, the
    // handlers decline and WebKit's own handling goes on.
    GdkAtom target = gtk_drag_dest_find_target(widget, ctx, list);
    gtk_target_list_unref(list);
    return target != GDK_NONE;
  }
  static gboolean on_drag_motion(GtkWidget* widget, GdkDragContext* ctx, gint x, gint y, guint time, gpointer self) {
    if (!offers_files(widget, ctx)) return FALSE;
    static_cast<ShellWindow*>(self)->drops_.motion(x, y);
    // Tells the source that a drop here would be accepted as a copy. Returning TRUE afterwards
    // claims the drag and keeps WebKit's handler from running.
    gdk_drag_status(ctx, GDK_ACTION_COPY, time);
    return TRUE;
  }
  static void on_drag_leave(GtkWidget* widget, GdkDragContext* ctx, guint, gpointer self) {
    if (!offers_files(widget, ctx)) return;
    auto* w = static_cast<ShellWindow*>(self);
    w->drops_.leave();
    // This signal has no return value to claim it with, so its emission is stopped by name.
    g_signal_stop_emission_by_name(widget, "drag-leave");
    // GTK reports a leave just before a drop too: the leave is sent only when no drop followed.
    std::weak_ptr<bool> alive = w->alive_;
    // The window may be destroyed before this runs. Then the weak pointer has expired, or its flag
    // is already false, and w is not touched.
    post_to_main([alive, w] {
      if (auto a = alive.lock(); a && *a) w->drops_.settle_leave();
    });
  }
  // Accepts the drop but does not have the files yet: it asks for them, and on_drag_data()
  // finishes once they arrive. The position is stored now because that handler uses this one
  // rather than its own arguments.
  static gboolean on_drag_drop(GtkWidget* widget, GdkDragContext* ctx, gint x, gint y, guint time, gpointer self) {
    if (!offers_files(widget, ctx)) return FALSE;
    auto* w = static_cast<ShellWindow*>(self);
    w->drop_x_ = x;
    w->drop_y_ = y;
    w->awaiting_drop_ = true;
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    gtk_target_list_add_uri_targets(list, 0);
    GdkAtom target = gtk_drag_dest_find_target(widget, ctx, list);
    gtk_target_list_unref(list);
    gtk_drag_get_data(widget, ctx, target, time);
    return TRUE;
  }
  static void on_drag_data(GtkWidget* widget, GdkDragContext* ctx, gint, gint, GtkSelectionData* data, guint,
                           guint time, gpointer self) {
    auto* w = static_cast<ShellWindow*>(self);
    // Data that did not follow from on_drag_drop(), such as what WebKit requested for a text drag,
    // is left to WebKit.
    if (!w->awaiting_drop_) return;
    w->awaiting_drop_ = false;
    g_signal_stop_emission_by_name(widget, "drag-data-received");
    std::vector<std::string> paths;
    if (gchar** uris = gtk_selection_data_get_uris(data)) {
      for (gchar** u = uris; *u; ++u)
        if (gchar* path = g_filename_from_uri(*u, nullptr, nullptr)) {
          paths.emplace_back(path);
          g_free(path);
        }
      g_strfreev(uris);
    }
    // Comes before the drop is announced, so that the paths are already registered when the page
    // answers the event with an import command; the next line also moves the list away.
    w->note_dropped(paths);
    w->drops_.drop(std::move(paths), w->drop_x_, w->drop_y_);
    // Reports success without asking the source to delete anything: the player's files stay where
    // they are.
    gtk_drag_finish(ctx, TRUE, FALSE, time);
  }

  void note_dropped(const std::vector<std::string>& paths);

  // Not owned: the Impl holds this window in its list and so outlives it.
  WebKitShell::Impl* owner_;
  std::string label_;
  bool rights_ = true;
  // Null before build() and again once GTK has begun destroying the window; the destructor reads
  // it to tell the two endings apart.
  GtkWidget* widget_ = nullptr;
  WebKitWebView* view_ = nullptr;
  FileDropTracker drops_;
  // Posted closures hold this weakly. on_destroy() sets it to false, and it expires with the
  // window, so either sign tells them to stop.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  guint press_button_ = 1;
  gint press_x_ = 0, press_y_ = 0;
  bool press_held_ = false;  // a button press on the web view has not been released yet
  bool drag_armed_ = false;  // the page asked to move the window during that press
  gint width_ = 0, height_ = 0;
  gint drop_x_ = 0, drop_y_ = 0;
  // Set between on_drag_drop() and the arrival of the data it asked for.
  bool awaiting_drop_ = false;
  // window_destroyed() has to clear widget_ from outside.
  friend struct WebKitShell::Impl;
};

// The shell's state, held by shared pointer so that the event listener and posted closures can
// refer to it weakly and do nothing once the shell is gone.
struct WebKitShell::Impl : std::enable_shared_from_this<WebKitShell::Impl> {
  explicit Impl(WebKitShellOptions o)
      : options(std::move(o)),
        bridge(options.context->permissions, options.context->config.version, options.commands, options.opener,
               &options.state->runtime()) {}

  // Must stay declared before the router: members are built in declaration order, and the router
  // is constructed from these options.
  WebKitShellOptions options;
  // Keeps a reference to the permission table in the context, so the context has to outlive the
  // shell.
  IpcRouter bridge;
  WebKitWebContext* web_context = nullptr;
  std::vector<std::unique_ptr<ShellWindow>> windows;
  std::uint64_t event_listener = 0;
  bool loop_running = false;
  // Remembers a quit that comes before the loop runs, so that run() returns without entering it.
  bool quit_requested = false;
  bool checkout_opener_registered = false;
  RenderPath render_path;  // chosen once, before the web process starts

  // The pointer is borrowed and ends with the window; null means that no open window has the
  // label.
  ShellWindow* find(std::string_view label) {
    for (auto& w : windows)
      if (w->label() == label) return w.get();
    return nullptr;
  }

  // Called while GTK is destroying a window's widget. Removes the window from the list and frees
  // it, and ends the loop if it was the main one; closing a checkout window leaves the application
  // running.
  void window_destroyed(ShellWindow* w) {
    // Worked out first, because w no longer exists after the loop.
    bool main = w->label() == options.context->config.window.label;
    for (auto it = windows.begin(); it != windows.end(); ++it)
      if (it->get() == w) {
        // Ownership leaves the list before the window is freed, so the list is already consistent
        // when the destructor runs at the end of this block.
        std::unique_ptr<ShellWindow> gone = std::move(*it);
        windows.erase(it);
        gone->widget_ = nullptr;  // GTK is destroying it already
        break;
      }
    if (main) quit();
  }

  void quit() {
    quit_requested = true;
    // gtk_main_quit() is valid only inside a running loop; before that, the flag alone does the
    // work.
    if (loop_running) gtk_main_quit();
  }

  static void serve_ui(WebKitURISchemeRequest* request, gpointer self);
  static void serve_ipc(WebKitURISchemeRequest* request, gpointer self);
};

// Closing twice is harmless: the first posted closure destroys the widget, on_destroy() marks the
// window dead, and the second finds that and stops.
void ShellWindow::close() {
  std::weak_ptr<bool> alive = alive_;
  GtkWidget* widget = widget_;
  // Later, so that the bridge's answer to the page goes out before the page goes away.
  post_to_main([alive, widget] {
    if (auto a = alive.lock(); a && *a) gtk_widget_destroy(widget);
  });
}

// Files the player dropped may be read by the import commands.
void ShellWindow::note_dropped(const std::vector<std::string>& paths) {
  if (owner_->options.state) owner_->options.state->subsystem<lib::DroppedFiles>().note(paths);
}

void ShellWindow::on_destroy(GtkWidget*, gpointer self) {
  auto* w = static_cast<ShellWindow*>(self);
  *w->alive_ = false;
  // Frees w, so nothing may use it after this call; the alive flag is therefore cleared
  // beforehand.
  w->owner_->window_destroyed(w);
}

// Creates the widgets for a window that is already in the owner's list. The order matters: the
// script is attached before the view exists, the label and settings before any page runs, and the
// signal handlers before loading and showing, so that early requests and the first size are not
// missed.
void ShellWindow::build(WebKitWebContext* context, const WindowConfig& cfg, const std::string& url) {
  widget_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* win = gtk();
  gtk_window_set_title(win, cfg.title.c_str());
  gtk_window_set_default_size(win, cfg.width, cfg.height);
  GdkGeometry hints{};
  hints.min_width = cfg.min_width;
  hints.min_height = cfg.min_height;
  gtk_window_set_geometry_hints(win, nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_window_set_position(win, GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(win, cfg.resizable);
  gtk_window_set_decorated(win, cfg.decorations);
  gtk_window_set_deletable(win, cfg.closable);
  gtk_window_set_accept_focus(win, cfg.focus);
  // The window's own background is the page's: where the window shows before the page has painted
  // there (its first frame, the area a maximise adds) it is never the toolkit's light colour.
  GtkCssProvider* css = gtk_css_provider_new();
  // CSS wants the alpha between 0 and 1: a configured 204 becomes 0.800. The format ignores the
  // locale, so the decimal separator stays a point as CSS requires.
  const std::string rule = fmt::format("window {{ background-color: rgba({}, {}, {}, {:.3f}); }}", cfg.background[0],
                                       cfg.background[1], cfg.background[2], cfg.background[3] / 255.0);
  gtk_css_provider_load_from_data(css, rule.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget_), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
  const IconPixels* icon = owner_->options.context->default_icon;
  if (icon) {
    // The pixbuf points straight at the icon's pixels without copying them, so they have to live
    // as long as the window uses the icon. Each row is icon_size pixels of 4 bytes, RGBA.
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(icon->data(), GDK_COLORSPACE_RGB, TRUE, 8, icon_size, icon_size,
                                                 icon_size * 4, nullptr, nullptr);
    gtk_window_set_icon(win, pixbuf);
    g_object_unref(pixbuf);
  }

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // Runs in frames as well as the top page, and before the page's own scripts.
  WebKitUserScript* script = webkit_user_script_new(link_click_script, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  // The context and the content manager can only be given at construction, hence g_object_new. The
  // view keeps its own reference to the manager.
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                                       nullptr));
  g_object_unref(content);
  // The view owns this copy of the label and frees it with itself.
  g_object_set_data_full(G_OBJECT(view_), label_key, g_strdup(label_.c_str()), g_free);
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_enable_javascript(settings, cfg.javascript);
  apply_view_render_path(settings, owner_->render_path);
  // Set on the view as well, since WebKit otherwise fills its area with white before the first
  // paint.
  GdkRGBA bg{cfg.background[0] / 255.0, cfg.background[1] / 255.0, cfg.background[2] / 255.0,
             cfg.background[3] / 255.0};
  webkit_web_view_set_background_color(view_, &bg);
  gtk_container_add(GTK_CONTAINER(widget_), GTK_WIDGET(view_));

  // The handlers receive this object as a plain pointer, which the destructor uses to find and
  // disconnect them.
  g_signal_connect(widget_, "destroy", G_CALLBACK(on_destroy), this);
  g_signal_connect(widget_, "configure-event", G_CALLBACK(on_configure), this);
  g_signal_connect(widget_, "window-state-event", G_CALLBACK(on_window_state), this);
  g_signal_connect(view_, "button-press-event", G_CALLBACK(on_press), this);
  g_signal_connect(view_, "button-release-event", G_CALLBACK(on_release), this);
  g_signal_connect(view_, "motion-notify-event", G_CALLBACK(on_motion), this);
  g_signal_connect(view_, "close", G_CALLBACK(on_view_close), this);
  g_signal_connect(view_, "create", G_CALLBACK(on_create), this);
  // Without these handlers a dragged file is treated by WebKit like any other drag.
  if (cfg.file_drop) {
    g_signal_connect(view_, "drag-motion", G_CALLBACK(on_drag_motion), this);
    g_signal_connect(view_, "drag-leave", G_CALLBACK(on_drag_leave), this);
    g_signal_connect(view_, "drag-drop", G_CALLBACK(on_drag_drop), this);
    g_signal_connect(view_, "drag-data-received", G_CALLBACK(on_drag_data), this);
  }

  webkit_web_view_load_uri(view_, url.c_str());
  if (cfg.visible) {
    gtk_widget_show_all(widget_);
    if (cfg.focus) gtk_window_present(win);
  }
}

// Answers a page or asset request from the embedded files, on the main thread and before
// returning. Addresses on the scheme but outside the application's origin get a 404 without a
// lookup.
void WebKitShell::Impl::serve_ui(WebKitURISchemeRequest* request, gpointer self) {
  auto* impl = static_cast<Impl*>(self);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (!is_local_uri(uri)) {
    finish(request, 404, "text/plain", "not found", {});
    return;
  }
  const char* path = webkit_uri_scheme_request_get_path(request);
  assets::Response r = assets::serve(*impl->options.context->assets, path ? path : "/");
  std::vector<std::pair<std::string, std::string>> headers;
  if (!r.csp.empty()) headers.emplace_back("Content-Security-Policy", r.csp);
  finish(request, r.status, r.content_type, r.body, headers);
}

// Turns one fetch from a page into a router call. It answers preflights and malformed requests
// itself, works out who is calling from the view rather than from anything the page sent, and
// leaves the answer to a responder that may run much later.
void WebKitShell::Impl::serve_ipc(WebKitURISchemeRequest* request, gpointer self) {
  auto* impl = static_cast<Impl*>(self);
  std::string origin = header(request, "Origin");
  // The page may read the answer; what a page that is not local gets is only ever a refusal.
  std::vector<std::pair<std::string, std::string>> cors = {
      {"Access-Control-Allow-Origin", origin.empty() ? std::string("*") : origin},
      {"Access-Control-Allow-Methods", "POST"},
      {"Access-Control-Allow-Headers", "content-type"},
  };
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  std::string_view m = method ? method : "GET";
  // The browser engine asks first when a page posts JSON across origins; this reply grants it and
  // no command runs.
  if (m == "OPTIONS") return finish(request, 204, "", "", cors);

  const char* uri = webkit_uri_scheme_request_get_uri(request);
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  const char* label = view ? static_cast<const char*>(g_object_get_data(G_OBJECT(view), label_key)) : nullptr;
  // The refusal is a JSON string like other errors, so the page can parse it the same way.
  if (m != "POST" || !uri || !std::string_view(uri).starts_with("ipc://localhost/")) {
    std::string text = util::json::dump_compact(util::json::Json("invalid ipc request: POST to ipc://localhost/<command>"));
    return finish(request, 400, "application/json", text, cors);
  }

  IpcRequest ipc;
  const char* path = webkit_uri_scheme_request_get_path(request);
  ipc.path = path ? path : "/";
  ipc.body = read_body(request);
  // A prefix test, so a content type with parameters after it still counts as raw bytes.
  ipc.bytes_body = header(request, "Content-Type").starts_with("application/octet-stream");
  ipc.caller.window_label = label ? label : "";
  ipc.caller.webview_label = ipc.caller.window_label;
  // Local: the calling view shows the embedded UI and the request comes from that origin.
  ShellWindow* caller_window = label ? impl->find(label) : nullptr;
  // A request with no view, or from a view whose window is no longer listed, has no rights.
  ipc.caller.command_rights = caller_window && caller_window->has_command_rights();
  // Both sides must agree: a local page with a foreign Origin header is not local, and neither is
  // a foreign page that sends none.
  ipc.caller.local = view && is_local_uri(webkit_web_view_get_uri(view)) && (origin.empty() || origin == local_origin);

  RequestRef held = hold(request);
  // Shared by all copies of the responder and atomic because they may be called on different
  // threads. exchange() returns the old value, so the first call sees false and answers, and later
  // ones see true and return.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  lib::Responder respond = [held, answered, cors](lib::Outcome o) {
    if (answered->exchange(true)) return;
    post_to_main([held, cors, o = std::move(o)] {
      // A command that ran but failed gives 422 with its error as the body, which the page can
      // tell apart from the 400 for a malformed request.
      finish(held.get(), o.resolved ? 200 : 422, o.content_type.empty() ? "application/json" : o.content_type, o.body,
             cors);
    });
  };
  impl->bridge.handle(ipc, caller_window, std::move(respond));
}

WebKitShell::WebKitShell(WebKitShellOptions options) : impl_(std::make_shared<Impl>(std::move(options))) {
  Impl& s = *impl_;
  // A window drawn by a software GL driver pays for every frame on the processor; there the web
  // view paints on the CPU and composites only what changed. A GPU keeps the web view's defaults.
  s.render_path = choose_render_path(probe_rendering());
  // Has to precede the first view, as the web process takes its environment when it starts.
  apply_process_render_path(s.render_path);
  std::string data = s.options.data_dir.string(), cache = s.options.cache_dir.string();
  // An empty folder is passed as null, which leaves the location to WebKit's default.
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", data.empty() ? nullptr : data.c_str(), "base-cache-directory",
      cache.empty() ? nullptr : cache.c_str(), nullptr);
  s.web_context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(s.web_context);
  // Secure keeps the pages from being treated as insecure content, and CORS-enabled lets a page on
  // one scheme fetch from the other.
  for (std::string_view scheme : {ui_scheme, ipc_scheme}) {
    std::string name(scheme);
    webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, name.c_str());
  }
  webkit_web_context_register_uri_scheme(s.web_context, std::string(ui_scheme).c_str(), Impl::serve_ui, &s, nullptr);
  webkit_web_context_register_uri_scheme(s.web_context, std::string(ipc_scheme).c_str(), Impl::serve_ipc, &s, nullptr);

  std::weak_ptr<Impl> weak = impl_;
  // The arguments are copied into the closure because they are references that end with this call.
  // The window list is read only on the main thread, and deliver() skips windows that may not
  // receive the event.
  s.event_listener = s.options.state->events.add_listener([weak](const std::string& name, const util::json::Json& payload) {
    post_to_main([weak, name, payload] {
      if (auto impl = weak.lock())
        for (auto& w : impl->windows) w->deliver(name, payload);
    });
  });
}

// Cuts the ways in before taking things apart: first the checkout opener and the event listener,
// then the windows, and last the web context their views use.
WebKitShell::~WebKitShell() {
  if (impl_->checkout_opener_registered) store_ipc::set_checkout_opener(nullptr);
  impl_->options.state->events.remove_listener(impl_->event_listener);
  impl_->windows.clear();
  if (impl_->web_context) g_object_unref(impl_->web_context);
}

void WebKitShell::create_main_window() {
  const WindowConfig& cfg = impl_->options.context->config.window;
  // Makes a second call do nothing; run() calls this again after start-up has already made the
  // window.
  if (impl_->find(cfg.label)) return;
  // The index page is loaded as the bare origin with "/", while a page "about.html" keeps its name
  // after the slash.
  create_window(cfg.label, fmt::format("{}/{}", local_origin, cfg.page == "index.html" ? "" : cfg.page));
}

Window* WebKitShell::create_window(const std::string& label, const std::string& url) {
  auto w = std::make_unique<ShellWindow>(impl_.get(), label);
  ShellWindow* raw = w.get();
  // Listed before it is built, so that requests from its page find it by label. The raw pointer
  // stays good because the list moves only the owning pointers.
  impl_->windows.push_back(std::move(w));
  raw->build(impl_->web_context, impl_->options.context->config.window, url);
  return raw;
}

// Opens the address in the one checkout window, reusing it if it is open. Returns null, and opens
// nothing, for an address that is not a checkout URL or when the label belongs to a window with
// command rights.
Window* WebKitShell::open_checkout_window(const std::string& url) {
  if (!store_ipc::is_checkout_url(url)) return nullptr;
  if (ShellWindow* open = impl_->find(kCheckoutLabel)) {
    if (open->has_command_rights()) return nullptr;  // a window of that label made otherwise
    webkit_web_view_load_uri(open->view(), url.c_str());
    open->restore_and_focus();
    return open;
  }
  auto w = std::make_unique<ShellWindow>(impl_.get(), kCheckoutLabel);
  ShellWindow* raw = w.get();
  raw->drop_command_rights();  // before its page can load
  impl_->windows.push_back(std::move(w));
  raw->build(impl_->web_context, impl_->options.context->config.window, url);
  return raw;
}

void WebKitShell::register_checkout_opener() {
  std::weak_ptr<Impl> weak = impl_;
  store_ipc::set_checkout_opener([this, weak](const std::string& url) {
    // Posted so that the window is made on the main thread; if the shell's state has gone by then,
    // the request is dropped.
    post_to_main([this, weak, url] {
      if (weak.lock()) open_checkout_window(url);
    });
  });
  impl_->checkout_opener_registered = true;
}

// Blocks until quit() or the main window's end. The setup is queued first, so it runs once the
// loop turns and the main window exists; if a quit was already requested, the loop is not entered
// and the setup is not run here.
int WebKitShell::run(std::function<void()> setup) {
  create_main_window();
  if (setup) post_to_main(std::move(setup));
  if (impl_->quit_requested) return 0;
  impl_->loop_running = true;
  gtk_main();
  impl_->loop_running = false;
  return 0;
}

Window* WebKitShell::window(std::string_view label) { return impl_->find(label); }

void WebKitShell::post(std::function<void()> fn) { post_to_main(std::move(fn)); }

void WebKitShell::quit() { impl_->quit(); }

WebKitWebView* WebKitShell::web_view(std::string_view label) {
  ShellWindow* w = impl_->find(label);
  return w ? w->view() : nullptr;
}

GtkWindow* WebKitShell::gtk_window(std::string_view label) {
  ShellWindow* w = impl_->find(label);
  return w ? w->gtk() : nullptr;
}

}  // namespace shell
