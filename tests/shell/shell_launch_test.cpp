// The launcher as a player starts it: the real executable on a private X server (window "main"
// as configured, a second launch handing over and ending with status 0), and on a machine with
// no display (the bridge serving the same UI under the same policy).
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

#include "assets/provider.hpp"
#include "assets/serve.hpp"
#include <nlohmann/json.hpp>

#include "child.hpp"
#include "support/wait.hpp"
#include "xvfb.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string read_text(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool eventually(const std::function<bool()>& done) { return support::wait_until(done, support::kEventCeiling, 50ms); }

// One run of the launcher with its own environment; output goes to files. It is ended with the
// test program, together with the web view's helper processes it started.
class Launcher {
 public:
  Launcher(std::map<std::string, std::string> env, std::vector<std::string> args, const fs::path& logs,
           const std::string& name)
      : out_(logs / (name + ".out")), err_(logs / (name + ".err")), child_(spawn(std::move(env), std::move(args))) {}
  // The exit status once it has ended within `limit`; -1 while it still runs.
  int wait(std::chrono::seconds limit) { return child_.wait(limit); }
  bool running() { return child_.running(); }
  void terminate() { child_.signal(SIGTERM); }
  std::string out() const { return read_text(out_); }
  std::string err() const { return read_text(err_); }
  pid_t pid() const { return child_.pid(); }

 private:
  test_procs::Spawn spawn(std::map<std::string, std::string> env, std::vector<std::string> args) const {
    args.insert(args.begin(), OSTREL_BIN);
    return {std::move(args), std::move(env), out_.string(), err_.string()};
  }
  fs::path out_, err_;
  test_procs::Child child_;
};

struct Home {
  fs::path root;
  explicit Home(const std::string& name) {
    root = fs::temp_directory_path() / ("ostrel-launch-" + name + "-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(root, ec);
    for (const char* d : {"home", "data", "cache", "config", "run", "logs"}) fs::create_directories(root / d);
    fs::permissions(root / "run", fs::perms::owner_all);
  }
  // Helper processes of the web view may still be writing their caches as the launcher exits:
  // removal is best effort and tries again rather than ending the test program.
  ~Home() {
    for (int attempt = 0; attempt < 5; ++attempt) {
      std::error_code ec;
      fs::remove_all(root, ec);
      if (!ec) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }
  std::map<std::string, std::string> env(const std::string& display) const {
    std::map<std::string, std::string> e = {
        {"HOME", (root / "home").string()},
        {"XDG_DATA_HOME", (root / "data").string()},
        {"XDG_CACHE_HOME", (root / "cache").string()},
        {"XDG_CONFIG_HOME", (root / "config").string()},
        {"XDG_RUNTIME_DIR", (root / "run").string()},
        {"PATH", "/usr/local/bin:/usr/bin:/bin"},
        {"ASAN_OPTIONS", "detect_leaks=0"},
    };
    if (!display.empty()) e["DISPLAY"] = display;
    return e;
  }
};

// Windows may go away between listing and asking about them (GTK makes and drops short-lived
// ones): such a BadWindow answer is no failure, whereas Xlib's default handler ends the program.
int ignore_vanished_windows(Display*, XErrorEvent* e) {
  if (e->error_code == BadWindow) return 0;
  std::fprintf(stderr, "X error %d (request %d)\n", e->error_code, e->request_code);
  std::abort();
}

// The top-level X window titled `title` that is `width` wide (GTK also keeps a small unmapped
// leader window under the same name).
Window find_window(Display* d, const char* title, int width) {
  XSetErrorHandler(ignore_vanished_windows);
  Window root = DefaultRootWindow(d), parent, *children = nullptr;
  unsigned n = 0;
  Window found = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &n)) return 0;
  for (unsigned i = 0; i < n && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(d, children[i], &name) && name) {
      XWindowAttributes a;
      if (std::string(name) == title && XGetWindowAttributes(d, children[i], &a) && a.width == width)
        found = children[i];
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

bool viewable(Display* d, Window w) {
  XWindowAttributes a;
  return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

struct HttpAnswer {
  int status = 0;
  std::map<std::string, std::string> headers;  // lower-case names
  std::string body;
};

HttpAnswer http_get(int port, const std::string& path) {
  HttpAnswer answer;
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return answer;
  }
  std::string req = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\nConnection: close\r\n\r\n";
  (void)!::write(fd, req.data(), req.size());
  std::string raw;
  char buf[65536];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) raw.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  std::size_t end = raw.find("\r\n\r\n");
  if (end == std::string::npos) return answer;
  std::istringstream head(raw.substr(0, end));
  std::string line;
  std::getline(head, line);
  answer.status = std::atoi(line.substr(line.find(' ') + 1).c_str());
  while (std::getline(head, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    answer.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
  }
  answer.body = raw.substr(end + 4);
  return answer;
}

TEST(Launch, WindowMainAndASecondLaunch) {
  testing_x::Xvfb x;
  std::string why;
  if (!x.start(&why)) GTEST_SKIP() << why;
  Home home("window");
  Launcher first(home.env(x.display()), {}, home.root / "logs", "first");

  Display* d = XOpenDisplay(x.display().c_str());
  ASSERT_NE(d, nullptr);
  // GTK makes and drops windows while we look through them: a window gone between listing and
  // asking is no finding, not a reason for Xlib to end the program.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  Window w = 0;
  ASSERT_TRUE(eventually([&] { return (w = find_window(d, "Ostrel", 1200)) && viewable(d, w); }))
      << first.err();

  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(d, w, &a));
  EXPECT_EQ(a.width, 1200);
  EXPECT_EQ(a.height, 760);
  EXPECT_EQ(a.x, (1600 - 1200) / 2);
  EXPECT_EQ(a.y, (1000 - 760) / 2);
  XSizeHints hints;
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(d, w, &hints, &supplied));
  ASSERT_TRUE(hints.flags & PMinSize);
  EXPECT_EQ(hints.min_width, 980);
  EXPECT_EQ(hints.min_height, 640);
  EXPECT_FALSE(hints.flags & PMaxSize);
  // Frameless: the Motif hints ask for no decorations.
  Atom motif = XInternAtom(d, "_MOTIF_WM_HINTS", True);
  ASSERT_NE(motif, static_cast<Atom>(None));
  Atom type;
  int format;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(d, w, motif, 0, 5, False, AnyPropertyType, &type, &format, &items, &after, &data),
            Success);
  ASSERT_GE(items, 3u);
  auto* fields = reinterpret_cast<unsigned long*>(data);
  EXPECT_TRUE(fields[0] & 2);  // decorations given
  EXPECT_EQ(fields[2], 0u);    // none
  XFree(data);

  // Hide the window as a minimise does, then launch again.
  XUnmapWindow(d, w);
  XSync(d, False);
  ASSERT_TRUE(eventually([&] { return !viewable(d, w); }));

  // The second launch has a data home of its own: it must hand over before touching any of it.
  Home second_home("second");
  auto env = home.env(x.display());
  env["XDG_DATA_HOME"] = (second_home.root / "data").string();
  Launcher second(env, {"--some-flag", "ignored"}, home.root / "logs", "second");
  EXPECT_EQ(second.wait(support::kEventCeiling), 0) << second.err();
  EXPECT_TRUE(eventually([&] { return viewable(d, w); })) << "the running window was not presented again";
  EXPECT_TRUE(fs::is_empty(second_home.root / "data"));
  EXPECT_TRUE(first.running());

  XCloseDisplay(d);
  first.terminate();
  first.wait(support::kEventCeiling);
}

TEST(Launch, WithoutADisplayTheBridgeServesTheUi) {
  Home home("headless");
  Launcher app(home.env(""), {}, home.root / "logs", "headless");
  std::smatch m;
  std::string out;
  static const std::regex address(R"(Open (http://127\.0\.0\.1:(\d+))/\?token=([0-9a-f]+) in a browser)");
  ASSERT_TRUE(eventually([&] {
    out = app.out();
    return std::regex_search(out, m, address) || !app.running();
  })) << app.err();
  ASSERT_TRUE(std::regex_search(out, m, address)) << out << app.err();
  EXPECT_NE(app.err().find("ostrel: no display found \u2014 starting without a window"), std::string::npos) << app.err();
  std::string origin = m[1];
  int port = std::stoi(m[2]);

  HttpAnswer page = http_get(port, "/?token=" + std::string(m[3]));
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.headers["content-type"].substr(0, 9), "text/html");
  assets::Provider embedded = assets::Provider::embedded();
  assets::Response expected = assets::serve(embedded, "/", origin);
  EXPECT_EQ(page.body, expected.body);
  EXPECT_EQ(page.headers["content-security-policy"], expected.csp);
  EXPECT_NE(expected.csp.find("connect-src 'self' ipc: " + origin + ";"), std::string::npos);

  HttpAnswer deep = http_get(port, "/skins/some/route");
  EXPECT_EQ(deep.status, 200);
  EXPECT_EQ(deep.body, expected.body);

  app.terminate();
  EXPECT_EQ(app.wait(support::kEventCeiling), 0);
}

}  // namespace

namespace {

// Runs the launcher without a display until it serves, then stops it; the queue's event names.
std::vector<std::pair<std::string, std::string>> start_up_events(Home& home) {
  {
    Launcher app(home.env(""), {}, home.root / "logs", "events");
    EXPECT_TRUE(eventually([&] { return app.out().find("in a browser") != std::string::npos || !app.running(); }))
        << app.err();
    app.terminate();
    app.wait(support::kEventCeiling);
  }
  std::vector<std::pair<std::string, std::string>> events;
  std::ifstream queue(home.root / "data" / "ostrel" / "analytics-queue.jsonl");
  for (std::string line; std::getline(queue, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object()) events.emplace_back(j.value("name", ""), j.contains("props") ? j["props"].dump() : "");
  }
  return events;
}

TEST(Launch, StartUpEventsUnderConsent) {
  using Events = std::vector<std::pair<std::string, std::string>>;
  {
    // A former installation that said yes: its settings move over, so this is a first run from it.
    Home home("events-former");
    fs::create_directories(home.root / "data" / "brunde");
    std::ofstream(home.root / "data" / "brunde" / "settings.json") << R"({"usage_stats": true})";
    EXPECT_EQ(start_up_events(home),
              (Events{{"launcher.first_run", R"({"from":"brunde"})"}, {"launcher.open", R"({"cold":true})"}}));
    EXPECT_TRUE(fs::exists(home.root / "data" / "ostrel" / "settings.json"));
  }
  {
    Home home("events-known");
    fs::create_directories(home.root / "data" / "ostrel");
    std::ofstream(home.root / "data" / "ostrel" / "settings.json") << R"({"usage_stats": true})";
    EXPECT_EQ(start_up_events(home), (Events{{"launcher.open", R"({"cold":true})"}}));
  }
  {
    Home home("events-declined");
    fs::create_directories(home.root / "data" / "ostrel");
    std::ofstream(home.root / "data" / "ostrel" / "settings.json") << R"({"usage_stats": false})";
    EXPECT_TRUE(start_up_events(home).empty());
  }
}

// A start after a killed save: the temp copies it left (which keep refresh tokens) are gone once
// the launcher serves. While it runs it holds the lock of its bridge file, which names its pid.
TEST(Launch, AStartSweepsTempCopiesAndHoldsItsBridgeFile) {
  Home home("sweep");
  const fs::path data = home.root / "data" / "ostrel";
  fs::create_directories(data);
  const fs::path left[] = {data / ".accounts.dat.0123456789ab.tmp", data / ".accounts.dat.bak.0123456789ab.tmp",
                           data / ".settings.json.0123456789ab.tmp"};
  for (const auto& p : left) std::ofstream(p) << "sealed tokens";
  Launcher app(home.env(""), {}, home.root / "logs", "sweep");
  ASSERT_TRUE(eventually([&] { return app.out().find("in a browser") != std::string::npos || !app.running(); }))
      << app.err();
  for (const auto& p : left) EXPECT_FALSE(fs::exists(p)) << p;

  const fs::path bridge_file = home.root / "run" / "ostrel" / "bridge.json";
  auto j = nlohmann::json::parse(std::ifstream(bridge_file), nullptr, false);
  ASSERT_TRUE(j.is_object());
  EXPECT_GT(j.value("pid", 0), 0);
  int fd = ::open(bridge_file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_NE(::flock(fd, LOCK_SH | LOCK_NB), 0);  // held by the running launcher
  ::close(fd);
  app.terminate();
  EXPECT_EQ(app.wait(support::kEventCeiling), 0);
  EXPECT_FALSE(fs::exists(bridge_file));
}

// The highest resident memory of a process so far, in KiB (VmHWM).
long peak_resident_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// 250 MiB bodies behind heads the bridge refuses (a foreign Host and Origin, no token) leave the
// launcher's peak memory where it was: they are refused after the head and never held.
TEST(Launch, RefusedBodiesDoNotRaiseThePeakMemory) {
  Home home("peak");
  Launcher app(home.env(""), {}, home.root / "logs", "peak");
  std::smatch m;
  std::string out;
  static const std::regex address(R"(Open http://127\.0\.0\.1:(\d+)/\?token=)");
  ASSERT_TRUE(eventually([&] {
    out = app.out();
    return std::regex_search(out, m, address) || !app.running();
  })) << app.err();
  ASSERT_TRUE(std::regex_search(out, m, address)) << out << app.err();
  int port = std::stoi(m[1]);
  EXPECT_EQ(http_get(port, "/").status, 200);  // warmed up: the page has been served once
  std::this_thread::sleep_for(std::chrono::seconds(1));
  long idle = peak_resident_kib(app.pid());
  ASSERT_GT(idle, 0);

  const std::string host = "127.0.0.1:" + std::to_string(port);
  const std::string heads[] = {
      "POST /ipc/set_settings HTTP/1.1\r\nHost: evil.example\r\nOrigin: http://evil.example\r\n",
      "POST /ipc/set_settings HTTP/1.1\r\nHost: " + host + "\r\n",
  };
  std::size_t sent_total = 0;
  for (const auto& head : heads) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    timeval guard{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &guard, sizeof guard);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    std::string start = head + "Content-Length: " + std::to_string(250u << 20) + "\r\n\r\n";
    ::send(fd, start.data(), start.size(), MSG_NOSIGNAL);
    std::string chunk(1u << 20, 'x');
    for (std::size_t sent = 0; sent < (250u << 20);) {
      ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
      if (n <= 0) break;  // cut off by the launcher
      sent += static_cast<std::size_t>(n);
      sent_total += static_cast<std::size_t>(n);
    }
    ::close(fd);
  }
  EXPECT_LT(sent_total, 128u << 20);  // both were cut off long before their 250 MiB
  long after = peak_resident_kib(app.pid());
  EXPECT_LT(after - idle, 8 * 1024) << "peak " << idle << " KiB before, " << after << " KiB after";
  app.terminate();
  EXPECT_EQ(app.wait(support::kEventCeiling), 0);
}

}  // namespace
