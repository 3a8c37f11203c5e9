// Verified downloads from the fake services into a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <set>
#include <thread>

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>

#include <fmt/format.h>

#include "block_on.hpp"
#include "downloader/downloader.hpp"
#include "fakes.hpp"
#include "http/network.hpp"
#include "support/wait.hpp"
#include "together.hpp"
#include "util/digest.hpp"
#include "util/fs.hpp"

namespace {

namespace fs = std::filesystem;
using downloader::Digest;
using downloader::DownloadItem;
using downloader::SetupProgress;
using fakes::Reply;

constexpr const char* kHost = "resources.download.example.test";

// Collects the progress records of a call. The sink captures this object by pointer, so the
// recorder must outlive the download it is handed to. The lock covers only the appends; tests read
// the records after the call has ended.
struct Recorder {
  std::mutex m;
  std::vector<SetupProgress> records;
  std::shared_ptr<downloader::ProgressSink> sink() {
    return std::make_shared<downloader::ProgressSink>([this](SetupProgress p) {
      std::lock_guard lock(m);
      records.push_back(std::move(p));
    });
  }
};

// A file that cannot be read yields a marker text instead of an error, so a comparison of content
// or digest fails with a visible reason.
std::string read(const fs::path& p) {
  auto r = util::read_file(p);
  return r.ok() ? *r : std::string("<missing>");
}

// Temporary files left in the folder (targets that happen to carry the extension excepted).
std::vector<fs::path> leftovers(const fs::path& dir, const std::vector<fs::path>& targets = {}) {
  // The walk is recursive because targets may lie in subfolders, and a temporary file sits beside
  // its target.
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.path().extension() == ".ostrel-part" &&
        std::find(targets.begin(), targets.end(), e.path()) == targets.end())
      out.push_back(e.path());
  return out;
}

// Gives each test the shared fake server, a client of its own and an empty folder. A test
// registers bodies with item() or directly on the server, passes the items to run(), then looks at
// the status, the files on disk, the progress records and the server's request log.
class Downloads : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = &fakes::shared({{"time_scale", 0.01}});
    // The server object is shared between tests, and several of them compare the total number of
    // requests, so its state has to be cleared before each one.
    fake->reset();
    client = http::build_client();
    // Six random bytes give a twelve-digit suffix, which keeps parallel runs in separate folders.
    dir = fs::temp_directory_path() / fmt::format("ostrel-dl-{}", util::to_hex(util::random_bytes(6)));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Serves `body` at /<name> and returns an item for it with SHA-1 and size.
  DownloadItem item(const std::string& name, const std::string& body, const std::string& target = "") {
    // Size and digest are computed from the same body that is served, so the item is consistent by
    // construction. A test that wants a mismatch changes the item or serves another reply
    // afterwards. The target may differ from the name in the address.
    fake->serve(kHost, "/" + name, Reply::ok(body));
    DownloadItem it;
    it.url = fakes::Server::url(kHost, "/" + name);
    it.path = dir / (target.empty() ? name : target);
    it.size = body.size();
    it.digest = Digest::sha1(util::sha1_hex(body));
    return it;
  }

  lib::Status run(std::vector<DownloadItem> items, Recorder* rec = nullptr, std::string phase = "assets") {
    // Used when the caller wants no records. It lives in this frame, and block_on returns only
    // with the call's status, so the sink has a live recorder while the download runs.
    Recorder local;
    Recorder* r = rec ? rec : &local;
    return fakes::block_on(downloader::download_all(std::move(items), r->sink(), client, std::move(phase)));
  }

  fakes::Server* fake = nullptr;
  std::shared_ptr<http::Client> client;
  fs::path dir;
};

TEST_F(Downloads, TwentyFiveFilesVerifiedWithProgressInOrder) {
  std::vector<DownloadItem> items;
  std::uint64_t total = 0;
  for (int i = 0; i < 25; ++i) {
    // Each body differs in its number, fill letter and length, so two files swapped by mistake
    // would show up in the digest check.
    std::string body = fmt::format("object {} ", i) + std::string(100 + i, static_cast<char>('a' + i % 26));
    total += body.size();
    items.push_back(item(fmt::format("objects/{:02}", i), body, fmt::format("sub{}/obj{:02}.bin", i % 3, i)));
  }
  auto expected = items;
  Recorder rec;
  ASSERT_TRUE(run(items, &rec, "libraries").ok());
  for (const auto& it : expected) EXPECT_EQ(util::sha1_hex(read(it.path)), it.digest.hex) << it.path;
  EXPECT_TRUE(leftovers(dir).empty());

  const auto& r = rec.records;
  ASSERT_EQ(r.size(), 5u);  // checking, start, 10th file, 20th file, done
  for (const auto& p : r) EXPECT_EQ(p.phase, "libraries");
  EXPECT_EQ(r[0].detail, "Checking files…");
  // One sum stands for four checks: the first record goes out before anything has been counted, so
  // all its counters are zero.
  EXPECT_EQ(r[0].total_files + r[0].done_files + r[0].total_bytes + r[0].done_bytes, 0u);
  EXPECT_EQ(r[1].detail, "");
  EXPECT_EQ(r[1].done_files, 0u);
  EXPECT_EQ(r[1].total_files, 25u);
  EXPECT_EQ(r[1].total_bytes, total);
  // Between start and end a record is due at each tenth finished file: 25 files give records at 10
  // and 20, and the last five are covered by "Done".
  EXPECT_EQ(r[2].done_files, 10u);
  EXPECT_EQ(r[3].done_files, 20u);
  // The detail is the name of a target file, not of the address, whose last part would be just two
  // digits. Downloads overlap and may finish in any order, so only the prefix is checked.
  EXPECT_EQ(r[2].detail.rfind("obj", 0), 0u) << r[2].detail;
  EXPECT_EQ(r[4].detail, "Done");
  EXPECT_EQ(r[4].done_files, 25u);
  EXPECT_EQ(r[4].done_bytes, total);
  EXPECT_EQ(fake->requests().size(), 25u);
  // 16 is the ceiling on downloads under way at once; 25 files are enough to exceed it if the
  // limit failed.
  EXPECT_LE(fake->max_in_flight(), 16);

  // A second call finds everything in place and asks for nothing.
  fake->clear_log();
  Recorder again;
  ASSERT_TRUE(run(expected, &again).ok());
  EXPECT_TRUE(fake->requests().empty());
  // With nothing to fetch there is no start record: "Checking files…" is followed directly by
  // "Done", and the totals count files to fetch, not files in the list, hence zero.
  ASSERT_EQ(again.records.size(), 2u);
  EXPECT_EQ(again.records[1].detail, "Done");
  EXPECT_EQ(again.records[1].total_files, 0u);
}

TEST_F(Downloads, LargeFileStreamsWithByteRecords) {
  // 13 MiB crosses the 4 MiB step three times, at 4, 8 and 12, and ends before a fourth crossing
  // at 16. The body is shared so the reply does not need a copy of it.
  auto body = Reply::pattern(13u << 20, 7);
  Reply r;
  r.shared_body = body;
  fake->serve(kHost, "/client.jar", r);
  DownloadItem it;
  it.url = fakes::Server::url(kHost, "/client.jar");
  it.path = dir / "versions" / "client.jar";
  it.size = body->size();
  it.digest = Digest::sha512(util::sha512_hex(*body));
  Recorder rec;
  ASSERT_TRUE(run({it}, &rec, "client").ok());
  EXPECT_EQ(util::sha512_hex(read(it.path)), it.digest.hex);
  const auto& recs = rec.records;
  ASSERT_GE(recs.size(), 6u);  // checking, start, three 4 MiB crossings, done
  std::uint64_t last = 0;
  // Skips the checking and start records in front and the final one at the end. Each record in
  // between must lie at least 4 MiB beyond the one before, starting from zero.
  for (std::size_t i = 2; i + 1 < recs.size(); ++i) {
    EXPECT_EQ(recs[i].detail, "client.jar");
    EXPECT_GE(recs[i].done_bytes, last + (4u << 20));
    last = recs[i].done_bytes;
  }
  // The lower bound above keeps the indexing valid; this one also rules out surplus records, such
  // as one for each block received.
  EXPECT_EQ(recs.size(), 5u + 1u);
  EXPECT_EQ(recs.back().detail, "Done");
  EXPECT_EQ(recs.back().done_bytes, body->size());
  EXPECT_TRUE(leftovers(dir).empty());
}

TEST_F(Downloads, WrongDigestFailsThatFileWhileOthersComplete) {
  std::vector<DownloadItem> items;
  for (int i = 0; i < 12; ++i) items.push_back(item(fmt::format("f{}", i), fmt::format("good body {}", i)));
  // The server sends other bytes of the same length; the old file at the target stays.
  DownloadItem bad = item("bad.jar", "expected content");
  // Replaces the good reply item() has just registered. Both texts are 16 bytes long, so the
  // length check passes and only the digest can tell them apart.
  fake->serve(kHost, "/bad.jar", Reply::ok("tampered content"));
  // Upper case makes it visible that the error repeats the expected digest exactly as the item
  // spelled it, while the found one comes from hashing the received bytes.
  std::string upper = bad.digest.hex;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  bad.digest = Digest::sha1(upper);
  ASSERT_TRUE(util::write_file_atomic(bad.path, "old file").ok());
  // Placed in the middle, so there are good items both before and after the failing one; all
  // twelve must still arrive even though the call as a whole fails.
  items.insert(items.begin() + 5, bad);

  Recorder rec;
  auto st = run(items, &rec);
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().kind, lib::ErrorKind::checksum);
  EXPECT_EQ(st.error().item, bad.path.string());
  EXPECT_EQ(st.error().expected, upper);
  EXPECT_EQ(st.error().found, util::sha1_hex("tampered content"));
  EXPECT_EQ(lib::fmt_command_error(st.error()),
            fmt::format("Checksum mismatch for {}: expected {}, got {}", bad.path.string(), upper,
                        util::sha1_hex("tampered content")));
  // The digest is checked before the target is replaced, so a failed download costs the user
  // nothing that was already there.
  EXPECT_EQ(read(bad.path), "old file");
  for (const auto& it : items) {
    if (it.path == bad.path) continue;
    EXPECT_EQ(util::sha1_hex(read(it.path)), it.digest.hex);
  }
  EXPECT_TRUE(leftovers(dir).empty());
  ASSERT_FALSE(rec.records.empty());
  // "Done" is reserved for success; listeners may not see it when even one file has failed.
  EXPECT_NE(rec.records.back().detail, "Done");
}

TEST_F(Downloads, OneTargetIsDownloadedOnce) {
  DownloadItem a = item("objects/ab/abcd", "shared asset");
  DownloadItem b = a;
  // The same target three times in one list must lead to a single request, since parallel
  // downloads would otherwise write the same file.
  ASSERT_TRUE(run({a, b, a}).ok());
  EXPECT_EQ(read(a.path), "shared asset");
  EXPECT_EQ(fake->count(kHost, "/objects/ab/abcd"), 1u);
  EXPECT_TRUE(leftovers(dir).empty());
}

TEST_F(Downloads, TwoCallsForOneTargetTakeTurns) {
  Reply r = Reply::ok(std::string(300000, 'q'));
  r.chunked = true;
  // The delay holds the answer back so that the second call arrives while the first is still busy
  // with the target.
  r.delay = std::chrono::milliseconds(30);
  fake->serve(kHost, "/shared.jar", r);
  DownloadItem it;
  it.url = fakes::Server::url(kHost, "/shared.jar");
  it.path = dir / "shared.jar";
  it.size = r.body.size();
  it.digest = Digest::sha1(util::sha1_hex(r.body));
  // The async policy gives each call its own thread. With the default policy a call could be
  // deferred until get(), and the two would then run one after the other without contending.
  auto one = std::async(std::launch::async, [&] { return run({it}); });
  auto two = std::async(std::launch::async, [&] { return run({it}); });
  EXPECT_TRUE(one.get().ok());
  EXPECT_TRUE(two.get().ok());
  EXPECT_EQ(util::sha1_hex(read(it.path)), it.digest.hex);
  EXPECT_TRUE(leftovers(dir).empty());
}

TEST_F(Downloads, TargetsSharingATemporaryNameStayApart) {
  // All of these map to lib.ostrel-part (the last one is that very name); each must arrive intact.
  std::vector<DownloadItem> items;
  std::vector<fs::path> targets;
  // Each target gets its own fill letter, a to d, with equal lengths. If two downloads wrote into
  // one temporary file, the length could still be right but the digest would not.
  char fill = 'a';
  for (const char* name : {"lib.jar", "lib.zip", "lib", "lib.ostrel-part"}) {
    Reply r = Reply::ok(std::string(200000, fill++));
    r.chunked = true;
    r.delay = std::chrono::milliseconds(20);
    fake->serve(kHost, std::string("/") + name, r);
    DownloadItem it;
    it.url = fakes::Server::url(kHost, std::string("/") + name);
    it.path = dir / name;
    it.size = r.body.size();
    it.digest = Digest::sha1(util::sha1_hex(r.body));
    items.push_back(it);
    targets.push_back(it.path);
  }
  ASSERT_TRUE(run(items).ok());
  for (const auto& it : items) EXPECT_EQ(util::sha1_hex(read(it.path)), it.digest.hex) << it.path;
  // Here lib.ostrel-part is a finished download as well as a name with the temporary extension, so
  // the targets are excluded from the search.
  EXPECT_TRUE(leftovers(dir, targets).empty());
}

TEST_F(Downloads, BodiesThatDoNotFitTheItemFail) {
  struct Case {
    std::string name;
    std::string body;
    std::optional<std::uint64_t> size;
    bool with_digest;
    bool ok;
    std::string message_part;
  };
  const std::uint64_t mib = 1'048'576;
  // Without a digest, the length is the only check. A body may run up to 1 MiB past the expected
  // size before the transfer is cut: with 10 expected, 1,048,586 bytes are read to the end and
  // then refused for their length, while 1,048,587 stop the download. A missing size and a size of
  // 0 both mean unknown, and any length is accepted.
  std::vector<Case> cases = {
      {"short-no-digest", "abc", 10, false, false, "sent 3 bytes where 10 were expected"},
      {"exact-cap", std::string(10 + mib, 'x'), 10, false, false, "where 10 were expected"},
      {"over-cap", std::string(10 + mib + 1, 'x'), 10, false, false, "sent more data than it should have — download stopped."},
      {"no-size", "anything at all", std::nullopt, false, true, ""},
      {"size-zero", "zero means unknown", 0, false, true, ""},
      {"right-size", "0123456789", 10, false, true, ""},
  };
  for (const auto& c : cases) {
    fake->serve(kHost, "/" + c.name, Reply::ok(c.body));
    DownloadItem it;
    it.url = fakes::Server::url(kHost, "/" + c.name);
    it.path = dir / c.name;
    it.size = c.size;
    if (c.with_digest) it.digest = Digest::sha1(util::sha1_hex(c.body));
    auto st = run({it});
    EXPECT_EQ(st.ok(), c.ok) << c.name;
    if (!st.ok()) {
      // A wrong length is reported as a state error, distinct from the checksum kind that a digest
      // mismatch gives, and its message names both the problem and the address.
      EXPECT_EQ(st.error().kind, lib::ErrorKind::state);
      EXPECT_NE(st.error().message.find(c.message_part), std::string::npos) << st.error().message;
      EXPECT_NE(st.error().message.find(it.url), std::string::npos) << st.error().message;
      // No file may appear at the target after a failure, or a later call could take it for a
      // finished download.
      EXPECT_FALSE(fs::exists(it.path)) << c.name;
    } else {
      EXPECT_EQ(read(it.path), c.body);
    }
  }
  EXPECT_TRUE(leftovers(dir).empty());
}

TEST_F(Downloads, ErrorStatusLeavesNoTemporaryFile) {
  // The two-byte error page does not match the expected size of 5 either, but the status decides
  // first, so the error is of the http kind and not about length.
  fake->serve(kHost, "/gone.jar", Reply::text(404, "no"));
  DownloadItem it;
  it.url = fakes::Server::url(kHost, "/gone.jar");
  it.path = dir / "gone.jar";
  it.size = 5;
  auto st = run({it});
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().kind, lib::ErrorKind::http);
  EXPECT_TRUE(leftovers(dir).empty());
  EXPECT_FALSE(fs::exists(it.path));
}

TEST_F(Downloads, PresentFilesAndVerification) {
  DownloadItem it = item("mod.jar", "real mod bytes");
  // Swaps the SHA-1 from item() for a SHA-512, so the re-verification below runs on the other
  // digest type.
  it.digest = Digest::sha512(util::sha512_hex("real mod bytes"));
  ASSERT_TRUE(util::write_file_atomic(it.path, "fake mod bytes").ok());  // same length, other content

  ASSERT_TRUE(run({it}).ok());
  EXPECT_EQ(read(it.path), "fake mod bytes");  // trusted by its length
  EXPECT_EQ(fake->count(kHost, "/mod.jar"), 0u);

  // With this flag an existing file must also match the digest. The length is still 14 bytes, so
  // only hashing can reveal the wrong content and cause the one request.
  it.verify_existing = true;
  ASSERT_TRUE(run({it}).ok());
  EXPECT_EQ(read(it.path), "real mod bytes");
  EXPECT_EQ(fake->count(kHost, "/mod.jar"), 1u);

  // An item without a size: an empty file is fetched again, a non-empty one stays.
  DownloadItem nosize = item("nosize", "content");
  // item() always sets a size, so it is removed here. The digest stays on the item, yet "x" does
  // not match it and is still kept: without verify_existing the digest of a present file plays no
  // part in the decision.
  nosize.size.reset();
  ASSERT_TRUE(util::write_file_atomic(nosize.path, "").ok());
  EXPECT_TRUE(downloader::needs_download(nosize));
  ASSERT_TRUE(util::write_file_atomic(nosize.path, "x").ok());
  EXPECT_FALSE(downloader::needs_download(nosize));
}

// A list far longer than the checks in flight: every item is judged on its own, present ones stay
// and only the missing or wrong ones are fetched.
TEST_F(Downloads, LongListFetchesOnlyWhatIsMissing) {
  std::vector<DownloadItem> items;
  std::set<std::string> expected_fetches;
  std::uint64_t expected_bytes = 0;
  // The remainder by three picks the state: of 203 items, 68 are present and right, 68 have one
  // byte too many and 67 are missing, so 135 must be fetched. Neighbouring items differ in state,
  // so a result credited to the wrong item would show in the set of fetched paths.
  for (int i = 0; i < 203; ++i) {
    std::string body = fmt::format("asset {} {}", i, std::string(i % 7, 'z'));
    DownloadItem it = item(fmt::format("o/{:03}", i), body, fmt::format("d{}/{:03}", i % 5, i));
    if (i % 3 == 0) {
      ASSERT_TRUE(util::write_file_atomic(it.path, body).ok());  // present and right
    } else if (i % 3 == 1) {
      ASSERT_TRUE(util::write_file_atomic(it.path, body + "!").ok());  // present, wrong length
      expected_fetches.insert("/" + fmt::format("o/{:03}", i));
      expected_bytes += body.size();
    } else {
      expected_fetches.insert("/" + fmt::format("o/{:03}", i));  // missing
      expected_bytes += body.size();
    }
    items.push_back(std::move(it));
  }
  auto expected = items;
  Recorder rec;
  ASSERT_TRUE(run(items, &rec).ok());
  for (const auto& it : expected) EXPECT_EQ(util::sha1_hex(read(it.path)), it.digest.hex) << it.path;
  std::set<std::string> fetched;
  for (const auto& r : fake->requests()) fetched.insert(r.path());
  EXPECT_EQ(fetched, expected_fetches);
  // The set comparison above hides repeats; equal counts show in addition that each path was asked
  // for once.
  EXPECT_EQ(fake->requests().size(), expected_fetches.size());
  ASSERT_GE(rec.records.size(), 2u);
  // Record 1 is the start record, whose totals cover only what is to be fetched and leave out the
  // 68 files already in place.
  EXPECT_EQ(rec.records[1].total_files, expected_fetches.size());
  EXPECT_EQ(rec.records[1].total_bytes, expected_bytes);  // the sizes of what is fetched, added up
}

TEST_F(Downloads, ConcurrencyIsBounded) {
  // The first answers wait until 16 downloads are being answered at once: the overlap is
  // arranged, so a 17th under way at that moment would show.
  auto together = std::make_shared<fakes::Together>(16);
  std::vector<DownloadItem> items;
  for (int i = 0; i < 40; ++i) {
    std::string body = fmt::format("slow {}", i);
    // The handler holds its own reference to the meeting point, because it stays registered on the
    // shared server and may run on a server thread.
    fake->route(kHost, fmt::format("/slow/{}", i), [body, together](const fakes::LoggedRequest&) {
      together->arrive_and_wait();
      return Reply::ok(body);
    });
    DownloadItem it;
    it.url = fakes::Server::url(kHost, fmt::format("/slow/{}", i));
    it.path = dir / "slow" / std::to_string(i);
    it.size = body.size();
    items.push_back(it);
  }
  ASSERT_TRUE(run(items).ok());
  // Shows that the limit is really reached, while the next check shows it is not passed. Without
  // this one, a downloader working one file at a time would also satisfy the upper bound.
  EXPECT_TRUE(together->met()) << "16 downloads were never under way together";
  EXPECT_LE(fake->max_in_flight(), 16);
  EXPECT_GT(fake->max_in_flight(), 1);
}

TEST_F(Downloads, AnAbandonedCallStopsEveryDownloadWhereItStands) {
  // Every body stalls after its first bytes, far longer than the test may wait, so none ends on
  // its own. Once the first 16 are under way the caller goes away: those must end at once, take
  // their temporary files with them, and no other starts.
  std::vector<DownloadItem> items;
  for (int i = 0; i < 40; ++i) {
    Reply r = Reply::ok(std::string(5000, 'z'));
    // 100 of 5000 bytes are sent before the stall, so each download has begun its body and holds a
    // temporary file when it is abandoned. The stall lasts twice the longest wait used here, so a
    // call that ends in time ended because of the cancellation.
    r.cut_after = 100;
    r.stall = 2 * support::kEventCeiling;
    fake->serve(kHost, fmt::format("/stall/{}", i), r);
    DownloadItem it;
    it.url = fakes::Server::url(kHost, fmt::format("/stall/{}", i));
    it.path = dir / "stall" / std::to_string(i);
    it.size = 5000;
    items.push_back(it);
  }
  // The signal and the promise are shared because handlers on the runtime's executor keep copies;
  // a failed assertion can leave this function while those handlers are still pending.
  auto abandon = std::make_shared<asio::cancellation_signal>();
  auto ended = std::make_shared<std::promise<void>>();
  Recorder rec;
  asio::co_spawn(fakes::test_runtime().executor(), downloader::download_all(items, rec.sink(), client, "assets"),
                 asio::bind_cancellation_slot(abandon->slot(), [ended](std::exception_ptr, lib::Status) { ended->set_value(); }));
  // Waits for both conditions, since a request can be logged before its temporary file exists.
  // Cancelling in that gap would leave the removal of that file untested.
  ASSERT_TRUE(support::wait_until([&] { return fake->requests().size() >= 16 && leftovers(dir).size() >= 16; }))
      << "16 downloads under way with their temporary files: " << fake->requests().size() << " requests, "
      << leftovers(dir).size() << " temporary files";
  // Cancellation signals are not thread safe, so the emit is posted to the executor the call runs
  // on. The terminal type is needed: a coroutine started with co_spawn reacts to no other type by
  // default.
  asio::post(fakes::test_runtime().executor(), [abandon] { abandon->emit(asio::cancellation_type::terminal); });
  ASSERT_EQ(ended->get_future().wait_for(support::kEventCeiling), std::future_status::ready)
      << "the abandoned call never ended";
  // The completion handler may run before the individual downloads have finished cleaning up, so
  // this waits as well. Besides the files, every turn of the fetch limit must come back; a lost
  // one would permanently lower the number of downloads the client can run at once.
  EXPECT_TRUE(support::wait_until([&] {
    return leftovers(dir).empty() && client->network().fetch_limit().available() == http::max_fetches_in_flight;
  })) << "temporary files left: " << leftovers(dir).size()
      << ", fetch turns back: " << client->network().fetch_limit().available();
  // Still 16 after the cleanup: returned turns were not picked up by any of the 24 items left
  // waiting.
  EXPECT_EQ(fake->requests().size(), 16u);
  for (const auto& it : items) EXPECT_FALSE(fs::exists(it.path)) << it.path;
}

// An empty list is a success and sends the same two records as a list whose files are all in
// place, so a listener gets its end record either way.
TEST_F(Downloads, EmptyListSendsCheckingAndDone) {
  Recorder rec;
  ASSERT_TRUE(run({}, &rec).ok());
  ASSERT_EQ(rec.records.size(), 2u);
  EXPECT_EQ(rec.records[0].detail, "Checking files…");
  EXPECT_EQ(rec.records[1].detail, "Done");
  EXPECT_EQ(rec.records[1].done_files + rec.records[1].total_files, 0u);
}

TEST(TempNames, ExtensionIsReplaced) {
  struct Case {
    const char* target;
    const char* temp;
  };
  // Only the last extension is replaced, so library-1.2.3.jar keeps its dots. A name without an
  // extension gets one appended, and .hidden counts as such a name, because std::filesystem does
  // not treat a leading dot as the start of an extension.
  for (const auto& c : std::vector<Case>{{"/d/client.jar", "/d/client.ostrel-part"},
                                         {"/d/library-1.2.3.jar", "/d/library-1.2.3.ostrel-part"},
                                         {"/d/a.b.jar", "/d/a.b.ostrel-part"},
                                         {"/d/0a1b2c3d", "/d/0a1b2c3d.ostrel-part"},
                                         {"/d/.hidden", "/d/.hidden.ostrel-part"}})
    EXPECT_EQ(downloader::temp_path_for(c.target).string(), c.temp);
}

// The event text of a progress record, byte for byte: the keys in the record's order, the
// detail last, as the page and other listeners read it.
TEST(ProgressEvent, KeysInTheRecordOrder) {
  SetupProgress p{"libraries", "Downloading \"a\" \xE2\x80\xA6", 3, 40, 1024, 65536};
  EXPECT_EQ(util::json::dump_compact(downloader::to_json(p)),
            "{\"phase\":\"libraries\",\"done_files\":3,\"total_files\":40,\"done_bytes\":1024,"
            "\"total_bytes\":65536,\"detail\":\"Downloading \\\"a\\\" \xE2\x80\xA6\"}");
}

}  // namespace
