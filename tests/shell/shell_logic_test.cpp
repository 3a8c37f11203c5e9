// The shell's parts that need no display: permissions, the command bridge's routing, file drops,
// the opener, the single-instance hand-over and the application context.
#include <gtest/gtest.h>

#include "block_on.hpp"

#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "assets/provider.hpp"
#include "platform/opener.hpp"
#include "platform/single_instance.hpp"
#include "shell/acl.hpp"
#include "shell/context.hpp"
#include "shell/file_drop.hpp"
#include "shell/ipc.hpp"
#include "shell/render_path.hpp"
#include "support/wait.hpp"

namespace fs = std::filesystem;

namespace {

// The name keeps fixtures apart within one process and the pid keeps parallel test processes
// apart. Removing the directory first clears what an earlier run with a reused pid left behind,
// but a second call with the same name in one process also wipes the first caller's files.
fs::path temp_dir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("ostrel-shell-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The last field says whether the page is local. main_local and main_remote differ in that alone,
// so any difference in their results comes from it, while checkout_local differs from main_local
// only in its labels.
const shell::Caller main_local{"main", "main", true};
const shell::Caller main_remote{"main", "main", false};
const shell::Caller checkout_local{"checkout", "checkout", true};

// Pins the exact shape of the built-in table, so a new grant fails here until the count is
// changed, and in the Context test that checks the same number. The seven entries are the five
// plugin keys allowed below plus open_url and is_maximized, which the bridge tests exercise.
// get_settings is therefore allowed without an entry of its own.
TEST(Acl, TableGrantsWindowMainOnly) {
  shell::Acl acl = shell::Acl::built_in();
  EXPECT_EQ(acl.table().size(), 7u);
  EXPECT_TRUE(acl.denied().empty());
  for (const auto& [key, grants] : acl.table()) {
    ASSERT_EQ(grants.size(), 1u) << key;
    EXPECT_TRUE(grants[0].local_only) << key;
    EXPECT_EQ(grants[0].windows, std::vector<std::string>{"main"}) << key;
    // An empty webview list does not block a caller: main_local carries a webview label and is
    // still allowed below.
    EXPECT_TRUE(grants[0].webviews.empty()) << key;
    // A scope is an extra condition on the arguments of a call. Only the URL opener has one, so
    // for the other keys the caller alone decides.
    EXPECT_EQ(grants[0].scope.has_value(), key == "plugin:opener|open_url") << key;
  }
  struct Case {
    const char* key;
    const shell::Caller& caller;
    bool allowed;
  } cases[] = {
      {"plugin:window|close", main_local, true},
      {"plugin:window|minimize", main_local, true},
      {"plugin:window|toggle_maximize", main_local, true},
      {"plugin:window|start_dragging", main_local, true},
      {"plugin:app|version", main_local, true},
      {"plugin:window|close", checkout_local, false},  // another window
      {"plugin:window|close", main_remote, false},     // a remote page
      {"plugin:window|set_title", main_local, false},  // not in the table
      {"plugin:window|set_size", main_local, false},
      {"plugin:updater|check", main_local, false},
      {"plugin:single-instance|focus", main_local, false},
      {"get_settings", main_local, true},              // application commands: local page in main
      {"get_settings", main_remote, false},
      {"get_settings", checkout_local, false},
  };
  for (const auto& c : cases) EXPECT_EQ(acl.allows(c.key, c.caller), c.allowed) << c.key << " " << c.caller.window_label;
  EXPECT_EQ(shell::not_allowed_text("get_settings"), "Command get_settings not allowed by ACL");
}

TEST(Acl, OpenerScope) {
  shell::Acl acl = shell::Acl::built_in();
  const shell::Scope* scope = acl.scope_of("plugin:opener|open_url");
  ASSERT_NE(scope, nullptr);
  EXPECT_EQ(acl.scope_of("plugin:window|close"), nullptr);
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://modrinth.com/mod/sodium", true},
      {"http://modrinth.com/mod/sodium", false},
      {"https://docs.modrinth.com/mod/sodium", false},  // a subdomain is another host
      {"https://modrinth.com", false},                  // the site needs a path
      {"https://ostrel.dev/legal/privacy", true},
      {"https://ostrel.dev.example.com/", false},
      {"https://ostrel.dev@example.com/", false},
      {"https://store.ostrel.dev", true},               // the store's bare origin
      {"https://store.ostrel.dev/", true},
      {"https://store.ostrel.dev/checkout?id=1", true},
      {"http://store.ostrel.dev", false},
      {"https://store.ostrel.dev.example.com", false},
      {"mailto:support@ostrel.dev", false},
      {"tel:+100000000", false},
      {"file:///etc/passwd", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::Acl::url_allowed(*scope, c.url), c.allowed) << c.url;
  shell::Scope deny{{"https://*"}, {"https://modrinth.com/bad*"}};
  EXPECT_TRUE(shell::Acl::url_allowed(deny, "https://modrinth.com/good"));
  EXPECT_FALSE(shell::Acl::url_allowed(deny, "https://modrinth.com/bad/x"));
}

TEST(Wildcard, MatchesWholeText) {
  struct Case {
    const char* pattern;
    const char* text;
    bool match;
  } cases[] = {
      {"main", "main", true},       {"main", "main2", false},   {"main", "mai", false},
      {"*", "", true},              {"*", "any/thing", true},   {"a*c", "abbbc", true},
      {"a*c", "abbbd", false},      {"a*b*c", "aXbYbZc", true}, {"*ab", "aab", true},
      {"https://x/*", "https://x/", true}, {"https://x/*", "https://x", false},
      {"**", "x", true},            {"", "", true},             {"", "x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::wildcard_match(c.pattern, c.text), c.match) << c.pattern << " / " << c.text;
}

// A request path becomes the key that the permission table is asked about. The query is cut off,
// percent escapes are decoded, and names under /__shell/ become plugin keys: the window plugin for
// names such as minimize, with app_version and open_url going to plugins of their own. A missing
// name or an extra slash gives no key.
TEST(IpcRouter, CommandKeys) {
  struct Case {
    const char* path;
    std::optional<std::string> key;
  } cases[] = {
      {"/get_settings", "get_settings"},
      {"/get_settings?x=1", "get_settings"},
      {"/__shell/minimize", "plugin:window|minimize"},
      {"/__shell/set_title", "plugin:window|set_title"},
      {"/__shell/app_version", "plugin:app|version"},
      {"/__shell/open_url", "plugin:opener|open_url"},
      {"/plugin%3Awindow%7Cclose", "plugin:window|close"},
      {"/", std::nullopt},
      {"", std::nullopt},
      {"/a/b", std::nullopt},
      {"/__shell/", std::nullopt},
      {"/__shell/a/b", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::IpcRouter::command_key(c.path), c.key) << c.path;
}

// Stands in for a real window by counting calls. Only the maximized state is really kept, because
// the tests read it back through is_maximized after a toggle.
class FakeWindow : public shell::Window {
 public:
  // The view points into label_, so it holds only until a test assigns a new label.
  std::string_view label() const override { return label_; }
  void minimize() override { ++minimized; }
  void toggle_maximize() override { maximized = !maximized; }
  void close() override { ++closed; }
  bool is_maximized() const override { return maximized; }
  void start_dragging() override { ++dragged; }
  void restore_and_focus() override {}
  std::string label_ = "main";
  int minimized = 0, closed = 0, dragged = 0;
  bool maximized = false;
};

// Collects the one answer of a request (answers may come from another thread).
struct Answer {
  // A promise takes one value and hands out one future, so an Answer serves a single request. A
  // second reply would throw from set_value.
  std::promise<lib::Outcome> promise;
  lib::Responder responder() {
    // The callback keeps a pointer to this Answer, which must therefore stay alive until the reply
    // has arrived. Waiting in get() in the same scope ensures that.
    return [this](lib::Outcome o) { promise.set_value(std::move(o)); };
  }
  lib::Outcome get() {
    auto f = promise.get_future();
    // The wait has a ceiling so that a lost reply is reported as a failed check. EXPECT is used
    // because the ASSERT macros return without a value and cannot stand in a function that returns
    // one.
    EXPECT_EQ(f.wait_for(support::kEventCeiling), std::future_status::ready);
    return f.get();
  }
};

// GoogleTest builds a new fixture for each test, so the recorded calls, opened URLs and window
// counters start from nothing. The order of members matters: the bridge comes after the state its
// handlers use, so it is built later and destroyed earlier.
struct BridgeFixture : ::testing::Test {
  shell::Acl acl = shell::Acl::built_in();
  std::vector<lib::Call> calls;
  std::vector<std::string> opened;
  // Left as constructed it counts as success, which lets the first open in OpenUrlWithinScope
  // resolve. A test assigns a failure to see how the bridge reports it.
  lib::Status opener_result;
  // Guards opened while the opener callback writes it, since that callback may run on another
  // thread. Tests read opened only after the answer has come back, when the write is done.
  std::mutex lock;
  shell::IpcRouter bridge{acl, "0.2.0",
                       [this](lib::Call c) {
                         // The call is recorded before it is answered, so once call() returns in a
                         // test the entry is already in the list.
                         calls.push_back(c);
                         // The reply is a JSON string, so the page receives it with its quotes:
                         // the body is "done" in quotes, six characters long.
                         c.respond(lib::resolve_with(lib::Reply(util::json::Json("done"))));
                       },
                       [this](const std::string& url) -> lib::Status {
                         std::lock_guard l(lock);
                         opened.push_back(url);
                         return opener_result;
                       },
                       &fakes::test_runtime()};
  FakeWindow window;

  // Turns the callback interface into a plain function: it sends one request for the fixture's
  // window and blocks until the reply comes. The Answer lives on this stack frame, which is why
  // get() has to finish before the function returns.
  lib::Outcome call(const std::string& path, const shell::Caller& caller, std::string body = "{}", bool bytes = false) {
    Answer a;
    bridge.handle({path, std::move(body), bytes, caller}, &window, a.responder());
    return a.get();
  }
};

TEST_F(BridgeFixture, ApplicationCommandsOnlyFromTheLocalPageInMain) {
  lib::Outcome ok = call("/get_settings", main_local, R"({"a":1})");
  EXPECT_TRUE(ok.resolved);
  EXPECT_EQ(ok.body, "\"done\"");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name, "get_settings");
  EXPECT_EQ(calls[0].args_json, R"({"a":1})");
  EXPECT_FALSE(calls[0].bytes_payload);

  // One caller has the right window but a remote page, the other a local page in the wrong window.
  // Each fault is enough for a refusal, and the refusal is itself a JSON string, so the page can
  // parse it like any reply.
  for (const shell::Caller* caller : {&main_remote, &checkout_local}) {
    lib::Outcome refused = call("/get_settings", *caller);
    EXPECT_FALSE(refused.resolved);
    EXPECT_EQ(refused.content_type, "application/json");
    EXPECT_EQ(refused.body, "\"Command get_settings not allowed by ACL\"");
  }
  EXPECT_EQ(calls.size(), 1u);  // the refused calls never ran

  // The hex escape ends at the P, which is not a hex digit, so the body is the byte 0x89 followed
  // by PNG. The last argument marks it as raw bytes, and the flag must reach the command.
  call("/skin_import_file", main_local, "\x89PNG", true);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[1].bytes_payload);
  // An empty body reaches the command as an empty JSON object, so a command without arguments
  // still gets text that parses.
  call("/get_accounts", main_local, "");
  EXPECT_EQ(calls[2].args_json, "{}");
}

TEST_F(BridgeFixture, WindowOperations) {
  EXPECT_EQ(call("/__shell/is_maximized", main_local).body, "false");
  EXPECT_EQ(call("/__shell/toggle_maximize", main_local).body, "null");
  EXPECT_EQ(call("/__shell/is_maximized", main_local).body, "true");
  // Only what the page calls is granted.
  EXPECT_EQ(call("/__shell/internal_toggle_maximize", main_local).body,
            "\"Command plugin:window|internal_toggle_maximize not allowed by ACL\"");
  // Still true from the first toggle. Had the refused internal_toggle_maximize reached the window,
  // the state would have flipped back to false.
  EXPECT_TRUE(window.maximized);
  call("/__shell/toggle_maximize", main_local);
  EXPECT_FALSE(window.maximized);
  call("/__shell/minimize", main_local);
  call("/__shell/start_dragging", main_local);
  // The escapes decode to a colon and a bar, so this is the key plugin:window|close and takes the
  // same route as /__shell/close.
  call("/plugin%3Awindow%7Cclose", main_local);
  EXPECT_EQ(window.minimized, 1);
  EXPECT_EQ(window.dragged, 1);
  EXPECT_EQ(window.closed, 1);

  lib::Outcome title = call("/__shell/set_title", main_local, R"({"value":"x"})");
  EXPECT_FALSE(title.resolved);
  EXPECT_EQ(title.body, "\"Command plugin:window|set_title not allowed by ACL\"");
  // From here both close requests are refused, one for its window and one for its remote page. The
  // count checked afterwards stays at the 1 left by the allowed close above.
  window.label_ = "checkout";
  EXPECT_EQ(call("/__shell/close", checkout_local).body, "\"Command plugin:window|close not allowed by ACL\"");
  EXPECT_EQ(call("/__shell/close", main_remote).body, "\"Command plugin:window|close not allowed by ACL\"");
  EXPECT_EQ(window.closed, 1);

  EXPECT_EQ(call("/__shell/app_version", main_local).body, "\"0.2.0\"");
  lib::Outcome menu = call("/plugin%3Amenu%7Cnew", main_local);  // the page never calls it
  EXPECT_FALSE(menu.resolved);
  EXPECT_EQ(menu.body, "\"Command plugin:menu|new not allowed by ACL\"");
  // A path without a command key must still be answered, with a failure. Without a reply, call()
  // would run into its time limit.
  lib::Outcome bad = call("/", main_local);
  EXPECT_FALSE(bad.resolved);
  // Window, version and refused requests end inside the bridge, so none of them may show up at the
  // application's command handler.
  EXPECT_TRUE(calls.empty());
}

// Permission depends on the caller, not on the window, so these requests pass the check and only
// then meet the null window. An action then answers null as it would after running, and the query
// answers false.
TEST_F(BridgeFixture, WindowOperationsWithoutAWindowChangeNothing) {
  Answer a;
  bridge.handle({"/__shell/minimize", "{}", false, main_local}, nullptr, a.responder());
  EXPECT_EQ(a.get().body, "null");
  Answer b;
  bridge.handle({"/__shell/is_maximized", "{}", false, main_local}, nullptr, b.responder());
  EXPECT_EQ(b.get().body, "false");
}

TEST_F(BridgeFixture, OpenUrlWithinScope) {
  lib::Outcome ok = call("/__shell/open_url", main_local, R"({"url":"https://modrinth.com/mod/sodium"})");
  EXPECT_TRUE(ok.resolved);
  EXPECT_EQ(opened, std::vector<std::string>{"https://modrinth.com/mod/sodium"});

  // There are two kinds of refusal. A URL outside the scope is named in the message, and so is an
  // allowed URL that comes with a "with" choice of program. A body that is not JSON, or has no
  // url, is reported as an argument error instead.
  struct Case {
    const char* body;
    const char* refusal;
  } refused[] = {
      {R"({"url":"http://modrinth.com/mod/sodium"})", "\"Not allowed to open url http://modrinth.com/mod/sodium\""},
      {R"({"url":"mailto:a@b.c"})", "\"Not allowed to open url mailto:a@b.c\""},
      {R"({"url":"https://modrinth.com/x","with":"firefox"})", "\"Not allowed to open url https://modrinth.com/x\""},
      {R"({"link":"https://modrinth.com/x"})", "\"invalid args `url` for command `open_url`: expected a string\""},
      {"not json", "\"invalid args `url` for command `open_url`: expected a string\""},
  };
  for (const auto& c : refused) {
    lib::Outcome o = call("/__shell/open_url", main_local, c.body);
    EXPECT_FALSE(o.resolved) << c.body;
    EXPECT_EQ(o.body, c.refusal) << c.body;
  }
  EXPECT_EQ(call("/__shell/open_url", main_remote, R"({"url":"https://modrinth.com/x"})").body,
            "\"Command plugin:opener|open_url not allowed by ACL\"");
  // Only the first request got through: neither the refused bodies nor the remote caller reached
  // the opener callback.
  EXPECT_EQ(opened.size(), 1u);

  // The URL is in scope, so the opener runs and fails. Its message must reach the page unchanged,
  // as a JSON string.
  opener_result = lib::fail(lib::CommandError::state("Failed to open https://ostrel.dev/a: no browser"));
  lib::Outcome failed = call("/__shell/open_url", main_local, R"({"url":"https://ostrel.dev/a"})");
  EXPECT_FALSE(failed.resolved);
  EXPECT_EQ(failed.body, "\"Failed to open https://ostrel.dev/a: no browser\"");
}

// leave() does not report at once. It is held until settle_leave(), and a drop that arrives in
// between cancels it. The first motion after being outside is an enter and later ones are overs,
// so two motions and a settled leave make three events.
TEST(FileDrop, EventsInOrder) {
  std::vector<std::pair<std::string, util::json::Json>> events;
  shell::FileDropTracker t([&](std::string_view name, const util::json::Json& p) { events.emplace_back(name, p); });
  t.leave();  // nothing was over the window
  t.settle_leave();
  EXPECT_TRUE(events.empty());

  t.motion(10, 20);
  t.motion(11, 21);
  t.leave();
  t.settle_leave();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].first, "drag://enter");
  EXPECT_EQ(events[0].second["position"]["x"], 10);
  EXPECT_EQ(events[1].first, "drag://over");
  EXPECT_EQ(events[2].first, "drag://leave");

  // GTK's leave just before a drop is not the page's leave.
  events.clear();
  t.motion(5, 5);
  t.leave();
  // The drop comes while the leave is still held, so the later settle_leave() has nothing to send.
  // The page sees enter and drop, two events, and the tracker ends up outside.
  t.drop({"/home/me/skin one.png", "/tmp/cape.PNG"}, 6, 7);
  t.settle_leave();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].first, "drag://enter");
  EXPECT_EQ(events[1].first, "drag://drop");
  EXPECT_EQ(events[1].second["paths"], util::json::Json({"/home/me/skin one.png", "/tmp/cape.PNG"}));
  EXPECT_EQ(events[1].second["position"]["y"], 7);
  EXPECT_FALSE(t.inside());
}

// args_file is built from dir, so dir has to be declared first.
struct OpenerFixture : ::testing::Test {
  fs::path dir = temp_dir("opener");
  fs::path args_file = dir / "args";
  platform::Opener opener;
  void TearDown() override { fs::remove_all(dir); }
  // Each call writes the same file, so a new script replaces the one before it.
  fs::path script(const std::string& body) {
    fs::path p = dir / "fake-browser";
    // The stream is a temporary and closes at the end of the statement. That matters because Linux
    // refuses to execute a file that is still open for writing.
    std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(p, fs::perms::owner_all);
    return p;
  }
};

TEST_F(OpenerFixture, PassesTheUrlAsOneArgumentWithoutAShell) {
  // The script writes its argument count on the first line and its first argument on the second,
  // which is the order in which they are read back below.
  opener.set_program(script("printf '%s\\n' \"$#\" \"$1\" > '" + args_file.string() + "'").string());
  // Holds what a shell would act on: a space, a semicolon, quotes, $( ) and backticks. If the URL
  // went through a shell, it would be split and the touch could create the file pwned, whose
  // absence is checked at the end.
  std::string url = "https://modrinth.com/a b;touch '" + (dir / "pwned").string() + "' $(id)`id`";
  // The script's output is read straight after this returns, so the test relies on open() waiting
  // for the program to end.
  ASSERT_TRUE(opener.open(url).ok());
  std::ifstream in(args_file);
  std::string count, arg;
  std::getline(in, count);
  std::getline(in, arg);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(arg, url);
  EXPECT_FALSE(fs::exists(dir / "pwned"));
}

// Tells apart a program that ran and ended with an error, one that could not be started, and a URL
// that is turned down before anything starts.
TEST_F(OpenerFixture, Failures) {
  opener.set_program(script("exit 3").string());
  lib::Status st = opener.open("https://ostrel.dev/x");
  ASSERT_FALSE(st.ok());
  EXPECT_NE(st.error().message.find("ended with status 3"), std::string::npos) << st.error().message;

  opener.set_program((dir / "missing-program").string());
  st = opener.open("https://ostrel.dev/x");
  ASSERT_FALSE(st.ok());
  EXPECT_NE(st.error().message.find("could not start"), std::string::npos) << st.error().message;

  // This script leaves a file behind whenever it runs, so the missing file below shows that
  // neither refused URL started the program.
  opener.set_program(script("touch '" + args_file.string() + "'").string());
  EXPECT_FALSE(opener.open("--help").ok());  // never an option
  EXPECT_FALSE(opener.open("").ok());
  EXPECT_FALSE(fs::exists(args_file));
  // An empty name does not leave the opener without a program: it goes back to xdg-open.
  opener.set_program("");
  EXPECT_EQ(opener.program(), "xdg-open");
}

struct InstanceFixture : ::testing::Test {
  fs::path dir = temp_dir("instance");
  void TearDown() override { fs::remove_all(dir); }
};

// Both launches happen in one process and share a directory and a name, which is what makes the
// second find the first.
TEST_F(InstanceFixture, SecondLaunchHandsOver) {
  std::mutex m;
  std::condition_variable cv;
  std::vector<platform::Launch> received;
  // The callback uses m, cv and received by reference, and it may run on another thread. They are
  // declared before the instance, so they outlive it.
  auto first = platform::SingleInstance::acquire(dir, "app", {{"first"}, "/"}, [&](platform::Launch l) {
    std::lock_guard lock(m);
    received.push_back(std::move(l));
    cv.notify_all();
  });
  ASSERT_EQ(first.role, platform::SingleInstance::Role::primary);
  ASSERT_TRUE(first.instance->listening());
  // temp_dir leaves the mode to the umask, commonly giving 0755, so an exact 0700 means that
  // acquire narrowed it to the owner.
  EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);

  auto second = platform::SingleInstance::acquire(dir, "app", {{"--flag", "x y"}, "/some/where"}, nullptr);
  EXPECT_EQ(second.role, platform::SingleInstance::Role::handed_over);
  EXPECT_EQ(second.instance, nullptr);
  std::unique_lock lock(m);
  // The second launch can return before the callback has run, so the test has to wait. The
  // predicate also covers a notification sent before the wait began.
  ASSERT_TRUE(cv.wait_for(lock, support::kEventCeiling, [&] { return !received.empty(); }));
  EXPECT_EQ(received[0].args, (std::vector<std::string>{"--flag", "x y"}));
  EXPECT_EQ(received[0].cwd, "/some/where");
  // Released before the first instance is torn down, so that a callback needing m is not held up
  // by this thread.
  lock.unlock();

  // Once the first is gone, the next launch is the running one (its socket file left or not).
  first.instance.reset();
  auto third = platform::SingleInstance::acquire(dir, "app", {}, nullptr);
  EXPECT_EQ(third.role, platform::SingleInstance::Role::primary);
  EXPECT_TRUE(third.instance->listening());
}

TEST_F(InstanceFixture, StaleSocketWithoutHolder) {
  { std::ofstream(dir / "app.sock") << "left over"; }
  // A plain file sits where the socket belongs, and binding to an existing path fails, so
  // listening shows that acquire cleared it away. With no holder of the lock, a leftover file
  // alone does not count as a running copy.
  auto first = platform::SingleInstance::acquire(dir, "app", {}, nullptr);
  EXPECT_EQ(first.role, platform::SingleInstance::Role::primary);
  EXPECT_TRUE(first.instance->listening());
}

TEST_F(InstanceFixture, HolderThatDoesNotAnswerIsReported) {
  int fd = ::open((dir / "app.lock").c_str(), O_RDWR | O_CREAT, 0600);
  // flock belongs to the open file description, not to the process, so another open of app.lock
  // here finds it taken as if by another copy. LOCK_NB makes a conflict fail the test at once
  // where it would otherwise block.
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  // The lock is held but nothing listens on a socket. The launch must report failure and not
  // become primary, since the holder may still be running.
  auto second = platform::SingleInstance::acquire(dir, "app", {}, nullptr);
  EXPECT_EQ(second.role, platform::SingleInstance::Role::failed);
  EXPECT_EQ(second.error, "another copy is running but did not answer");
  ::close(fd);
}

// Fixes the values the shell starts with, so a deliberate change to the configuration has to be
// made here too.
TEST(Context, BuiltFromTheConfiguration) {
  shell::Context c = lib::build_context(assets::Provider::from_files({{"/index.html", "<p>x</p>"}}));
  const shell::WindowConfig& w = c.config.window;
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.title, "Ostrel");
  EXPECT_EQ(w.page, "index.html");
  EXPECT_EQ(std::pair(w.width, w.height), std::pair(1200, 760));
  EXPECT_EQ(std::pair(w.min_width, w.min_height), std::pair(980, 640));
  EXPECT_FALSE(w.decorations);
  EXPECT_EQ(std::vector<int>(w.background, w.background + 4), (std::vector<int>{7, 7, 7, 255}));
  EXPECT_TRUE(w.file_drop);
  EXPECT_FALSE(w.incognito);
  EXPECT_EQ(c.config.product_name, "Ostrel");
  EXPECT_EQ(c.config.identifier, "dev.ostrel.launcher");
  EXPECT_EQ(c.package.name, "Ostrel");
  EXPECT_EQ(c.package.package_name, "ostrel");
  // The package keeps its version as three numbers and the configuration as text. Joining the
  // numbers with dots must give the same text, so the two have to be raised together.
  EXPECT_EQ(fmt::format("{}.{}.{}", c.package.major, c.package.minor, c.package.patch), c.config.version);
  EXPECT_EQ(c.package.description.size(), 49u);
  EXPECT_EQ(c.permissions.table().size(), 7u);
  ASSERT_TRUE(c.assets->contains("/index.html"));
  const auto& updater = c.config.plugins["updater"];
  EXPECT_EQ(updater["endpoints"],
            util::json::Json({"https://api.ostrel.dev/updates/latest.json", "https://api.brunde.dev/updates/latest.json"}));
  EXPECT_EQ(updater["windows"]["installMode"], "passive");

  ASSERT_NE(c.default_icon, nullptr);
  const shell::IconPixels& icon = *c.default_icon;
  // The icon is 32 pixels wide, row by row, with four bytes per pixel and alpha last. For (31, 31)
  // the index is (31 * 32 + 31) * 4 + 3 = 4095, the last byte of a 32 by 32 icon.
  auto alpha = [&](int x, int y) { return icon[static_cast<std::size_t>((y * 32 + x) * 4 + 3)]; };
  EXPECT_EQ(alpha(0, 0), 0);    // transparent corners
  EXPECT_EQ(alpha(31, 31), 0);
  EXPECT_EQ(alpha(16, 2), 255);  // the disc
  // Pixel (16, 16) starts at byte (16 * 32 + 16) * 4 = 2112, and its first channel is read. The
  // next check moves seven pixels right, to (23, 16) at byte 2140.
  EXPECT_EQ(icon[(16 * 32 + 16) * 4], 10);            // dark centre inside the ring
  EXPECT_GT(icon[(16 * 32 + 16 + 7) * 4], 200);       // on the light ring
}

TEST(Context, BuiltOnItsOwnThread) {
  auto slot = lib::build_context_on_own_thread(assets::Provider::from_files({{"/index.html", "x"}}));
  // The slot is shared with the building thread, so its fields are read under its lock. There is
  // no other wait here, so the test relies on the context being in place when the call returns.
  std::lock_guard lock(slot->lock);
  EXPECT_FALSE(slot->failure);
  ASSERT_TRUE(slot->context);
  EXPECT_TRUE(slot->context->assets->contains("/index.html"));
}

// The rendering path is chosen from what was probed alone: software (by renderer name, by
// LIBGL_ALWAYS_SOFTWARE, or for want of any GL) paints on the CPU and tracks damage; a GPU keeps the
// defaults; a player's own choice of CPU painting is left to stand.
TEST(RenderPath, ChosenFromWhatWasProbed) {
  struct Case {
    const char* name;
    // In order: whether a GL context was found, the renderer's name, whether software rendering
    // was forced, and the player's own setting for CPU painting, empty if there is none.
    shell::RenderProbe probe;
    bool software, cpu_painting, damage_tracking;
  };
  // Renderer names are matched without regard to case, but a mere "pipe" is not enough: llvmpipe
  // and softpipe are software, while "Virgl pipeline renderer" is a GPU. Forced software wins even
  // over a GPU's name.
  const Case cases[] = {
      {"llvmpipe", {true, "llvmpipe (LLVM 19.1.7, 256 bits)", false, {}}, true, true, true},
      {"softpipe", {true, "softpipe", false, {}}, true, true, true},
      {"swrast", {true, "Mesa DRI swrast", false, {}}, true, true, true},
      {"software rasterizer, other case", {true, "SOFTWARE RASTERIZER", false, {}}, true, true, true},
      {"always software on a GPU", {true, "AMD Radeon RX 7600 (radeonsi, navi33)", true, {}}, true, true, true},
      {"no GL context", {false, "", false, {}}, true, true, true},
      {"player set cpu rendering off", {true, "llvmpipe", false, std::string("0")}, true, false, true},
      {"player set cpu rendering on", {true, "llvmpipe", false, std::string("1")}, true, false, true},
      {"Intel GPU", {true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false, {}}, false, false, false},
      {"NVIDIA GPU", {true, "NVIDIA GeForce RTX 3060/PCIe/SSE2", false, {}}, false, false, false},
      {"GPU, player's env untouched", {true, "AMD Radeon Pro", false, std::string("1")}, false, false, false},
      {"a GPU whose name has pipe in it", {true, "Virgl pipeline renderer", false, {}}, false, false, false},
  };
  for (const Case& c : cases) {
    shell::RenderPath path = shell::choose_render_path(c.probe);
    EXPECT_EQ(path.software, c.software) << c.name;
    // This flag means that the shell turns CPU painting on itself, not that it is in effect. With
    // llvmpipe and a player's value of either "0" or "1" it is false, because the player's value
    // stands. Damage tracking ignores that value and equals software in every row.
    EXPECT_EQ(path.cpu_painting, c.cpu_painting) << c.name;
    EXPECT_EQ(path.damage_tracking, c.damage_tracking) << c.name;
  }
}

}  // namespace
