// The launcher's own page in window "main" on a private X server with a window manager and a
// pointer driven by XTest, at the start size and at the smallest size: no view scrolls sideways
// after sideways wheel input, what a maximise exposes is never lighter than the page's
// background, even while the page has not painted it yet, and a large picture dragged onto the
// window and taken as the cape ends in the editor's placement.
#include <gtest/gtest.h>

#include "test_state.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "assets/provider.hpp"
#include "child.hpp"
#include "lib/command_table.hpp"
#include "shell/context.hpp"
#include "shell/startup.hpp"
#include "shell/webkit_shell.hpp"
#include "gtk_session.hpp"
#include "skins/png_maker.hpp"

// Xlib's macros last, after every header that uses the same words.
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
using testing_x::js;
using testing_x::settle;

// Set by a test that needs a signed-in player: get_accounts then lists one account.
bool signed_in = false;
// While set, the dispatcher tells the page that a player is signed in and a game of the drop runs.
bool game_running = false;

// The real dispatcher, but a version list of its own: this program has no fakes of the outside
// services, and the Mods view shows its columns only for a listed drop.
void dispatcher(lib::Call c) {
  if (c.name == "get_accounts" && signed_in) {
    return c.respond(lib::resolve_with(lib::Reply(util::json::Json::parse(
        R"({"accounts":[{"id":"0123456789abcdef0123456789abcdef","name":"Alex"}],"active_id":"0123456789abcdef0123456789abcdef"})"))));
  }
  if (c.name == "get_versions") {
    return c.respond(lib::resolve_with(lib::Reply(util::json::Json::parse(
        game_running
            ? R"([{"id":"26.2","is_latest":true,"installed":true,"running":true,"sessions":1,"mods_pinned":true}])"
            : R"([{"id":"26.2","is_latest":true,"installed":false,"running":false,"sessions":0,"mods_pinned":true}])"))));
  }
  if (game_running && c.name == "get_accounts") {
    return c.respond(lib::resolve_with(
        lib::Reply(util::json::Json::parse(R"({"accounts":[{"id":"a1","name":"Alex"}],"active_id":"a1"})"))));
  }
  for (const char* name : {"search_modrinth", "add_extra_mod", "sign_in", "check_update", "skins_sync_account"})
    if (c.name == name) return c.respond(lib::reject_with_refusal("no outside services in this test"));
  lib::invoke_handler(fakes::test_state(), std::move(c));
}

struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{1200, 760}, {980, 640}};

class WindowViews : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (x_server) return;
    home = testing_x::use_private_home("ostrel-window-views-test");
    x_server = new testing_x::Xvfb();
    if (!testing_x::open_gtk_display(*x_server, &no_display_reason)) return;
    window_manager = testing_x::start_window_manager(&no_display_reason);
  }

  void SetUp() override {
    if (!no_display_reason.empty()) GTEST_SKIP() << no_display_reason;
  }

  // Window "main" with the embedded page, booted, without motion (views change at once).
  void open() {
    context = std::make_unique<shell::Context>(lib::build_context(assets::Provider::embedded()));
    shell::WebKitShellOptions o;
    o.context = context.get();
    o.state = &fakes::test_state();
    o.commands = dispatcher;
    o.opener = [](const std::string&) { return lib::Status(); };
    o.data_dir = home / "profile" / "data";
    o.cache_dir = home / "profile" / "cache";
    app = std::make_unique<shell::WebKitShell>(std::move(o));
    app->create_main_window();
    win = app->gtk_window("main");
    view = app->web_view("main");
    ASSERT_TRUE(run_until([&] { return gtk_widget_get_mapped(GTK_WIDGET(win)) && !webkit_web_view_is_loading(view); }));
    ASSERT_TRUE(run_until([&] { return js(view, "return !!document.querySelector('.titlebar') && !document.querySelector('.boot')") == "true"; }));
    x = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  }

  void TearDown() override {
    app.reset();
    context.reset();
    signed_in = false;
    game_running = false;
  }

  std::pair<int, int> origin() {
    int ox = 0, oy = 0;
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(win)), &ox, &oy);
    return {ox, oy};
  }

  // Resizes the window and waits until the page has that size.
  void resize(Size s) {
    gtk_window_resize(win, s.width, s.height);
    const std::string want = "[" + std::to_string(s.width) + "," + std::to_string(s.height) + "]";
    ASSERT_TRUE(run_until([&] { return js(view, "return [innerWidth, innerHeight]") == want; }))
        << js(view, "return [innerWidth, innerHeight]");
  }

  // Shows a view through its tab and waits until it stands alone.
  void show(const std::string& id) {
    js(view, "document.querySelector('.tab-btn[data-tab-id=\"" + id + "\"]').click()");
    ASSERT_TRUE(run_until([&] {
      return js(view, "return !!document.querySelector('.t-page.shown[data-view=\"" + id +
                          "\"]') && !document.querySelector('.t-page.entering, .t-page.leaving')") == "true";
    })) << id;
    settle(100);
  }

  // Turns the wheel sideways over the page's middle: X buttons 6 and 7 are the horizontal wheel.
  void wheel_sideways(Size s, int clicks) {
    js(view, "window.wheels = 0; addEventListener('wheel', () => window.wheels++, {capture: true, passive: true})");
    auto [ox, oy] = origin();
    XTestFakeMotionEvent(x, -1, ox + s.width / 2, oy + s.height / 2 + 40, CurrentTime);
    XFlush(x);
    settle(100);
    // Turned until the page has seen that many wheel events (the first of a new pointer device
    // may go to the toolkit alone).
    EXPECT_TRUE(run_until([&] {
      if (js(view, "return window.wheels >= " + std::to_string(clicks)) == "true") return true;
      XTestFakeButtonEvent(x, 7, True, CurrentTime);
      XTestFakeButtonEvent(x, 7, False, CurrentTime);
      XFlush(x);
      settle(30);
      return false;
    }));
    // Scrolling follows within the frames after the events.
    js(view, "await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))");
    settle(100);
  }

  std::unique_ptr<shell::Context> context;
  std::unique_ptr<shell::WebKitShell> app;
  GtkWindow* win = nullptr;
  WebKitWebView* view = nullptr;
  Display* x = nullptr;
};

// Every element with a sideways scroll offset, and every one that shows a sideways scroll bar.
constexpr const char* kSideways = R"(
  const out = [];
  const name = (el) => el.tagName.toLowerCase() + (el.className && typeof el.className === 'string' ? '.' + el.className.trim().split(/\s+/).join('.') : '');
  if (scrollX !== 0) out.push('window scrolled ' + scrollX);
  for (const el of document.querySelectorAll('*')) {
    if (el.scrollLeft !== 0) out.push(name(el) + ' scrolled ' + el.scrollLeft);
    const o = getComputedStyle(el).overflowX;
    if ((o === 'auto' || o === 'scroll') && el.scrollWidth > el.clientWidth && el.clientHeight > 0)
      out.push(name(el) + ' is ' + el.scrollWidth + ' wide in ' + el.clientWidth);
  }
  return out;
)";

TEST_F(WindowViews, NoViewScrollsSidewaysAtEitherSize) {
  open();
  for (Size s : kSizes) {
    resize(s);
    for (const char* id : {"mods", "settings", "skins", "play"}) {
      show(id);
      wheel_sideways(s, 6);
      EXPECT_EQ(js(view, kSideways), "[]") << id << " at " << s.width << "x" << s.height;
    }
  }
}

// The lightest channel of any pixel of the screen in the rectangle, read back from the X server.
int lightest(int rx, int ry, int rw, int rh) {
  if (rw <= 0 || rh <= 0) return 0;
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), rx, ry, rw, rh);
  if (!shot) return 255;
  const int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
  const guchar* px = gdk_pixbuf_read_pixels(shot);
  int most = 0;
  for (int j = 0; j < rh; ++j)
    for (int i = 0; i < rw; ++i)
      for (int c = 0; c < 3; ++c) most = std::max<int>(most, px[j * stride + i * channels + c]);
  g_object_unref(shot);
  return most;
}

TEST_F(WindowViews, AMaximiseExposesNothingLighterThanTheBackground) {
  open();
  resize(kSizes[0]);
  settle(200);
  auto [ox, oy] = origin();
  // The page's thread is held busy, so the area the maximise adds stays as the window has it
  // until the page paints again; the hold ends long after the read below.
  webkit_web_view_evaluate_javascript(view, "{ const end = performance.now() + 60000; while (performance.now() < end); }",
                                      -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  settle(300);
  gtk_window_maximize(win);
  ASSERT_TRUE(run_until([&] {
    return gtk_window_is_maximized(win) && gtk_widget_get_allocated_width(GTK_WIDGET(view)) > kSizes[0].width;
  }));
  settle(300);
  int mx = 0, my = 0;
  gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(win)), &mx, &my);
  const int mw = gtk_widget_get_allocated_width(GTK_WIDGET(win)), mh = gtk_widget_get_allocated_height(GTK_WIDGET(win));
  // The strips left of, right of and below where the window stood before, where the page has
  // nothing but its background once it paints there too: below the title bar, and clear of the
  // corner where toasts stand.
  const int old_right = ox + kSizes[0].width, old_bottom = oy + kSizes[0].height, bar = 60;
  int most = 0;
  most = std::max(most, lightest(mx, my + bar, ox - mx, mh - bar));
  most = std::max(most, lightest(old_right, my + bar, mx + mw - old_right, mh / 2 - bar));
  most = std::max(most, lightest(ox, old_bottom, kSizes[0].width, my + mh - old_bottom));
  // The background is #070707; a pixel of GTK's own light window colour reads about 246.
  EXPECT_LE(most, 7);
}

// What the cape editor shows after an import: [its placement bar's name or null, the error toasts].
constexpr const char* kImportOutcome = R"(
  const bar = document.querySelector('.editor .notice-name');
  const errors = [...document.querySelectorAll('.toast[data-kind="error"] .text')].map((t) => t.textContent);
  if (!bar && errors.length === 0) return null;
  return [bar ? bar.textContent.trim() : null, errors];
)";

TEST_F(WindowViews, ALargePictureDroppedOnTheWindowAndTakenAsTheCapeWaitsToBePlaced) {
  signed_in = true;
  open();
  resize(kSizes[0]);
  show("skins");
  // A photo-sized picture of about 20 MB: twice as wide as tall, its pixels stored uncompressed.
  const fs::path big = home / "holiday photo.png";
  {
    std::string png = fakes::png::image(3200, 1600, 7, {.compression = 0});
    ASSERT_GE(png.size(), 20'000'000u);
    std::ofstream(big, std::ios::binary) << png;
  }

  gchar* uri = g_filename_to_uri(big.c_str(), nullptr, nullptr);
  GtkWidget* source = testing_x::show_drag_source({uri});
  g_free(uri);
  ASSERT_TRUE(source);
  gtk_window_set_keep_above(GTK_WINDOW(source), TRUE);
  settle(200);

  // From the middle of the source window to the middle of the launcher's, a step at a time.
  int sx = 0, sy = 0;
  gdk_window_get_origin(gtk_widget_get_window(source), &sx, &sy);
  sx += 75;
  sy += 45;
  auto [ox, oy] = origin();
  const int tx = ox + kSizes[0].width / 2, ty = oy + kSizes[0].height / 2;
  auto move = [&](int px, int py) {
    XTestFakeMotionEvent(x, -1, px, py, CurrentTime);
    XFlush(x);
    settle(20);
  };
  move(sx, sy);
  ASSERT_TRUE(testing_x::pointer_over(source));
  XTestFakeButtonEvent(x, 1, True, CurrentTime);
  XFlush(x);
  settle(50);
  for (int step = 1; step <= 16; ++step) move(sx + (tx - sx) * step / 16, sy + (ty - sy) * step / 16);
  ASSERT_TRUE(testing_x::drag_accepted(source)) << "the window never took the drag";
  XTestFakeButtonEvent(x, 1, False, CurrentTime);
  XFlush(x);
  ASSERT_TRUE(run_until([&] {
    return js(view, "return !!document.querySelector('.drop-notice') && document.querySelector('.drop-notice').textContent.includes('One PNG dropped')") == "true";
  })) << "the drop notice never showed";
  gtk_widget_destroy(source);

  ASSERT_EQ(js(view, "const b = [...document.querySelectorAll('.drop-notice button')].find((b) => b.textContent.trim() === 'Use as cape'); b.click(); return !!b"), "true");
  ASSERT_TRUE(run_until([&] { return js(view, "return !!document.querySelector('[role=dialog][aria-label=\"Cape editor\"]')") == "true"; }));
  std::string outcome;
  ASSERT_TRUE(run_until([&] {
    outcome = js(view, kImportOutcome);
    return outcome != "null";
  })) << "neither the placement nor an error";
  EXPECT_EQ(outcome, R"(["holiday photo.png",[]])");
  // Whole sheet, stretched: the picture is twice as wide as tall.
  EXPECT_EQ(js(view, "return [...document.querySelectorAll('.editor .notice button.on')].map((b) => b.textContent.trim())"),
            R"(["Whole sheet","Stretch"])");
}

// The boxes of every toast and of the open log drawer, once two looks two frames apart agree.
std::string settled_toasts(WebKitWebView* view) {
  const std::string look = R"(
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    const b = (el) => { const r = el.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom].map(Math.round); };
    const drawer = document.querySelector('.t-page.shown .drawer');
    return JSON.stringify({ w: innerWidth, h: innerHeight, drawer: drawer ? b(drawer) : null,
                            toasts: [...document.querySelectorAll('.toasts .toast')].map(b) });
  )";
  std::string last = js(view, look);
  for (;;) {
    std::string now = js(view, look);
    if (now == last) return now;
    last = now;
  }
}

// What is wrong with the toasts' places: one outside the window or on the drawer ("" when none).
constexpr const char* kToastFaults = R"(
  const drawer = document.querySelector('.t-page.shown .drawer').getBoundingClientRect();
  const out = [];
  for (const el of document.querySelectorAll('.toasts .toast')) {
    const t = el.getBoundingClientRect();
    const name = el.querySelector('.text').textContent.slice(0, 24);
    if (t.left < 0 || t.top < 52 || t.right > innerWidth || t.bottom > innerHeight) out.push(name + ' leaves the window');
    const apart = t.right <= drawer.left || t.left >= drawer.right || t.bottom <= drawer.top || t.top >= drawer.bottom;
    if (!apart) out.push(name + ' at ' + Math.round(t.top) + ' meets the drawer at ' + Math.round(drawer.top));
  }
  return out.join('; ');
)";

TEST_F(WindowViews, ToastsStayOffTheOpenLogDrawerAfterTheWindowIsResized) {
  game_running = true;
  open();
  resize(kSizes[0]);
  ASSERT_TRUE(run_until([&] {
    return js(view, "return !!document.querySelector('.t-page.shown h1')?.textContent.includes('Running.')") == "true";
  }));
  // The passing toasts stay while this test looks at them: the page's six-second toast timer is
  // held (every other timer runs as it would).
  js(view, R"(
    const run = window.setTimeout;
    window.setTimeout = (fn, ms, ...rest) => (ms === 6000 ? 0 : run(fn, ms, ...rest));
  )");
  ASSERT_TRUE(run_until([&] {
    return js(view, "return [...document.querySelectorAll('.toasts .toast .text')].some((t) => t.textContent.startsWith('Share usage stats'))") == "true";
  }));
  js(view, "[...document.querySelectorAll('.t-page.shown button')].find((b) => b.textContent.trim() === 'Show log').click()");
  ASSERT_TRUE(run_until([&] {
    return js(view, "const d = document.querySelector('.t-page.shown .drawer'); return !!d && d.getAnimations().length === 0") == "true";
  }));

  const auto check_sizes = [&](const char* what) {
    for (Size s : {kSizes[1], kSizes[0], kSizes[1], kSizes[0]}) {
      resize(s);
      std::string boxes = settled_toasts(view);
      EXPECT_EQ(js(view, kToastFaults), "\"\"") << what << " at " << s.width << "x" << s.height << ": " << boxes;
    }
    // Maximised and restored by the window manager.
    for (bool maximised : {true, false}) {
      const std::string before = js(view, "return [innerWidth, innerHeight]");
      if (maximised) gtk_window_maximize(win);
      else gtk_window_unmaximize(win);
      ASSERT_TRUE(run_until([&] {
        return static_cast<bool>(gtk_window_is_maximized(win)) == maximised &&
               js(view, "return [innerWidth, innerHeight]") != before;
      }));
      std::string boxes = settled_toasts(view);
      EXPECT_EQ(js(view, kToastFaults), "\"\"") << what << (maximised ? " maximised: " : " restored: ") << boxes;
    }
  };
  // The question takes its own room below the view.
  check_sizes("with the usage-stats question");

  // Passing toasts only: the question answered (its thanks stays), then a crash with Show log.
  js(view, "[...document.querySelectorAll('.toasts .toast button')].find((b) => b.textContent.trim() === 'No thanks').click()");
  ASSERT_TRUE(run_until([&] {
    return js(view, "return [...document.querySelectorAll('.toasts .toast .text')].map((t) => t.textContent).join('|')") ==
           "\"Usage stats stay off.\"";
  }));
  fakes::test_state().events.emit("game://crashed", util::json::Json("26.2"));
  ASSERT_TRUE(run_until([&] { return js(view, "return document.querySelectorAll('.toasts .toast').length") == "2"; }));
  check_sizes("with passing toasts");
}

}  // namespace
