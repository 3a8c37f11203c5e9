// The presence worker against a fake Discord socket: handshake, the activity frames, clear and
// close, the socket search, and peers that misbehave.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "child.hpp"
#include "fake_discord.hpp"
#include "presence/ipc.hpp"
#include "presence/worker.hpp"
#include "support/wait.hpp"

namespace fs = std::filesystem;
using fakes::DiscordFrame;
using fakes::FakeDiscord;
using nlohmann::json;

namespace {

// One folder per program for the sockets, removed when the program ends.
struct SocketRoot : ::testing::Environment {
  fs::path dir = fs::temp_directory_path() / ("ostrel-presence-" + std::to_string(::getpid()));
  void TearDown() override { fs::remove_all(dir); }
};
SocketRoot* root = static_cast<SocketRoot*>(::testing::AddGlobalTestEnvironment(new SocketRoot));

fs::path fresh_dir() {
  static int n = 0;
  fs::path d = root->dir / std::to_string(n++);
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// The worker on its own thread; ends when the test closes the channel.
struct Worker {
  std::shared_ptr<lib::PresenceChannel> channel = std::make_shared<lib::PresenceChannel>();
  std::thread thread;
  // The answer time-out lies far above a local peer's answer on a loaded machine.
  Worker(const fs::path& dir, bool enabled, std::chrono::milliseconds timeout = support::kEventCeiling) {
    presence::WorkerOptions o;
    o.ipc.dir = dir;
    o.ipc.client_id = "1234567890";
    o.ipc.timeout = timeout;
    o.retry = std::chrono::hours(1);  // no retries unless a message asks
    thread = std::thread([ch = channel, enabled, o] { presence::run_discord_presence(ch, enabled, o); });
  }
  void send(presence::PresenceMessage m) { channel->send(static_cast<std::uint8_t>(m)); }
  ~Worker() {
    channel->close();
    thread.join();
  }
};

using M = presence::PresenceMessage;

// A payload with the fields that differ from run to run taken out.
json stable(const DiscordFrame& f) {
  json doc = json::parse(f.payload);
  if (doc.contains("nonce")) {
    EXPECT_EQ(doc["nonce"].get<std::string>().size(), 36u);
    EXPECT_EQ(doc["nonce"].get<std::string>()[14], '4');
    doc["nonce"] = "N";
  }
  if (doc.contains("args")) {
    EXPECT_EQ(doc["args"]["pid"], ::getpid());
    doc["args"]["pid"] = 0;
    if (doc["args"]["activity"].is_object()) doc["args"]["activity"]["timestamps"]["start"] = 0;
  }
  return doc;
}

const char* kSetShape =
    R"({"args":{"activity":{"assets":{"large_image":"brunde","large_text":"Ostrel"},"details":"In the launcher",)"
    R"("timestamps":{"start":0},"type":0},"pid":0},"cmd":"SET_ACTIVITY","nonce":"N"})";
const char* kClearShape = R"({"args":{"activity":null,"pid":0},"cmd":"SET_ACTIVITY","nonce":"N"})";

}  // namespace

TEST(PresenceFrames, HeaderIsOpcodeAndLengthLittleEndianThenSortedPayload) {
  std::string f = presence::frame(0, presence::handshake_payload("42"));
  std::string payload = R"({"client_id":"42","v":1})";
  ASSERT_EQ(f.size(), 8 + payload.size());
  EXPECT_EQ(f.substr(0, 8), std::string("\0\0\0\0", 4) + std::string(1, char(payload.size())) + std::string("\0\0\0", 3));
  EXPECT_EQ(f.substr(8), payload);
  // Byte-exact with every key in order; the start time is the worker's, as given.
  EXPECT_EQ(presence::set_activity_payload(1700000000123, 77, "n"),
            R"({"args":{"activity":{"assets":{"large_image":"brunde","large_text":"Ostrel"},"details":"In the launcher",)"
            R"("timestamps":{"start":1700000000123},"type":0},"pid":77},"cmd":"SET_ACTIVITY","nonce":"n"})");
  EXPECT_EQ(presence::clear_activity_payload(77, "n"), R"({"args":{"activity":null,"pid":77},"cmd":"SET_ACTIVITY","nonce":"n"})");
}

TEST(PresenceWorker, HandshakeThenLauncherActivityThenClearOnGameAndBackWithTheSameStart) {
  fs::path dir = fresh_dir();
  FakeDiscord discord(dir, 0);
  Worker w(dir, true);
  w.send(M::InLauncher);
  ASSERT_TRUE(discord.wait_frames(2));
  w.send(M::On);  // already shown: nothing is sent
  w.send(M::InGame);
  ASSERT_TRUE(discord.wait_frames(3));
  w.send(M::InLauncher);
  ASSERT_TRUE(discord.wait_frames(4));
  auto f = discord.frames();
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(f[0].opcode, 0u);
  EXPECT_EQ(f[0].payload, R"({"client_id":"1234567890","v":1})");
  EXPECT_EQ(f[1].opcode, 1u);
  EXPECT_EQ(stable(f[1]).dump(), kSetShape);
  EXPECT_EQ(stable(f[2]).dump(), kClearShape);
  EXPECT_EQ(stable(f[3]).dump(), kSetShape);
  for (const auto& fr : f) EXPECT_EQ(fr.connection, 0);
  auto start = [](const DiscordFrame& fr) { return json::parse(fr.payload)["args"]["activity"]["timestamps"]["start"]; };
  EXPECT_EQ(start(f[1]), start(f[3]));
  EXPECT_GT(start(f[1]).get<std::int64_t>(), 0);
  EXPECT_NE(json::parse(f[1].payload)["nonce"], json::parse(f[3].payload)["nonce"]);
}

TEST(PresenceWorker, OffClearsClosesWithEmptyPayloadAndOnReconnects) {
  fs::path dir = fresh_dir();
  FakeDiscord discord(dir, 0);
  Worker w(dir, true);
  w.send(M::InLauncher);
  ASSERT_TRUE(discord.wait_frames(2));
  w.send(M::Off);
  ASSERT_TRUE(discord.wait_closed(1));
  w.send(M::Off);  // no connection: state only
  w.send(M::On);
  ASSERT_TRUE(discord.wait_frames(6));
  auto f = discord.frames();
  ASSERT_EQ(f.size(), 6u);
  EXPECT_EQ(stable(f[2]).dump(), kClearShape);
  EXPECT_EQ(f[3].opcode, 2u);
  EXPECT_EQ(f[3].payload, "{}");
  EXPECT_EQ(f[4].connection, 1);
  EXPECT_EQ(f[4].opcode, 0u);
  EXPECT_EQ(stable(f[5]).dump(), kSetShape);
  EXPECT_EQ(discord.connections(), 2);
}

TEST(PresenceWorker, OffAtStartOpensNothingUntilOnAndThenShowsWhatWasWantedLast) {
  fs::path dir = fresh_dir();
  FakeDiscord discord(dir, 0);
  Worker w(dir, false);
  w.send(M::InLauncher);
  w.send(M::InGame);
  w.send(M::On);
  ASSERT_TRUE(discord.wait_frames(2));
  auto f = discord.frames();
  EXPECT_EQ(f[0].opcode, 0u);
  EXPECT_EQ(stable(f[1]).dump(), kClearShape);  // a game runs: the launcher's activity is cleared
  EXPECT_EQ(discord.connections(), 1);
}

TEST(PresenceWorker, FindsTheSocketAtIndexThree) {
  fs::path dir = fresh_dir();
  FakeDiscord discord(dir, 3);
  Worker w(dir, true);
  w.send(M::InLauncher);
  ASSERT_TRUE(discord.wait_frames(2));
  EXPECT_EQ(stable(discord.frames()[1]).dump(), kSetShape);
}

TEST(PresenceWorker, ADroppedConnectionIsNoticedAtTheNextSendAndReappliedAtTheNextMessage) {
  fs::path dir = fresh_dir();
  FakeDiscord discord(dir, 0);
  Worker w(dir, true);
  w.send(M::InLauncher);
  ASSERT_TRUE(discord.wait_frames(2));
  discord.drop_connections();
  ASSERT_TRUE(discord.wait_closed(1));
  w.send(M::InGame);    // fails on the dead connection
  w.send(M::InLauncher);  // reconnects and shows the launcher again
  ASSERT_TRUE(discord.wait_for([](const std::vector<DiscordFrame>& f) { return f.size() >= 4 && f.back().connection == 1 && f.back().opcode == 1; }));
  auto f = discord.frames();
  EXPECT_EQ(f[2].opcode, 0u);
  EXPECT_EQ(stable(f[3]).dump(), kSetShape);
}

// Peers at index 0 that misbehave are passed over and the real client behind them is found.
TEST(PresenceWorker, MisbehavingPeersFailTheirSocketWithoutHangingTheWorker) {
  for (auto answer : {FakeDiscord::Answer::huge_length, FakeDiscord::Answer::never, FakeDiscord::Answer::not_json}) {
    SCOPED_TRACE(static_cast<int>(answer));
    fs::path dir = fresh_dir();
    FakeDiscord squatter(dir, 0, answer);
    FakeDiscord discord(dir, 1);
    // Short enough that the silent peer is passed over soon, far above the real one's answer.
    Worker w(dir, true, std::chrono::seconds(10));
    w.send(M::InLauncher);
    ASSERT_TRUE(discord.wait_frames(2));
    EXPECT_EQ(stable(discord.frames()[1]).dump(), kSetShape);
    ASSERT_TRUE(squatter.wait_closed(1));  // the worker hung up on it
    EXPECT_EQ(squatter.frames().size(), 1u);  // the handshake and nothing after it
  }
}

TEST(PresenceWorker, NoClientMeansNoConnectionAndTheWorkerStillEnds) {
  fs::path dir = fresh_dir();
  presence::DiscordIpc ipc({.dir = dir, .client_id = "1"});
  EXPECT_FALSE(ipc.connect());
  {
    Worker w(dir, true);
    w.send(M::InLauncher);
    w.send(M::InGame);
  }  // joins: the closed channel ends the loop
  SUCCEED();
}

// A socket served by another user is never spoken to; the worker goes on to the next one.
TEST(PresenceWorker, ASocketOfAnotherUserGetsNoByte) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to serve a socket as another user";
  fs::path dir = fresh_dir();
  fs::path log = dir / "squatter.log";
  test_procs::Child squatter({.argv = {OSTREL_TEST_SQUATTER, (dir / "discord-ipc-0").string(), log.string()}});
  ASSERT_TRUE(squatter.started());
  auto log_text = [&] {
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  ASSERT_TRUE(support::wait_until([&] { return log_text().find("ready") != std::string::npos; }))
      << "the squatter's \"ready\"";
  FakeDiscord discord(dir, 1);
  {
    Worker w(dir, true);
    w.send(M::InLauncher);
    ASSERT_TRUE(discord.wait_frames(2));
  }
  support::wait_until([&] { return log_text().find("\n0\n") != std::string::npos; });
  EXPECT_EQ(log_text(), "ready\n0\n");  // one connection, closed without a byte
}
