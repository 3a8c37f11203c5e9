// Moving and maximising window "main" from a page's title bar, on a private X server with a
// window manager and a pointer driven by XTest: a quick click leaves the window where it is, a
// held press that moves drags it, and a double click maximises and restores.
#include <gtest/gtest.h>

#include "test_state.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "assets/provider.hpp"
#include "child.hpp"
#include "lib/command_table.hpp"
#include "shell/context.hpp"
#include "shell/startup.hpp"
#include "shell/webkit_shell.hpp"
#include "gtk_session.hpp"

// Xlib's macros last, after every header that uses the same words.
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#undef Status

namespace fs = std::filesystem;

namespace {

testing_x::Xvfb* x_server = nullptr;
test_procs::Child* window_manager = nullptr;
std::string no_display_reason;
fs::path home;

using testing_x::run_until;
using testing_x::settle;

// The number the page's script keeps in window.sent (requests answered by the shell).
int sent(WebKitWebView* view) {
  struct State {
    bool done = false;
    int value = -1;
  } state;
  const char* body = "return window.sent";
  webkit_web_view_call_async_javascript_function(
      view, body, -1, nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* res, gpointer data) {
        auto* s = static_cast<State*>(data);
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), res, nullptr);
        if (value) {
          s->value = jsc_value_to_int32(value);
          g_object_unref(value);
        }
        s->done = true;
      },
      &state);
  run_until([&] { return state.done; });
  return state.value;
}

// A page that is all title bar: a press asks the shell to move the window, the second press of a
// double click to maximise it, each after `delay` ms (the round trip of a busy page).
// The page keeps a record of each press it saw and each answer or failure (window.record).
std::string bar_page(int delay) {
  return "<!doctype html><html><body style=\"margin:0;height:100vh\"><script>\n"
         "window.sent = 0;\n"
         "window.record = [];\n"
         "document.addEventListener('mousedown', (e) => {\n"
         "  record.push('press ' + e.button + '/' + e.detail);\n"
         "  if (e.button !== 0) return;\n"
         "  const op = e.detail === 2 ? 'toggle_maximize' : 'start_dragging';\n"
         "  setTimeout(() => fetch('ipc://localhost/__shell/' + op, {method: 'POST', body: '{}'})\n"
         "    .then(() => { window.sent++; record.push(op + ' answered'); },\n"
         "          (err) => record.push(op + ' failed: ' + err)), " +
         std::to_string(delay) +
         ");\n"
         "});\n"
         "</script></body></html>";
}

// Who holds the pointer, as a new client of the X server finds it when it asks for the pointer.
std::string pointer_holder(Display* own) {
  Display* probe = XOpenDisplay(DisplayString(own));
  if (!probe) return "unknown (no second connection)";
  int r = XGrabPointer(probe, DefaultRootWindow(probe), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                       None, CurrentTime);
  std::string what = r == GrabSuccess      ? "free"
                     : r == AlreadyGrabbed ? "grabbed by another client"
                     : r == GrabFrozen     ? "frozen by another client's synchronous grab"
                                           : "refused (" + std::to_string(r) + ")";
  if (r == GrabSuccess) XUngrabPointer(probe, CurrentTime);
  XCloseDisplay(probe);
  return what;
}

// The presses and releases the X server itself took from the pointer, whichever client they went
// to: raw events reach a client that asked for them on the root window even while another client
// holds the pointer.
struct RawButtons {
  Display* x = nullptr;
  std::string record;
  void open(Display* own) {
    x = XOpenDisplay(DisplayString(own));
    if (!x) return;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(x, DefaultRootWindow(x), &mask, 1);
    XSync(x, False);
  }
  // Everything taken since the last read, appended to the record.
  const std::string& read() {
    while (x && XPending(x) > 0) {
      XEvent e;
      XNextEvent(x, &e);
      if (e.type != GenericEvent) continue;
      if (e.xcookie.evtype == XI_RawButtonPress) record += record.empty() ? "down" : ", down";
      if (e.xcookie.evtype == XI_RawButtonRelease) record += record.empty() ? "up" : ", up";
    }
    return record;
  }
  ~RawButtons() {
    if (x) XCloseDisplay(x);
  }
};

// The page's record, one entry after another.
std::string page_record(WebKitWebView* view) { return testing_x::js(view, "return window.record.join(', ')"); }

struct Pointer {
  Display* x;
  void move(int px, int py) {
    XTestFakeMotionEvent(x, -1, px, py, CurrentTime);
    XFlush(x);
    settle(20);
  }
  void button(bool down) {
    XTestFakeButtonEvent(x, 1, down ? True : False, CurrentTime);
    XFlush(x);
    settle(20);
  }
};

class TitleBar : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (x_server) return;
    home = testing_x::use_private_home("ostrel-title-bar-test");
    x_server = new testing_x::Xvfb();
    if (!testing_x::open_gtk_display(*x_server, &no_display_reason)) return;
    window_manager = testing_x::start_window_manager(&no_display_reason);
  }

  void SetUp() override {
    if (!no_display_reason.empty()) GTEST_SKIP() << no_display_reason;
  }

  // Window "main" showing the bar page, mapped and placed; the pointer over its middle.
  void open(int delay) {
    context = std::make_unique<shell::Context>(
        lib::build_context(assets::Provider::from_files({{"/index.html", bar_page(delay)}})));
    shell::WebKitShellOptions o;
    o.context = context.get();
    o.state = &fakes::test_state();
    o.commands = [](lib::Call c) { lib::invoke_handler(fakes::test_state(), std::move(c)); };
    o.opener = [](const std::string&) { return lib::Status(); };
    o.data_dir = home / "profile" / "data";
    o.cache_dir = home / "profile" / "cache";
    app = std::make_unique<shell::WebKitShell>(std::move(o));
    app->create_main_window();
    win = app->gtk_window("main");
    view = app->web_view("main");
    web_process_ended = false;
    toolkit_record.clear();
    display_record.clear();
    // Every button event that reaches the process from the X server, before the toolkit reads it.
    gdk_window_add_filter(nullptr, record_server, this);
    // Every button event the display hands the process, and to which window, before GTK routes it.
    gdk_event_handler_set(
        [](GdkEvent* e, gpointer self) {
          auto* t = static_cast<TitleBar*>(self);
          if (e->type == GDK_BUTTON_PRESS || e->type == GDK_2BUTTON_PRESS || e->type == GDK_3BUTTON_PRESS ||
              e->type == GDK_BUTTON_RELEASE) {
            GdkWindow* w = e->button.window;
            GtkWidget* view_widget = GTK_WIDGET(t->view);
            const char* where = w == gtk_widget_get_window(view_widget)                  ? "view"
                                : w == gtk_widget_get_window(GTK_WIDGET(t->win))          ? "window"
                                                                                          : "other";
            t->display_record += fmt::format("{}{}{}@{}", t->display_record.empty() ? "" : ", ",
                                             e->type == GDK_BUTTON_RELEASE ? "up" : "down", where, e->button.time);
          }
          gtk_main_do_event(e);
        },
        this, nullptr);
    // What the toolkit hands the web view, beside what the page saw.
    for (const char* signal : {"button-press-event", "button-release-event"})
      g_signal_connect(view, signal, G_CALLBACK(+[](GtkWidget*, GdkEventButton* e, gpointer record) -> gboolean {
                         auto* r = static_cast<std::string*>(record);
                         const char* kind = e->type == GDK_BUTTON_PRESS    ? "press"
                                            : e->type == GDK_2BUTTON_PRESS ? "double"
                                            : e->type == GDK_3BUTTON_PRESS ? "triple"
                                                                           : "release";
                         *r += fmt::format("{}{}@{}", r->empty() ? "" : ", ", kind, e->time);
                         return FALSE;
                       }),
                       &toolkit_record);
    g_signal_connect(view, "web-process-terminated",
                     G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer ended) {
                       *static_cast<bool*>(ended) = true;
                     }),
                     &web_process_ended);
    ASSERT_TRUE(run_until([&] { return gtk_widget_get_mapped(GTK_WIDGET(win)) && !webkit_web_view_is_loading(view); }));
    ASSERT_TRUE(run_until([&] { return sent(view) == 0; }));
    settle(200);
    pointer.x = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    raw.open(pointer.x);
    auto [x, y] = origin();
    pointer.move(x + 300, y + 200);
  }

  static GdkFilterReturn record_server(GdkXEvent* raw, GdkEvent*, gpointer self) {
    auto* t = static_cast<TitleBar*>(self);
    auto* xe = static_cast<XEvent*>(raw);
    const char* kind = nullptr;
    if (xe->type == ButtonPress) kind = "down";
    else if (xe->type == ButtonRelease) kind = "up";
    else if (xe->type == GenericEvent && xe->xcookie.evtype == XI_ButtonPress) kind = "down";
    else if (xe->type == GenericEvent && xe->xcookie.evtype == XI_ButtonRelease) kind = "up";
    if (kind) t->server_record += fmt::format("{}{}", t->server_record.empty() ? "" : ", ", kind);
    return GDK_FILTER_CONTINUE;
  }

  void TearDown() override {
    gdk_window_remove_filter(nullptr, record_server, this);
    gdk_event_handler_set(reinterpret_cast<GdkEventFunc>(gtk_main_do_event), nullptr, nullptr);
    app.reset();
    context.reset();
  }

  std::pair<int, int> origin() {
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(win)), &x, &y);
    return {x, y};
  }

  std::unique_ptr<shell::Context> context;
  std::unique_ptr<shell::WebKitShell> app;
  GtkWindow* win = nullptr;
  WebKitWebView* view = nullptr;
  bool web_process_ended = false;
  std::string toolkit_record;
  std::string display_record;
  std::string server_record;
  Pointer pointer{};
  RawButtons raw;
};

TEST_F(TitleBar, AQuickClickLeavesTheWindowWhereItIs) {
  // The page's request arrives after the release: the press is over, nothing may follow the pointer.
  open(150);
  auto before = origin();
  for (int round = 1; round <= 3; ++round) {
    pointer.button(true);
    pointer.button(false);
    ASSERT_TRUE(run_until([&] { return sent(view) == round; }));
    for (int step = 1; step <= 5; ++step) pointer.move(before.first + 300 + step * 30, before.second + 200 + step * 20);
    settle(150);
    EXPECT_EQ(origin(), before) << "round " << round;
    pointer.move(before.first + 300, before.second + 200);
  }
}

TEST_F(TitleBar, AHeldPressThatMovesDragsTheWindow) {
  open(0);
  auto before = origin();
  pointer.button(true);
  ASSERT_TRUE(run_until([&] { return sent(view) == 1; }));
  const int to_x = before.first + 300 + 120, to_y = before.second + 200 + 80;
  for (int step = 1; step <= 10; ++step) pointer.move(before.first + 300 + step * 12, before.second + 200 + step * 8);
  // The window manager takes the pointer when it handles the move request, on a busy machine only
  // after some of the moves; from then on it follows the pointer. So the held pointer is nudged at
  // its last place until the X server shows the window there.
  auto arrived = [&] {
    auto [x, y] = origin();
    return std::abs(x - before.first - 120) <= 12 && std::abs(y - before.second - 80) <= 12;
  };
  EXPECT_TRUE(run_until([&] {
    if (arrived()) return true;
    pointer.move(to_x + 1, to_y);
    pointer.move(to_x, to_y);
    return arrived();
  })) << "the window never followed the held pointer";
  pointer.button(false);
  settle(200);
  auto after = origin();
  EXPECT_NEAR(after.first - before.first, 120, 12);
  EXPECT_NEAR(after.second - before.second, 80, 12);
  // Released: further moves leave it there.
  pointer.move(after.first + 100, after.second + 100);
  settle(150);
  EXPECT_EQ(origin(), after);
}

TEST_F(TitleBar, ADoubleClickMaximisesAndRestores) {
  // The first press's move request arrives after its release, as from a busy page.
  open(150);
  for (int round = 1; round <= 4; ++round) {
    pointer.button(true);
    pointer.button(false);
    pointer.button(true);
    pointer.button(false);
    ASSERT_TRUE(run_until([&] { return sent(view) == 2 * round; }))
        << "round " << round << ": the page counts " << sent(view) << " answered requests, the window is "
        << (gtk_window_is_maximized(win) ? "maximised" : "not maximised")
        << (web_process_ended ? ", the page's web process ended" : "") << "; the page saw: " << page_record(view) << "; the toolkit gave the view: " << toolkit_record << "; the display gave: " << display_record << "; the server sent: " << server_record << "; the X server took: " << raw.read() << "; the pointer is " << pointer_holder(pointer.x);
    bool want = round % 2 == 1;
    EXPECT_TRUE(run_until([&] { return static_cast<bool>(gtk_window_is_maximized(win)) == want; }))
        << "round " << round;
    settle(150);
  }
}

// The page's own record of the window states the shell reported (window://state).
std::string reported(WebKitWebView* view) {
  struct State {
    bool done = false;
    std::string value;
  } state;
  const char* body = "return JSON.stringify(window.states || [])";
  webkit_web_view_call_async_javascript_function(
      view, body, -1, nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* res, gpointer data) {
        auto* s = static_cast<State*>(data);
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), res, nullptr);
        if (value) {
          char* text = jsc_value_to_string(value);
          s->value = text ? text : "";
          g_free(text);
          g_object_unref(value);
        }
        s->done = true;
      },
      &state);
  run_until([&] { return state.done; });
  return state.value;
}

TEST_F(TitleBar, MaximisingByAnyMeansReachesThePage) {
  // The window manager's maximise, not the page's: the page hears of it from the shell.
  open(0);
  webkit_web_view_evaluate_javascript(
      view, "window.states = []; window.__ostrelEvent = (n, p) => n === 'window://state' && window.states.push(p);",
      -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(run_until([&] { return reported(view) == "[]"; }));
  gtk_window_maximize(win);
  EXPECT_TRUE(run_until([&] { return reported(view) == R"([{"maximized":true,"minimized":false}])"; }))
      << reported(view);
  gtk_window_unmaximize(win);
  EXPECT_TRUE(run_until([&] {
    return reported(view) == R"([{"maximized":true,"minimized":false},{"maximized":false,"minimized":false}])";
  })) << reported(view);
}

}  // namespace
