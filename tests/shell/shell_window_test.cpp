// The window and its web view on a private X server: window "main" as configured, the embedded
// UI and the ipc bridge, the page policy, the permission checks for other origins and windows,
// events, the hand-over and the persistent profile.
#include <gtest/gtest.h>

#include "test_state.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "assets/provider.hpp"
#include "assets/serve.hpp"
#include "lib/command_table.hpp"
#include "commands/events.hpp"
#include "shell/context.hpp"
#include "shell/render_path.hpp"
#include "shell/startup.hpp"
#include "shell/webkit_shell.hpp"
#include "store_ipc/store_link.hpp"
#include "gtk_session.hpp"

#ifdef OSTREL_HAVE_XTEST
// Xlib's macros last, after every header that uses the same words.
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#undef Status
#endif

namespace fs = std::filesystem;

namespace {

// Kept until the program exits, as GTK holds the display open; the kernel then ends the server.
testing_x::Xvfb* x_server = nullptr;
std::string no_display_reason;
fs::path home;

using testing_x::run_until;
using testing_x::js;

bool wait_loaded(WebKitWebView* view) {
  return run_until([&] { return !webkit_web_view_is_loading(view) && webkit_web_view_get_uri(view); }) &&
         run_until([&] { return js(view, "return document.readyState") == "\"complete\""; });
}

// A POST to the bridge from the page; returns [status, body text] as JSON.
std::string ipc(WebKitWebView* view, const std::string& path, const std::string& args = "{}") {
  return js(view, "try { const r = await fetch('ipc://localhost/" + path +
                      "', {method: 'POST', headers: {'content-type': 'application/json'}, body: " +
                      util::json::dump_compact(util::json::Json(args)) +
                      "}); return [r.status, await r.text()]; } catch (e) { return ['failed', String(e)]; }");
}

// Pages whose inline scripts the provider hashes, as the build does.
const char* kTestPage = R"(<!doctype html><html><body><script>
  window.hashed = 1;
  window.violations = [];
  document.addEventListener('securitypolicyviolation', (e) => window.violations.push(e.violatedDirective));
  const s = document.createElement('script');
  s.textContent = 'window.injected = 1;';
  document.body.appendChild(s);
</script></body></html>)";

class ShellWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (x_server) return;
    home = testing_x::use_private_home("ostrel-window-test");
    x_server = new testing_x::Xvfb();
    testing_x::open_gtk_display(*x_server, &no_display_reason);
  }

  void SetUp() override {
    if (!no_display_reason.empty()) GTEST_SKIP() << no_display_reason;
  }

  // A shell over `provider`; application commands go to `commands` (the real dispatcher when empty).
  std::unique_ptr<shell::WebKitShell> make_shell(assets::Provider provider, shell::CommandHandler commands = {},
                                                 const std::string& profile = "profile") {
    contexts.push_back(std::make_unique<shell::Context>(lib::build_context(std::move(provider))));
    shell::WebKitShellOptions o;
    o.context = contexts.back().get();
    o.state = &fakes::test_state();
    o.commands = commands ? commands : shell::CommandHandler(offline_dispatcher);
    o.opener = [this](const std::string& url) {
      opened.push_back(url);
      return lib::Status();
    };
    o.data_dir = home / profile / "data";
    o.cache_dir = home / profile / "cache";
    return std::make_unique<shell::WebKitShell>(std::move(o));
  }

  // The real dispatcher, except for the commands that reach outside services: this program has no
  // fakes of them, so they are refused.
  static void offline_dispatcher(lib::Call c) {
    for (const char* name : {"get_versions", "search_modrinth", "add_extra_mod", "sign_in"})
      if (c.name == name) return c.respond(lib::reject_with_refusal("no outside services in this test"));
    lib::invoke_handler(fakes::test_state(), std::move(c));
  }

  static assets::Provider test_pages() { return assets::Provider::from_files({{"/index.html", kTestPage}}); }

  std::vector<std::unique_ptr<shell::Context>> contexts;
  std::vector<std::string> opened;
};

TEST_F(ShellWindow, MainWindowAsConfigured) {
  auto app = make_shell(test_pages());
  app->create_main_window();
  GtkWindow* win = app->gtk_window("main");
  ASSERT_NE(win, nullptr);
  ASSERT_TRUE(run_until([&] { return gtk_widget_get_mapped(GTK_WIDGET(win)); }));
  EXPECT_STREQ(gtk_window_get_title(win), "Ostrel");
  EXPECT_FALSE(gtk_window_get_decorated(win));
  EXPECT_TRUE(gtk_window_get_resizable(win));
  int w = 0, h = 0, x = 0, y = 0;
  gtk_window_get_size(win, &w, &h);
  EXPECT_EQ(w, 1200);
  EXPECT_EQ(h, 760);
  gtk_window_get_position(win, &x, &y);
  EXPECT_EQ(x, (1600 - 1200) / 2);  // centred on the 1600 × 1000 screen
  EXPECT_EQ(y, (1000 - 760) / 2);
  GdkRGBA bg;
  webkit_web_view_get_background_color(app->web_view("main"), &bg);
  EXPECT_EQ(static_cast<int>(bg.red * 255 + 0.5), 7);
  EXPECT_EQ(static_cast<int>(bg.green * 255 + 0.5), 7);
  EXPECT_EQ(static_cast<int>(bg.blue * 255 + 0.5), 7);
  EXPECT_EQ(bg.alpha, 1.0);
  EXPECT_NE(gtk_window_get_icon(win), nullptr);
  EXPECT_STREQ(webkit_web_view_get_uri(app->web_view("main")), "ostrel://localhost/");

  // The user cannot shrink it below 980 × 640.
  gtk_window_resize(win, 500, 300);
  run_until([&] {
    gtk_window_get_size(win, &w, &h);
    return w != 1200 || h != 760;
  });
  gtk_window_get_size(win, &w, &h);
  EXPECT_EQ(w, 980);
  EXPECT_EQ(h, 640);
}

// Xvfb draws through Mesa's software GL: the probe names a software renderer, and the shell's
// window takes the cheaper path (CPU painting for the web process it starts, damage tracking on
// the view), with the page loading and running as on any other path.
TEST_F(ShellWindow, SoftwareRenderingTakesTheCheaperPath) {
  const shell::RenderProbe probe = shell::probe_rendering();
  EXPECT_TRUE(shell::choose_render_path(probe).software) << "renderer: \"" << probe.gl_renderer << "\"";
  if (probe.gl_context) EXPECT_TRUE(shell::is_software_renderer(probe.gl_renderer)) << probe.gl_renderer;

  ::unsetenv(shell::kCpuRenderingEnv);  // as for a player who never set it
  auto app = make_shell(test_pages());
  const char* cpu = std::getenv(shell::kCpuRenderingEnv);
  ASSERT_NE(cpu, nullptr);
  EXPECT_STREQ(cpu, "1");
  app->create_main_window();
  WebKitWebView* view = app->web_view("main");
  ASSERT_NE(view, nullptr);
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  WebKitFeatureList* features = webkit_settings_get_all_features();
  bool found = false;
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (std::string_view(webkit_feature_get_identifier(feature)) != shell::kDamageFeature) continue;
    found = true;
    EXPECT_TRUE(webkit_settings_get_feature_enabled(settings, feature));
  }
  webkit_feature_list_unref(features);
  EXPECT_TRUE(found) << "this web view has no feature " << shell::kDamageFeature;
  ASSERT_TRUE(wait_loaded(view));
  EXPECT_EQ(js(view, "return window.hashed"), "1");
}

TEST_F(ShellWindow, EmbeddedUiLoadsAndCallsCommands) {
  auto app = make_shell(assets::Provider::embedded());
  app->create_main_window();
  WebKitWebView* view = app->web_view("main");
  ASSERT_TRUE(wait_loaded(view));
  EXPECT_EQ(js(view, "return location.origin"), "\"ostrel://localhost\"");
  // The page's start-up script runs under the policy because its hash is in it: the app mounts.
  EXPECT_TRUE(run_until([&] { return js(view, "return document.querySelector('.titlebar') !== null") == "true"; }));

  // The page's policy header is the one the asset provider adds.
  std::string policy = js(view, "const r = await fetch('/'); return r.headers.get('content-security-policy')");
  EXPECT_EQ(policy, util::json::dump_compact(util::json::Json(assets::serve(*contexts[0]->assets, "/").csp)));

  EXPECT_EQ(ipc(view, "analytics_track", R"({"name":"test.event","props":{}})"), R"([200,"null"])");
  std::string settings = ipc(view, "get_settings");
  EXPECT_TRUE(settings.starts_with("[200,")) << settings;
  EXPECT_EQ(ipc(view, "dev_play"), R"([422,"\"Command dev_play not found\""])");
  EXPECT_EQ(ipc(view, "__shell/app_version"), "[200,\"\\\"" + contexts[0]->config.version + "\\\"\"]");
  EXPECT_EQ(ipc(view, "__shell/is_maximized"), R"([200,"false"])");
  EXPECT_EQ(ipc(view, "__shell/set_title", R"({"value":"x"})"),
            R"([422,"\"Command plugin:window|set_title not allowed by ACL\""])");
  EXPECT_EQ(ipc(view, "__shell/open_url", R"({"url":"https://modrinth.com/mod/sodium"})"), R"([200,"null"])");
  EXPECT_EQ(ipc(view, "__shell/open_url", R"({"url":"http://modrinth.com/mod/sodium"})"),
            R"([422,"\"Not allowed to open url http://modrinth.com/mod/sodium\""])");
  EXPECT_EQ(opened, std::vector<std::string>{"https://modrinth.com/mod/sodium"});
}

TEST_F(ShellWindow, InlineScriptWithoutItsHashDoesNotRun) {
  auto app = make_shell(test_pages());
  app->create_main_window();
  WebKitWebView* view = app->web_view("main");
  ASSERT_TRUE(wait_loaded(view));
  EXPECT_EQ(js(view, "return window.hashed"), "1");
  EXPECT_EQ(js(view, "return window.injected"), "undefined");
  EXPECT_EQ(js(view, "return window.violations"), R"(["script-src-elem"])");
  // Inline style attributes still apply: style-src keeps 'unsafe-inline'.
  EXPECT_EQ(js(view, "const d = document.createElement('div'); d.setAttribute('style', 'width: 17px'); "
                     "document.body.appendChild(d); return d.getBoundingClientRect().width"),
            "17");
}

TEST_F(ShellWindow, RequestsToOtherHostsAreRefused) {
  int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  socklen_t len = sizeof addr;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  std::string origin = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));

  auto app = make_shell(test_pages());
  app->create_main_window();
  WebKitWebView* view = app->web_view("main");
  ASSERT_TRUE(wait_loaded(view));
  std::string fetched = js(view, "try { await fetch('" + origin + "/x'); return 'reached'; } catch (e) { return e.name; }");
  EXPECT_EQ(fetched, "\"TypeError\"");
  std::string xhr = js(view,
                       "return await new Promise((ok) => { const x = new XMLHttpRequest(); "
                       "x.onload = () => ok('reached'); x.onerror = () => ok('refused'); "
                       "try { x.open('GET', '" + origin + "/y'); x.send(); } catch (e) { ok('refused'); } })");
  EXPECT_EQ(xhr, "\"refused\"");
  std::string socket = js(view,
                          "return await new Promise((ok) => { try { const w = new WebSocket('ws://127.0.0.1:" +
                              std::to_string(ntohs(addr.sin_port)) +
                              "/'); w.onopen = () => ok('reached'); w.onerror = () => ok('refused'); } "
                              "catch (e) { ok('refused'); } })");
  EXPECT_EQ(socket, "\"refused\"");
  // Nothing reached the other host.
  EXPECT_LT(::accept(listener, nullptr, nullptr), 0);
  ::close(listener);
}

TEST_F(ShellWindow, OtherOriginsAndWindowsAreRefused) {
  int commands_run = 0;
  auto app = make_shell(test_pages(), [&](lib::Call c) {
    ++commands_run;
    c.respond(lib::resolve_with(lib::Reply()));
  });
  app->create_main_window();
  WebKitWebView* view = app->web_view("main");
  ASSERT_TRUE(wait_loaded(view));
  EXPECT_EQ(ipc(view, "get_settings"), R"([200,"null"])");
  EXPECT_EQ(commands_run, 1);

  // A page of another origin in window "main": its requests still reach the bridge, which refuses.
  webkit_web_view_load_html(view, "<!doctype html><p>elsewhere</p>", "http://remote.example/");
  ASSERT_TRUE(wait_loaded(view));
  EXPECT_EQ(js(view, "return location.origin"), "\"http://remote.example\"");
  EXPECT_EQ(ipc(view, "get_settings"), R"([422,"\"Command get_settings not allowed by ACL\""])");
  EXPECT_EQ(ipc(view, "__shell/close"), R"([422,"\"Command plugin:window|close not allowed by ACL\""])");
  EXPECT_EQ(ipc(view, "__shell/open_url", R"({"url":"https://modrinth.com/x"})"),
            R"([422,"\"Command plugin:opener|open_url not allowed by ACL\""])");
  EXPECT_EQ(commands_run, 1);

  // The local page in a window of another label.
  app->create_window("checkout", "ostrel://localhost/");
  WebKitWebView* other = app->web_view("checkout");
  ASSERT_TRUE(wait_loaded(other));
  EXPECT_EQ(ipc(other, "get_settings"), R"([422,"\"Command get_settings not allowed by ACL\""])");
  EXPECT_EQ(ipc(other, "__shell/close"), R"([422,"\"Command plugin:window|close not allowed by ACL\""])");
  EXPECT_EQ(commands_run, 1);
  EXPECT_NE(app->window("main"), nullptr);
  EXPECT_NE(app->window("checkout"), nullptr);
  EXPECT_TRUE(opened.empty());
}

TEST_F(ShellWindow, EventsReachLocalPagesOnly) {
  auto app = make_shell(test_pages());
  app->create_main_window();
  app->create_window("elsewhere", "ostrel://localhost/");
  WebKitWebView* view = app->web_view("main");
  WebKitWebView* remote = app->web_view("elsewhere");
  ASSERT_TRUE(wait_loaded(view));
  ASSERT_TRUE(wait_loaded(remote));
  webkit_web_view_load_html(remote, "<!doctype html><p>elsewhere</p>", "http://remote.example/");
  ASSERT_TRUE(wait_loaded(remote));
  const char* collect = "window.got = []; window.__ostrelEvent = (n, p) => window.got.push([n, p]); return true";
  ASSERT_EQ(js(view, collect), "true");
  ASSERT_EQ(js(remote, collect), "true");

  std::thread([] { fakes::test_state().events.emit("setup://progress", {{"phase", "libraries"}, {"done_files", 3}}); }).join();
  ASSERT_TRUE(run_until([&] { return js(view, "return window.got.length") == "1"; }));
  EXPECT_EQ(js(view, "return window.got"), R"([["setup://progress",{"phase":"libraries","done_files":3}]])");
  EXPECT_EQ(js(remote, "return window.got.length"), "0");
}

TEST_F(ShellWindow, TheCheckoutWindowHasNoCommandRights) {
  int commands_run = 0;
  auto app = make_shell(test_pages(), [&](lib::Call c) {
    ++commands_run;
    c.respond(lib::resolve_with(lib::Reply()));
  });
  app->create_main_window();
  app->register_checkout_opener();
  WebKitWebView* view = app->web_view("main");
  ASSERT_TRUE(wait_loaded(view));

  // Only an https page of the web store opens it.
  for (const char* url : {"http://store.ostrel.dev/checkout", "https://store.ostrel.dev.example/checkout",
                          "https://elsewhere.example/checkout", "ostrel://localhost/"})
    EXPECT_EQ(app->open_checkout_window(url), nullptr) << url;
  EXPECT_EQ(app->window(shell::kCheckoutLabel), nullptr);

  // The store link's request (from its own thread) reaches the shell's hook.
  std::thread([] { store_ipc::open_checkout_window(fakes::test_state(), "https://store.ostrel.dev/checkout?item=cape"); })
      .join();
  ASSERT_TRUE(run_until([&] { return app->window(shell::kCheckoutLabel) != nullptr; }));
  WebKitWebView* checkout = app->web_view(shell::kCheckoutLabel);
  EXPECT_EQ(std::string(webkit_web_view_get_uri(checkout)), "https://store.ostrel.dev/checkout?item=cape");
  // The store is out of reach here: no error page for its failed loads, which could otherwise
  // replace the local page loaded below.
  g_signal_connect(checkout, "load-failed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer) -> gboolean { return TRUE; }),
                   nullptr);
  // A second request reuses the window.
  EXPECT_EQ(app->open_checkout_window("https://store.ostrel.dev/checkout?item=hat"), app->window(shell::kCheckoutLabel));
  EXPECT_EQ(std::string(webkit_web_view_get_uri(checkout)), "https://store.ostrel.dev/checkout?item=hat");
  ASSERT_TRUE(run_until([&] { return !webkit_web_view_is_loading(checkout); }));

  // Even with the embedded UI in it, the window gets no command and no event.
  webkit_web_view_load_uri(checkout, "ostrel://localhost/");
  ASSERT_TRUE(run_until([&] { return std::string_view(webkit_web_view_get_uri(checkout)) == "ostrel://localhost/"; }));
  ASSERT_TRUE(wait_loaded(checkout));
  ASSERT_TRUE(run_until([&] { return js(checkout, "return location.origin") == "\"ostrel://localhost\""; }));
  EXPECT_EQ(ipc(checkout, "get_settings"), R"([422,"\"Command get_settings not allowed by ACL\""])");
  EXPECT_EQ(ipc(checkout, "__shell/close"), R"([422,"\"Command plugin:window|close not allowed by ACL\""])");
  EXPECT_EQ(ipc(checkout, "__shell/open_url", R"({"url":"https://modrinth.com/x"})"),
            R"([422,"\"Command plugin:opener|open_url not allowed by ACL\""])");
  EXPECT_EQ(commands_run, 0);
  EXPECT_TRUE(opened.empty());
  const char* collect = "window.got = []; window.__ostrelEvent = (n, p) => window.got.push([n, p]); return true";
  ASSERT_EQ(js(view, collect), "true");
  ASSERT_EQ(js(checkout, collect), "true");
  std::thread([] { fakes::test_state().events.emit("setup://progress", {{"phase", "libraries"}}); }).join();
  ASSERT_TRUE(run_until([&] { return js(view, "return window.got.length") == "1"; }));
  EXPECT_EQ(js(checkout, "return window.got.length"), "0");
  // The main window keeps its rights.
  EXPECT_EQ(ipc(view, "get_settings"), R"([200,"null"])");

  // Once the shell is gone, a request only emits its event (as without a window).
  app.reset();
  std::thread([] { store_ipc::open_checkout_window(fakes::test_state(), "https://store.ostrel.dev/checkout"); }).join();
}

TEST_F(ShellWindow, CloseEndsTheWindowAndSecondLaunchPresentsIt) {
  auto app = make_shell(test_pages());
  app->create_main_window();
  GtkWindow* win = app->gtk_window("main");
  ASSERT_TRUE(wait_loaded(app->web_view("main")));

  gtk_widget_hide(GTK_WIDGET(win));
  ASSERT_FALSE(gtk_widget_get_mapped(GTK_WIDGET(win)));
  lib::on_second_instance(*app, {"--ignored"}, "/");
  EXPECT_TRUE(run_until([&] { return gtk_widget_get_mapped(GTK_WIDGET(win)); }));

  // The page goes with the window, so its answer is not awaited.
  const char* close = "fetch('ipc://localhost/__shell/close', {method: 'POST', body: '{}'}); true";
  webkit_web_view_evaluate_javascript(app->web_view("main"), close, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(run_until([&] { return app->window("main") == nullptr; }));
}

TEST_F(ShellWindow, LinksForANewWindowOpenInTheBrowserWithinScope) {
  auto app = make_shell(test_pages());
  app->create_main_window();
  WebKitWebView* view = app->web_view("main");
  ASSERT_TRUE(wait_loaded(view));
  auto click = [&](const std::string& href, const std::string& target, const std::string& init = "{}") {
    return js(view, "const a = document.createElement('a'); a.href = '" + href + "'; a.target = '" + target +
                        "'; a.textContent = 'x'; document.body.appendChild(a); "
                        "a.dispatchEvent(new MouseEvent('click', Object.assign({bubbles: true, cancelable: true, "
                        "button: 0}, " + init + "))); return true");
  };
  ASSERT_EQ(click("https://modrinth.com/mod/sodium", "_blank"), "true");
  ASSERT_TRUE(run_until([&] { return opened.size() == 1; }));
  EXPECT_EQ(opened[0], "https://modrinth.com/mod/sodium");
  // Ctrl asks for a new window as target "_blank" does.
  ASSERT_EQ(click("https://ostrel.dev/legal", "", "{ctrlKey: true}"), "true");
  ASSERT_TRUE(run_until([&] { return opened.size() == 2; }));
  EXPECT_EQ(opened[1], "https://ostrel.dev/legal");

  // Outside the scope, or another kind of link: nothing opens and the page stays.
  for (const char* href : {"https://example.com/", "http://modrinth.com/mod/x", "mailto:someone@example.com"})
    ASSERT_EQ(click(href, "_blank"), "true");
  ASSERT_EQ(click("https://modrinth.com/mod/alt", "_blank", "{altKey: true}"), "true");
  // A marker call that is in scope: once it is opened, the calls before it have been answered.
  ASSERT_EQ(click("https://modrinth.com/marker", "_blank"), "true");
  ASSERT_TRUE(run_until([&] { return opened.size() == 3; }));
  EXPECT_EQ(opened[2], "https://modrinth.com/marker");
  EXPECT_STREQ(webkit_web_view_get_uri(view), "ostrel://localhost/");
  EXPECT_EQ(app->window("main") != nullptr, true);
}

TEST_F(ShellWindow, ResizeIsReportedToThePage) {
  auto app = make_shell(test_pages());
  app->create_main_window();
  WebKitWebView* view = app->web_view("main");
  ASSERT_TRUE(wait_loaded(view));
  ASSERT_EQ(js(view, "window.got = []; window.__ostrelEvent = (n, p) => window.got.push([n, p]); return true"), "true");
  gtk_window_resize(app->gtk_window("main"), 1300, 800);
  ASSERT_TRUE(run_until([&] { return js(view, "return window.got.length > 0") == "true"; }));
  EXPECT_EQ(js(view, "const [n, p] = window.got.at(-1); return [n, p.width, p.height]"), R"(["window://resized",1300,800])");
}

TEST_F(ShellWindow, LocalStorageSurvivesARestart) {
  {
    auto first = make_shell(test_pages(), {}, "kept");
    first->create_main_window();
    ASSERT_TRUE(wait_loaded(first->web_view("main")));
    EXPECT_EQ(js(first->web_view("main"), "localStorage.setItem('ostrel.cape.draft', 'kept'); return true"), "true");
    // Give the storage its moment to reach the disk, as a closing window does.
    webkit_web_view_try_close(first->web_view("main"));
    run_until([&] { return first->window("main") == nullptr; });
  }
  auto second = make_shell(test_pages(), {}, "kept");
  second->create_main_window();
  ASSERT_TRUE(wait_loaded(second->web_view("main")));
  EXPECT_EQ(js(second->web_view("main"), "return localStorage.getItem('ostrel.cape.draft')"), "\"kept\"");
}

#ifdef OSTREL_HAVE_XTEST
// Drags files from a source window of this process onto window "main" with a pointer driven by
// XTest, as a file manager would.
struct Pointer {
  Display* x;
  void move(int px, int py) {
    XTestFakeMotionEvent(x, -1, px, py, CurrentTime);
    XFlush(x);
    settle();
  }
  void button(bool down) {
    XTestFakeButtonEvent(x, 1, down ? True : False, CurrentTime);
    XFlush(x);
    settle();
  }
  // Lets the toolkit handle what the server sent (a few passes of the loop).
  static void settle() {
    int passes = 0;
    run_until([&] {
      while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
      return ++passes > 5;
    });
  }
};

TEST_F(ShellWindow, FilesDraggedOntoTheWindowReachThePage) {
  auto app = make_shell(test_pages());
  app->create_main_window();
  WebKitWebView* view = app->web_view("main");
  ASSERT_TRUE(wait_loaded(view));
  ASSERT_EQ(js(view, "window.got = []; window.__ostrelEvent = (n, p) => window.got.push([n, p]); return true"), "true");

  GtkWidget* source = testing_x::show_drag_source({"file:///tmp/skin%20one.png", "file:///tmp/cape.PNG"});
  ASSERT_TRUE(source);

  Pointer p{gdk_x11_display_get_xdisplay(gdk_display_get_default())};
  // Onto the page and dropped there.
  p.move(60, 50);
  ASSERT_TRUE(testing_x::pointer_over(source));
  p.button(true);
  for (int step = 1; step <= 12; ++step) p.move(60 + step * 40, 50 + step * 30);
  ASSERT_TRUE(testing_x::drag_accepted(source)) << "the window never took the drag";
  p.button(false);
  ASSERT_TRUE(run_until([&] { return js(view, "return window.got.some(([n]) => n === 'drag://drop')") == "true"; }));
  std::string names = js(view, "return [...new Set(window.got.map(([n]) => n))]");
  EXPECT_EQ(names, R"(["drag://enter","drag://over","drag://drop"])");
  EXPECT_EQ(js(view, "return window.got.at(-1)[1].paths"), R"(["/tmp/skin one.png","/tmp/cape.PNG"])");
  EXPECT_EQ(js(view, "return window.got[0][0]"), R"("drag://enter")");

  // Over the page and back out: a leave, and no drop.
  ASSERT_EQ(js(view, "window.got = []; return true"), "true");
  p.move(60, 50);
  ASSERT_TRUE(testing_x::pointer_over(source));
  p.button(true);
  for (int step = 1; step <= 12; ++step) p.move(60 + step * 40, 50 + step * 30);
  for (int step = 11; step >= 0; --step) p.move(60 + step * 40, 50 + step * 30);
  p.button(false);
  ASSERT_TRUE(run_until([&] { return js(view, "return window.got.some(([n]) => n === 'drag://leave')") == "true"; }));
  EXPECT_EQ(js(view, "return [...new Set(window.got.map(([n]) => n))]"), R"(["drag://enter","drag://over","drag://leave"])");
  gtk_widget_destroy(source);
}
#endif

}  // namespace
