// The screenshot commands through the command bridge, driven with ostrel-ipc as an outside tester
// would: listing, previews, edited copies, the trash, the clipboard and reading.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <turbojpeg.h>

#include <cstdio>
#include <regex>
#include <thread>

#include "analytics/analytics.hpp"
#include "bridge/bridge.hpp"
#include "instance/account_dirs.hpp"
#include "platform/opener.hpp"
#include "screenshots/clipboard.hpp"
#include "screenshots/state.hpp"
#include "screenshots/thumbs.hpp"
#include "shots_fixture.hpp"
#include "core/pixel_budget.hpp"
#include "support/bridge.hpp"
#include "support/call.hpp"
#include "support/wait.hpp"
#include "test_state.hpp"
#include "util/digest.hpp"

namespace fs = std::filesystem;

namespace {

// The JSON goes between single quotes on the command line, so args must not hold a single quote
// itself or the argument would end early. The result's status and captured output are what the
// tests compare.
support::ProgramRun ostrel_ipc(const std::string& name, const std::string& args = "{}") {
  return support::run_program(std::string(OSTREL_IPC) + " " + name + " '" + args + "'");
}

// The path is pasted into the JSON without escaping, so it must hold no double quote or backslash.
std::string path_arg(const fs::path& p) { return R"({"path":")" + p.string() + R"("})"; }

// One served bridge lasts for the whole suite, while shots::reset() runs before each test. The
// bridge's commands work on the same subsystems that fakes::test_state() returns, which is how a
// test puts in its own clipboard or opener and sees the effect through ostrel-ipc.
class ScreenshotsIpc : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Stored before the check, so that TearDownTestSuite still has the pointer to delete when the
    // bridge did not start.
    bridge_ = new support::ServedBridge();
    ASSERT_TRUE(bridge_->started());
  }
  static void TearDownTestSuite() { delete bridge_; }
  void SetUp() override { shots::reset(); }
  static support::ServedBridge* bridge_;
};
support::ServedBridge* ScreenshotsIpc::bridge_ = nullptr;

TEST_F(ScreenshotsIpc, ListsEveryInstanceAndAccountFolderNewestFirst) {
  fs::path a = shots::shots_dir("26.1"), b = shots::shots_dir("26.2");
  // Screenshots taken in an account's game folder land in the drop's folder through its link.
  auto account = instance::prepare_account_game_dir("26.1", "0123456789abcdef0123456789abcdef");
  ASSERT_TRUE(account.ok());
  // Written through the account's folder but dated and expected below under the drop's folder, so
  // the test passes only if both paths lead to the same file.
  shots::write(*account / "screenshots" / "by-account.png", "12345");
  shots::write(a / "first.png", "1");
  shots::write(b / "other.png", "22");
  // The times are set by hand because files written this close together could share a second. They
  // interleave the two drops (300 in 26.1, 200 in 26.2, 100 in 26.1), so a list sorted only within
  // each folder would fail.
  shots::set_mtime(a / "by-account.png", 1'800'000'300);
  shots::set_mtime(a / "first.png", 1'800'000'100);
  shots::set_mtime(b / "other.png", 1'800'000'200);

  auto all = ostrel_ipc("screenshots_list");
  // A null dropId has to act like a missing one and list every drop, while an empty string is
  // taken as an id that matches no drop and gives an empty list.
  auto null = ostrel_ipc("screenshots_list", R"({"dropId":null})");
  auto one = ostrel_ipc("screenshots_list", R"({"dropId":"26.2"})");
  auto empty = ostrel_ipc("screenshots_list", R"({"dropId":""})");
  ASSERT_EQ(all.status, 0) << all.out;
  // Builds the expected JSON for one entry as text. The replies are compared as whole strings, so
  // the order of the keys counts too.
  auto entry = [](const fs::path& dir, const char* name, const char* drop, int size, long t) {
    return R"({"path":")" + (dir / name).string() + R"(","name":")" + name + R"(","drop_id":")" + drop +
           R"(","size":)" + std::to_string(size) + R"(,"modified":)" + std::to_string(t) + "}";
  };
  EXPECT_EQ(all.out, "[" + entry(a, "by-account.png", "26.1", 5, 1'800'000'300) + "," +
                         entry(b, "other.png", "26.2", 2, 1'800'000'200) + "," +
                         entry(a, "first.png", "26.1", 1, 1'800'000'100) + "]");
  EXPECT_EQ(null.out, all.out);
  EXPECT_EQ(one.out, "[" + entry(b, "other.png", "26.2", 2, 1'800'000'200) + "]");
  EXPECT_EQ(empty.out, "[]");
}

TEST_F(ScreenshotsIpc, APreviewIsAJpegOfItsSizeAndComesFromTheCacheTheSecondTime) {
  fs::path dir = shots::shots_dir("26.1");
  // A 1920x1080 picture is expected back as 480x270, a quarter of each side, so the proportions
  // are kept.
  shots::write(dir / "big.png", shots::png_bytes(1920, 1080));
  auto first = ostrel_ipc("screenshot_thumb", path_arg(dir / "big.png"));
  ASSERT_EQ(first.status, 0) << first.out;
  ASSERT_EQ(first.out.rfind("\"data:image/jpeg;base64,", 0), 0u);
  // The reply is a quoted JSON string. The opening quote and the data URL prefix take 24
  // characters and the closing quote one more, hence 24 to start and 25 off the length.
  std::string jpeg = util::base64_decode(first.out.substr(24, first.out.size() - 25)).value_or("");
  tjhandle h = tjInitDecompress();
  int w = 0, ht = 0, sub = -1, cs = 0;
  // Only the JPEG header is read here, which is enough for the size and the chroma subsampling;
  // TJSAMP_444 means colour is kept at full resolution.
  ASSERT_EQ(tjDecompressHeader3(h, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(), &w, &ht, &sub, &cs), 0);
  tjDestroy(h);
  EXPECT_EQ(w, 480);
  EXPECT_EQ(ht, 270);
  EXPECT_EQ(sub, TJSAMP_444);
  // The start marker, the APP0 marker and the segment length take two bytes each, so the JFIF
  // identifier starts at offset 6. Its five bytes, with the closing zero, put the version (1.02)
  // at offset 11.
  EXPECT_EQ(jpeg.substr(6, 5), std::string("JFIF\0", 5));
  EXPECT_EQ(jpeg.substr(11, 2), std::string("\x01\x02", 2));

  // The cache file is not written again: its last-write time stays where it was put.
  auto files = std::vector<fs::path>(fs::directory_iterator(screenshots::thumbnail_dir()), {});
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(shots::read(files[0]), jpeg);
  // An hour back, so that a rewrite during the second call would leave a clearly different time.
  std::int64_t marked = ::time(nullptr) - 3600;
  shots::set_mtime(files[0], marked);
  auto second = ostrel_ipc("screenshot_thumb", path_arg(dir / "big.png"));
  EXPECT_EQ(second.out, first.out);
  struct stat st{};
  ASSERT_EQ(::stat(files[0].c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, marked);
}

TEST_F(ScreenshotsIpc, SavedEditsAreNumberedCopiesBesideTheOriginal) {
  fs::path dir = shots::shots_dir("26.1");
  std::string original = shots::png_bytes(8, 8);
  shots::write(dir / "x.png", original);
  std::string args = R"({"path":")" + (dir / "x.png").string() + R"(","pngBase64":")" +
                     util::base64_encode(shots::png_bytes(2, 2)) + R"("})";
  // The same arguments are sent twice: the first copy takes the name x-edit.png and the second,
  // finding it taken, x-edit-2.png.
  auto one = ostrel_ipc("screenshot_save_edit", args);
  auto two = ostrel_ipc("screenshot_save_edit", args);
  ASSERT_EQ(one.status, 0) << one.out;
  EXPECT_NE(one.out.find(R"("name":"x-edit.png","drop_id":"26.1")"), std::string::npos) << one.out;
  EXPECT_NE(two.out.find(R"("name":"x-edit-2.png")"), std::string::npos) << two.out;
  EXPECT_EQ(shots::read(dir / "x.png"), original);
  EXPECT_EQ(shots::read(dir / "x-edit-2.png"), shots::png_bytes(2, 2));

  // AAAA is valid base64 but decodes to three zero bytes, which are no PNG.
  auto bad = ostrel_ipc("screenshot_save_edit", R"({"path":")" + (dir / "x.png").string() + R"(","pngBase64":"data:image/png;base64,AAAA"})");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out, R"({"kind":"state","message":"That edit didn't come through intact."})");
}

TEST_F(ScreenshotsIpc, DeletingMovesAllToTheTrashOrNothing) {
  fs::path dir = shots::shots_dir("26.1");
  std::vector<std::string> paths;
  for (int i = 0; i < 4; ++i) {
    shots::write(dir / ("s" + std::to_string(i) + ".png"), "x");
    paths.push_back((dir / ("s" + std::to_string(i) + ".png")).string());
  }
  shots::write(shots::home() / "Pictures" / "mine.png", "x");
  // One good path and one outside the screenshot folders in the same call: the good file must stay
  // and the trash's files folder must not even be created, so the paths are checked before
  // anything moves.
  auto mixed = ostrel_ipc("screenshot_delete", R"({"paths":[")" + paths[0] + R"(",")" +
                                                   (shots::home() / "Pictures" / "mine.png").string() + R"("]})");
  EXPECT_EQ(mixed.status, 1);
  EXPECT_EQ(mixed.out, R"({"kind":"state","message":"That file isn't in one of Ostrel's screenshot folders."})");
  EXPECT_TRUE(fs::exists(paths[0]));
  EXPECT_FALSE(fs::exists(shots::trash() / "files"));

  std::string list;
  // The first path gets only its opening quote and each later one a comma before it, giving
  // "a","b" with no stray comma.
  for (auto& p : paths) list += (list.empty() ? "\"" : ",\"") + p + "\"";
  auto moved = ostrel_ipc("screenshot_delete", R"({"paths":[)" + list + "]}");
  ASSERT_EQ(moved.status, 0) << moved.out;
  EXPECT_EQ(moved.out, "4");
  EXPECT_EQ(std::distance(fs::directory_iterator(shots::trash() / "files"), {}), 4);
  // The whole info file must match: the header, an absolute path and a local date and time without
  // a zone. The captured path is compared with the original below.
  const std::regex info_form(R"(\[Trash Info\]\nPath=(/[^\n]+)\nDeletionDate=\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\n)");
  for (int i = 0; i < 4; ++i) {
    std::string name = "s" + std::to_string(i) + ".png";
    EXPECT_FALSE(fs::exists(paths[i]));
    EXPECT_TRUE(fs::exists(shots::trash() / "files" / name));
    std::smatch m;
    std::string info = shots::read(shots::trash() / "info" / (name + ".trashinfo"));
    ASSERT_TRUE(std::regex_match(info, m, info_form)) << info;
    EXPECT_EQ(m[1].str(), paths[i]);  // plain characters only: nothing to decode
  }
}

TEST_F(ScreenshotsIpc, CopyWhileAnotherOwnerHoldsTheClipboardSaysInUse) {
  fs::path dir = shots::shots_dir("26.1");
  shots::write(dir / "c.png", shots::png_bytes(3, 2));
  auto& usage = fakes::test_state().subsystem<analytics::Analytics>();
  analytics::init_mode(usage, std::nullopt);  // not asked yet: events are held in memory
  // Counts the buffered uses of screenshot_copy; it reads the buffer anew at each call, so it must
  // be called after the commands have run.
  auto copies = [&] {
    std::size_t n = 0;
    for (auto& e : analytics::buffered_events(usage))
      if (e.name == "feature.use" && e.props.value("id", "") == "screenshot_copy") ++n;
    return n;
  };
  auto clipboard = std::make_shared<screenshots::MemoryClipboard>();
  // The test keeps its own share of the clipboard, so it can hold it and look into it while the
  // bridge's commands use it.
  fakes::test_state().subsystem<screenshots::ScreenshotsState>().set_clipboard(clipboard);
  clipboard->hold(true);
  auto held = ostrel_ipc("screenshot_copy", path_arg(dir / "c.png"));
  EXPECT_EQ(held.status, 1);
  EXPECT_EQ(held.out, R"({"kind":"state","message":"Couldn't reach the clipboard (in use)."})");
  EXPECT_FALSE(clipboard->content().has_value());
  clipboard->hold(false);
  auto copied = ostrel_ipc("screenshot_copy", path_arg(dir / "c.png"));
  EXPECT_EQ(copied.out, "null");
  ASSERT_TRUE(clipboard->content().has_value());
  // A 40-byte bitmap header, then 3 x 2 pixels of 4 bytes each: 64 bytes in all.
  EXPECT_EQ(clipboard->content()->size(), 40u + 3 * 2 * 4);
  // Arguments that don't fit are answered with a plain JSON string, not with the kind and message
  // object of a command that failed.
  auto missing = ostrel_ipc("screenshot_copy", "{}");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out.rfind("\"invalid args ", 0), 0u) << missing.out;
  // Each call that reached the command counts as a use, the failed one too; the refused one not.
  EXPECT_EQ(copies(), 2u);
}

TEST_F(ScreenshotsIpc, PreviewsWaitingForPixelsLeaveOtherCommandsTheirThreads) {
  // The whole pixel budget is held, as by a preview of a huge image: every preview asked for now
  // waits for it, 16 of them at once, and the settings are read meanwhile.
  auto& budget = lib::pixel_budget();
  auto hold = budget.acquire(budget.capacity());
  fs::path dir = shots::shots_dir("26.1");
  std::vector<std::future<lib::Outcome>> previews;
  for (int i = 0; i < 16; ++i) {
    fs::path file = dir / ("large-" + std::to_string(i) + ".png");
    shots::write(file, shots::png_bytes(640, 360));
    // Started inside the test program instead of through ostrel-ipc, so all 16 can be pending at
    // once and be collected later as futures.
    previews.push_back(support::start_call(fakes::test_state(), "screenshot_thumb", path_arg(file)));
  }
  // Only this many image jobs run at a time, so only they can be waiting on the budget; the other
  // previews queue before reaching it. The limit must not exceed the 16 previews, or the awaited
  // count would never be reached.
  const unsigned running = screenshots::ScreenshotsState::image_job_limit();
  ASSERT_TRUE(support::wait_until([&] { return budget.waiting() == running; }));

  auto settings = support::start_call(fakes::test_state(), "get_settings");
  ASSERT_EQ(settings.wait_for(support::kEventCeiling), std::future_status::ready);
  EXPECT_TRUE(settings.get().resolved);
  EXPECT_EQ(budget.waiting(), running);  // the previews were still held

  // The budget has to be given back before the previews are collected, since none of them can
  // finish without it.
  hold.release();
  for (auto& p : previews) {
    ASSERT_EQ(p.wait_for(support::kEventCeiling), std::future_status::ready);
    lib::Outcome o = p.get();
    EXPECT_TRUE(o.resolved) << o.body;
  }
}

TEST_F(ScreenshotsIpc, ReadingRepliesWithTheRawBytes) {
  fs::path dir = shots::shots_dir("26.1");
  std::string bytes = shots::png_bytes(5, 5);
  shots::write(dir / "r.png", bytes);
  auto read = ostrel_ipc("screenshot_read", path_arg(dir / "r.png"));
  ASSERT_EQ(read.status, 0);
  // The expectation allows for one final newline missing from the captured output; other bytes
  // must come through unchanged.
  EXPECT_EQ(read.out, bytes.back() == '\n' ? bytes.substr(0, bytes.size() - 1) : bytes);
  // This path is both absent and outside the screenshot folders, and the reply is the one for a
  // missing file.
  auto outside = ostrel_ipc("screenshot_read", path_arg(shots::home() / "none.png"));
  EXPECT_EQ(outside.out, R"({"kind":"state","message":"That screenshot isn't there any more."})");
}

TEST_F(ScreenshotsIpc, RevealWithoutAFileManagerOnTheBusOpensTheFolder) {
  fs::path dir = shots::shots_dir("26.1");
  shots::write(dir / "v.png", "x");
  fs::path script = shots::home() / "fake-opener.sh";
  fs::path record = shots::home() / "opened.txt";
  // The script writes each argument on its own line and replaces the record each time, so the
  // check below also proves that the folder was the only argument.
  shots::write(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.string() + "'\n");
  fs::permissions(script, fs::perms::owner_all);
  auto& opener = fakes::test_state().subsystem<platform::Opener>();
  opener.set_program(script.string());
  auto shown = ostrel_ipc("screenshot_reveal", path_arg(dir / "v.png"));
  // Done before the checks, because the opener is shared with the rest of the suite and should not
  // keep naming this test's script.
  opener.set_program("");
  EXPECT_EQ(shown.out, "null");
  EXPECT_EQ(shots::read(record), dir.string() + "\n");
  // The script does exist, so this refusal is about what kind of file it is, not about a missing
  // one.
  auto refused = ostrel_ipc("screenshot_reveal", path_arg(shots::home() / "fake-opener.sh"));
  EXPECT_EQ(refused.out, R"({"kind":"state","message":"That isn't a screenshot."})");
}

}  // namespace
