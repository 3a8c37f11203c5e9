// The screenshot back end called directly: the folders and the path check, the listing, previews,
// reading, edited copies, the trash and the clipboard copy.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <fstream>
#include <thread>

#include "core/pixel_budget.hpp"
#include "paths/data_folders.hpp"
#include "paths/paths.hpp"
#include "screenshots/clipboard.hpp"
#include "screenshots/files.hpp"
#include "screenshots/folders.hpp"
#include "screenshots/image.hpp"
#include "screenshots/listing.hpp"
#include "screenshots/thumbs.hpp"
#include "screenshots/trash.hpp"
#include "shots_fixture.hpp"
#include "support/png_bomb.hpp"
#include "util/digest.hpp"

namespace fs = std::filesystem;
using namespace screenshots;

namespace {

// Each TEST_F starts with no instances, cache or trash. Files a test puts straight under home()
// are left alone by reset(), so they outlive the test that wrote them.
struct Shots : ::testing::Test {
  void SetUp() override { shots::reset(); }
};

std::string message_of(const lib::CommandError& e) { return e.message; }

// Gives "(passed)" for a success, so comparing with an expected sentence fails readably and
// error() is not asked of a result that has none.
template <typename T>
std::string refusal(const lib::Result<T>& r) {
  return r.ok() ? std::string("(passed)") : message_of(r.error());
}

// Reads only the JPEG header, never the pixels. The sizes start at 0.
std::pair<int, int> jpeg_size(const std::string& jpeg) {
  tjhandle h = tjInitDecompress();
  int w = 0, ht = 0, sub = 0, cs = 0;
  tjDecompressHeader3(h, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(), &w, &ht, &sub, &cs);
  tjDestroy(h);
  return {w, ht};
}

// Text that is not valid base64 becomes an empty string here, so the caller's size comparison is
// what fails.
std::string url_jpeg(const std::string& url) {
  const std::string prefix = "data:image/jpeg;base64,";
  EXPECT_EQ(url.rfind(prefix, 0), 0u);
  return util::base64_decode(url.substr(prefix.size())).value_or("");
}

// --- sizes and bitmaps -----------------------------------------------------------------------

TEST(ScreenshotImages, PreviewSizesFollowTheTwoStepRule) {
  // The 1000×501 row tells the rule apart from a single scaling: fitting the long side to 480 in
  // one step would give 480×240, but 479×240 is expected. 480×480 is the largest size left alone,
  // and the last two rows hold the short side at 1 instead of letting it reach 0.
  struct Case {
    std::uint32_t w, h, pw, ph;
  } cases[] = {{1920, 1080, 480, 270}, {1000, 501, 479, 240}, {480, 480, 480, 480}, {300, 200, 300, 200},
               {481, 1, 480, 1},       {1, 10000, 1, 480}};
  for (auto c : cases) EXPECT_EQ(preview_size(c.w, c.h), std::make_pair(c.pw, c.ph)) << c.w << "×" << c.h;
}

TEST(ScreenshotImages, TheClipboardBitmapIsBottomUpBgra) {
  auto red = decode_png_memory(shots::png_bytes(1, 1, [](auto, auto) { return shots::Rgba{255, 0, 0, 255}; }));
  ASSERT_TRUE(red.ok) << red.error;
  std::string dib = dib_block(red.image);
  // A 40-byte header plus one pixel of 4 bytes. The header starts with its own size, 0x28 = 40,
  // little-endian. The expected strings carry explicit lengths because they contain zero bytes.
  ASSERT_EQ(dib.size(), 44u);
  EXPECT_EQ(dib.substr(0, 4), std::string("\x28\0\0\0", 4));
  EXPECT_EQ(dib.substr(20, 4), std::string("\x04\0\0\0", 4));  // biSizeImage
  // Red comes out as blue 00, green 00, red ff, alpha ff.
  EXPECT_EQ(dib.substr(40), std::string("\x00\x00\xff\xff", 4));

  // Top row red, bottom row blue: the blue pixels come first. Alpha 128 keeps its colour.
  auto two = decode_png_memory(shots::png_bytes(2, 2, [](auto, std::uint32_t y) {
    return y == 0 ? shots::Rgba{255, 0, 0, 128} : shots::Rgba{0, 0, 255, 255};
  }));
  ASSERT_TRUE(two.ok);
  std::string b = dib_block(two.image);
  // Each row is 2 × 4 = 8 bytes, so the bottom row fills bytes 40 to 47 and the top row 48 to 55.
  // In the top row red stays ff beside alpha 80, which shows that the colour is not multiplied by
  // the alpha.
  EXPECT_EQ(b.substr(40, 8), std::string("\xff\x00\x00\xff\xff\x00\x00\xff", 8));
  EXPECT_EQ(b.substr(48, 8), std::string("\x00\x00\xff\x80\x00\x00\xff\x80", 8));

  // Grey 16-bit decodes into the same 8-bit RGBA layout.
  auto grey = decode_png_memory(shots::png_bytes(1, 1, [](auto, auto) { return shots::Rgba{200, 0, 0, 255}; }, 0, 16));
  // The fixture writes 200 into both bytes of the 16-bit sample (0xC8C8), so reducing it to 8 bits
  // gives 200 again, repeated in red, green and blue.
  ASSERT_TRUE(grey.ok) << grey.error;
  EXPECT_EQ(grey.image.rgba, (std::vector<std::uint8_t>{200, 200, 200, 255}));
}

TEST(ScreenshotImages, DecodingRefusesImagesPastTheLimitBeforeAllocating) {
  // As RGBA the image needs 64 × 64 × 4 = 16384 bytes, so the limit passed here is one byte short.
  auto big = decode_png_memory(shots::png_bytes(64, 64), 64 * 64 * 4 - 1);
  EXPECT_FALSE(big.ok);
  EXPECT_NE(big.error.find("too large"), std::string::npos);
  auto junk = decode_png_memory("\xff\xd8\xff\xe0 a JPEG, not a PNG");
  EXPECT_FALSE(junk.ok);
  std::string png = shots::png_bytes(8, 8);
  // Half the file keeps the signature and header valid, so this failure comes from image data that
  // ends early and not from the format check.
  auto truncated = decode_png_memory(png.substr(0, png.size() / 2));
  EXPECT_FALSE(truncated.ok);
  EXPECT_FALSE(truncated.error.empty());
}

TEST(ScreenshotImages, AChunkDeclaringGigabytesFailsWithoutBeingAllocated) {
  const std::string bomb = support::splt_bomb_png();
  const fs::path file = shots::home() / "splt-bomb.png";
  shots::write(file, bomb);
  // Runs either file decoder on a fresh descriptor; both have the same signature, so one helper
  // serves them.
  auto from_file = [&](Decoded (*decode)(int, std::size_t)) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // A call through a function pointer gets no default arguments, so the limit is spelled out,
    // unlike the one-argument decode_preview_fd call in the next test.
    Decoded d = decode(fd, kDecodeLimit);
    ::close(fd);
    return d;
  };
  struct Case {
    const char* what;
    std::function<Decoded()> decode;
  } cases[] = {
      {"from memory", [&] { return decode_png_memory(bomb); }},
      {"from a file", [&] { return from_file(decode_png_fd); }},
      {"as a preview", [&] { return from_file(decode_preview_fd); }},
  };
  for (const Case& c : cases) {
    Decoded d;
    // Only the decode runs inside the measured lambda. The result lands in d outside it, so the
    // checks below don't add to the figure.
    std::uint64_t growth = support::peak_memory_growth([&] { d = c.decode(); });
    EXPECT_FALSE(d.ok) << c.what;
    EXPECT_FALSE(d.error.empty()) << c.what;
    EXPECT_LT(growth, 256u << 20) << c.what;
  }
}

// Holds decode_preview_fd to the same bytes as decoding everything and then calling resample. The
// sizes cover wide, tall and one-pixel-thin images, one small enough to need no scaling, and one
// interlaced image, whose rows are not complete until the last pass.
TEST(ScreenshotImages, APreviewReadRowByRowIsTheWholeImageResampled) {
  struct Case {
    std::uint32_t w, h;
    bool interlaced;
  } cases[] = {{1000, 501, false}, {1920, 1080, false}, {481, 1, false}, {1, 10000, false}, {5000, 37, false},
               {997, 3001, false}, {300, 200, false}, {1000, 501, true}};
  const fs::path file = shots::home() / "preview-source.png";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "×" + std::to_string(c.h) + (c.interlaced ? " interlaced" : ""));
    const std::string png = shots::png_bytes(c.w, c.h, [](std::uint32_t x, std::uint32_t y) {
      // The casts wrap at 256, so neighbouring pixels differ sharply, and alpha runs from 159 to
      // 255. A row or column taken from the wrong place would change the result, which a flat
      // image would hide.
      return shots::Rgba{static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(y * 3),
                         static_cast<std::uint8_t>(255 - (x + y) % 97)};
    }, 6, 8, c.interlaced);
    shots::write(file, png);
    auto whole = decode_png_memory(png);
    ASSERT_TRUE(whole.ok) << whole.error;
    auto [pw, ph] = preview_size(c.w, c.h);
    // An image that already has its preview size is expected back untouched, not passed through
    // resample.
    const Image expected = (pw == c.w && ph == c.h) ? whole.image : resample(whole.image, pw, ph);
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    auto preview = decode_preview_fd(fd);
    ::close(fd);
    ASSERT_TRUE(preview.ok) << preview.error;
    EXPECT_EQ(preview.image.width, pw);
    EXPECT_EQ(preview.image.height, ph);
    // The bytes have to match exactly; no rounding difference is tolerated.
    EXPECT_TRUE(preview.image.rgba == expected.rgba);
  }
}

// --- folders and the check -------------------------------------------------------------------

TEST_F(Shots, FoldersAreSortedAndOnlyPlainDropFolders) {
  // Created out of order, so the sorted result can't be an accident of creation order.
  for (auto d : {"26.2", "26.1.1", "26.1"}) shots::shots_dir(d);
  fs::create_directories(shots::data() / "instances" / "26.3");  // no screenshots folder
  fs::create_directory_symlink(shots::data() / "instances" / "26.1", shots::data() / "instances" / "linked");
  std::vector<std::string> ids;
  // With nullopt every drop is looked at: the folder without screenshots and the linked one are
  // left out. Naming a drop follows another rule for links, as the last check shows.
  for (auto& d : screenshot_dirs(paths::instances_dir(), std::nullopt)) ids.push_back(d.drop_id);
  EXPECT_EQ(ids, (std::vector<std::string>{"26.1", "26.1.1", "26.2"}));
  EXPECT_TRUE(screenshot_dirs(paths::instances_dir(), std::string("")).empty());
  EXPECT_TRUE(screenshot_dirs(paths::instances_dir(), std::string("..")).empty());
  EXPECT_TRUE(screenshot_dirs(paths::instances_dir(), std::string("26.3")).empty());
  EXPECT_EQ(screenshot_dirs(paths::instances_dir(), std::string("linked")).size(), 1u);  // named: taken as it is
}

// Covers which sentence wins when several could apply. A missing file is reported as missing even
// with a wrong extension (gone.txt), and a path inside the folder whose target lies elsewhere is
// reported as not owned (link.png).
TEST_F(Shots, ThePathCheckGivesEachPathItsSentence) {
  fs::path dir = shots::shots_dir("26.1");
  for (auto n : {"A.PNG", "b.Png", "c.png.txt", ".png", "d.pn", "e.pngx", "sub/g.png"}) shots::write(dir / n, "x");
  fs::create_directories(dir / "f.png");
  fs::path outside = shots::home() / "Downloads" / "elsewhere.png";
  shots::write(outside, "x");
  // The folder's name begins with "screenshots", so a plain text prefix comparison would take this
  // file as owned.
  shots::write(dir.parent_path() / "screenshots2" / "h.png", "x");
  fs::create_symlink(outside, dir / "link.png");

  struct Case {
    std::string path;
    std::string_view sentence;  // empty: passes
  } cases[] = {
      {(dir / "A.PNG").string(), ""},
      {(dir / "b.Png").string(), ""},
      {(dir / "sub/g.png").string(), ""},
      {(dir / "c.png.txt").string(), kNotAScreenshot},
      {(dir / ".png").string(), kNotAScreenshot},
      {(dir / "d.pn").string(), kNotAScreenshot},
      {(dir / "e.pngx").string(), kNotAScreenshot},
      {(dir / "f.png").string(), kNotAScreenshot},
      {(dir / "gone.png").string(), kNotThere},
      {(dir / "gone.txt").string(), kNotThere},
      {"", kNotThere},
      {outside.string(), kNotOwned},
      {(dir.parent_path() / "screenshots2" / "h.png").string(), kNotOwned},
      {(dir / "link.png").string(), kNotOwned},
  };
  for (const auto& c : cases) {
    auto r = check_screenshot_path(c.path);
    if (c.sentence.empty()) EXPECT_TRUE(r.ok()) << c.path << ": " << refusal(r);
    else EXPECT_EQ(refusal(r), c.sentence) << c.path;
  }

  // Other spellings of one file give the one canonical path.
  auto plain = check_screenshot_path((dir / "A.PNG").string());
  // Going through "sub/.." relies on sub being there, which writing sub/g.png above ensured.
  auto dotted = check_screenshot_path((dir / "sub" / ".." / "." / "A.PNG").string());
  // Stops the test before the results are dereferenced below.
  ASSERT_TRUE(plain.ok() && dotted.ok());
  EXPECT_EQ(plain->canonical, dotted->canonical);
}

TEST_F(Shots, LinkedFoldersCountOnlyWhereTheScreenshotsFolderIsTheLink) {
  // A screenshots folder that is a link to another folder is owned, by either path.
  fs::path target = shots::home() / "elsewhere-shots";
  shots::write(target / "s.png", "x");
  fs::create_directories(shots::data() / "instances" / "26.2");
  fs::create_directory_symlink(target, shots::data() / "instances" / "26.2" / "screenshots");
  // The first path never mentions the instances folder. It passes because the linked screenshots
  // folder resolves to the same place.
  EXPECT_TRUE(check_screenshot_path((target / "s.png").string()).ok());
  EXPECT_TRUE(check_screenshot_path((shots::data() / "instances/26.2/screenshots/s.png").string()).ok());

  // A drop folder that is a link is not owned.
  fs::path real_drop = shots::home() / "drop-elsewhere";
  shots::write(real_drop / "screenshots" / "t.png", "x");
  fs::create_directory_symlink(real_drop, shots::data() / "instances" / "26.9");
  EXPECT_EQ(refusal(check_screenshot_path((shots::data() / "instances/26.9/screenshots/t.png").string())), kNotOwned);
}

// Covers the time between the check and the use of a path. The check result keeps an open folder
// descriptor, and later access goes through that descriptor instead of through the path again.
TEST_F(Shots, ALinkSwappedInAfterTheCheckIsNotFollowed) {
  fs::path dir = shots::shots_dir("26.1");
  shots::write(dir / "x.png", "original");
  fs::path secret = shots::home() / "secret.png";
  shots::write(secret, "not yours");
  auto shot = check_screenshot_path((dir / "x.png").string());
  ASSERT_TRUE(shot.ok());
  fs::remove(dir / "x.png");
  fs::create_symlink(secret, dir / "x.png");
  // The name x.png now leads to a link. Opening it has to fail instead of reading the file the
  // link points to.
  EXPECT_FALSE(open_in(*shot).ok());
  // The folder swapped for a link elsewhere: the held folder is still the one that was checked.
  fs::path moved = dir.parent_path() / "moved";
  // After these two steps the old path leads to home(), where secret.png exists. The descriptor
  // still refers to the renamed folder, which has no such file, so fstatat failing proves that the
  // path was not resolved again.
  fs::rename(dir, moved);
  fs::create_directory_symlink(secret.parent_path(), dir);
  struct stat st{};
  EXPECT_NE(::fstatat(shot->dir.get(), "secret.png", &st, 0), 0);
}

// --- listing ---------------------------------------------------------------------------------

TEST_F(Shots, ListingFiltersSortsAndListsEachFileOnce) {
  fs::path a = shots::shots_dir("26.1"), b = shots::shots_dir("26.2");
  // sub/inner.png passes the path check when named directly, but the listing stays in the top
  // folder and leaves it out.
  for (auto n : {"A.PNG", "b.Png", "c.png.txt", ".png", "d.pn", "e.pngx", "sub/inner.png"}) shots::write(a / n, "x");
  fs::create_directories(a / "f.png");
  shots::write(a / std::string("bad\xff.png"), "x");  // not UTF-8: no command could use its path
  shots::write(a / "shot.png", "x");
  shots::write(a / "shot_2.png", "x");
  shots::write(b / "shot.png", "x");
  shots::write(a / "old.png", "x");
  // Three equal times force the tie-breaks. Names then run in descending byte order, so shot_2.png
  // precedes shot.png ('_' is above '.'), and equal names go by drop, 26.1 before 26.2.
  for (auto p : {a / "shot.png", a / "shot_2.png", b / "shot.png"}) shots::set_mtime(p, 2'000'000'000);
  shots::set_mtime(a / "A.PNG", 1'900'000'000);
  // The same time as A.PNG: the lowercase 'b' is above 'A' in byte order, so b.Png is listed
  // first.
  shots::set_mtime(a / "b.Png", 1'900'000'000);
  // A time before 1970. The listing reports it as 0, and the file sorts last.
  shots::set_mtime(a / "old.png", -100);
  // A folder of 26.2 reaches 26.1's file too; it is listed under the first drop only.
  fs::create_symlink(a / "A.PNG", b / "again.png");

  auto list = list_screenshots(std::nullopt);
  std::vector<std::string> order;
  for (auto& e : list) order.push_back(e.drop_id + "/" + e.name);
  EXPECT_EQ(order, (std::vector<std::string>{"26.1/shot_2.png", "26.1/shot.png", "26.2/shot.png", "26.1/b.Png",
                                             "26.1/A.PNG", "26.1/old.png"}));
  EXPECT_EQ(list.back().modified, 0u);
  EXPECT_EQ(list[0].path, (a / "shot_2.png").string());
  EXPECT_EQ(list[0].size, 1u);
  // Pins the order of the JSON fields as well as their values.
  EXPECT_EQ(util::json::dump_compact(to_json(list[0])),
            R"({"path":")" + (a / "shot_2.png").string() + R"(","name":"shot_2.png","drop_id":"26.1","size":1,"modified":2000000000})");
  EXPECT_EQ(list_screenshots(std::string("26.2")).size(), 1u);
  EXPECT_TRUE(list_screenshots(std::string("")).empty());
}

TEST_F(Shots, ListingPrunesThumbnailsOlderThanThirtyDays) {
  fs::path cache = thumbnail_dir();
  // Read once, so all three ages are measured from the same moment. 31 and 29 days lie a day on
  // either side of the limit, so the seconds the test takes don't matter.
  std::int64_t now = ::time(nullptr);
  shots::write(cache / "old.jpg", "x");
  shots::write(cache / "young.jpg", "x");
  fs::create_directories(cache / "folder");
  shots::set_mtime(cache / "old.jpg", now - 31 * 86400);
  shots::set_mtime(cache / "young.jpg", now - 29 * 86400);
  // Old enough to be pruned by age, but a folder, which the pruning leaves in place.
  shots::set_mtime(cache / "folder", now - 40 * 86400);
  // No drop has this name, so the result is empty; the pruning happens all the same.
  EXPECT_TRUE(list_screenshots(std::string("none")).empty());
  EXPECT_FALSE(fs::exists(cache / "old.jpg"));
  EXPECT_TRUE(fs::exists(cache / "young.jpg"));
  EXPECT_TRUE(fs::exists(cache / "folder"));
}

// --- previews --------------------------------------------------------------------------------

TEST_F(Shots, PreviewsAreCachedPerVersionAndFailuresLeaveNoCacheFile) {
  fs::path dir = shots::shots_dir("26.1");
  shots::write(dir / "wide.png", shots::png_bytes(1000, 501));
  auto first = thumbnail_job((dir / "wide.png").string());
  ASSERT_TRUE(first.ok()) << refusal(first);
  EXPECT_EQ(jpeg_size(url_jpeg(*first)), std::make_pair(479, 240));
  // Exactly one cache file has to exist, because the next lines take the first directory entry as
  // this preview's file.
  ASSERT_EQ(std::distance(fs::directory_iterator(thumbnail_dir()), {}), 1);

  // A cached preview is returned as it is, even an empty one.
  fs::path cached = fs::directory_iterator(thumbnail_dir())->path();
  // Emptying the cache file makes its use visible: a preview decoded afresh would have bytes after
  // the prefix.
  shots::write(cached, "");
  EXPECT_EQ(*thumbnail_job((dir / "wide.png").string()), "data:image/jpeg;base64,");

  // Another size is another version with its own file.
  shots::write(dir / "wide.png", shots::png_bytes(300, 200));
  auto second = thumbnail_job((dir / "wide.png").string());
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(jpeg_size(url_jpeg(*second)), std::make_pair(300, 200));
  EXPECT_EQ(std::distance(fs::directory_iterator(thumbnail_dir()), {}), 2);

  std::string png = shots::png_bytes(16, 16);
  shots::write(dir / "jpeg.png", "\xff\xd8\xff\xe0 not a png");
  // The closing IEND chunk takes 12 bytes, so cutting 20 also removes the checksum and last 4 data
  // bytes of the image data chunk before it.
  shots::write(dir / "cut.png", png.substr(0, png.size() - 20));
  for (auto n : {"jpeg.png", "cut.png"})
    EXPECT_EQ(refusal(thumbnail_job((dir / n).string())).rfind("Couldn't read that screenshot — ", 0), 0u) << n;
  // Still the two files from the successful previews; neither failure added one.
  EXPECT_EQ(std::distance(fs::directory_iterator(thumbnail_dir()), {}), 2);
}

TEST_F(Shots, PreviewsStillComeWhenTheCacheCannotBeWritten) {
  fs::path dir = shots::shots_dir("26.1");
  shots::write(dir / "a.png", shots::png_bytes(20, 10));
  // With a plain file at this path the cache folder can't be created, so storing the preview has
  // to fail while the job itself still succeeds.
  shots::write(thumbnail_dir(), "a plain file where the folder goes");
  auto url = thumbnail_job((dir / "a.png").string());
  ASSERT_TRUE(url.ok()) << refusal(url);
  EXPECT_EQ(jpeg_size(url_jpeg(*url)), std::make_pair(20, 10));
}

TEST_F(Shots, ManyHugePreviewsAtOnceStayInsideThePixelBudget) {
  // Previews of huge images asked for all at once, as the grid asks for them: plain ones are read
  // row by row, interlaced ones are decoded whole. Each gets its preview; what the decodes hold
  // together never passes the launcher's pixel budget.
  auto peak_rss_kib = [] {
    // VmHWM is the highest resident size the process has had, in KiB. stoull skips the blanks
    // after the label and stops at the unit. The value doesn't fall when memory is freed, so only
    // the difference between two readings says something about this test.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6));
    return 0ull;
  };
  const std::uint64_t rss_before = peak_rss_kib();
  fs::path dir = shots::shots_dir("26.1");
  // Decoded whole to RGBA, one such image takes 6000 × 6000 × 4 = 144,000,000 bytes, although the
  // files stay small because their rows repeat.
  const std::string plain = shots::flat_png(6000, 6000, false), interlaced = shots::flat_png(6000, 6000, true);
  std::vector<fs::path> files;
  for (int i = 0; i < 4; ++i) {
    files.push_back(dir / ("plain-" + std::to_string(i) + ".png"));
    shots::write(files.back(), plain);
    files.push_back(dir / ("interlaced-" + std::to_string(i) + ".png"));
    shots::write(files.back(), interlaced);
  }
  // Clears the high mark left by earlier decodes, so the peak checked below belongs to this grid
  // alone.
  lib::pixel_budget().reset_peak();
  std::vector<std::thread> grid;
  // Sized before any thread starts, so the vector never moves and each thread writes only its own
  // element without a lock. An answer that was never written stays a failure.
  std::vector<lib::Result<std::string>> answers(files.size(), lib::fail(lib::CommandError::state("not answered")));
  for (std::size_t i = 0; i < files.size(); ++i)
    grid.emplace_back([&, i] { answers[i] = thumbnail_job(files[i].string()); });
  // All threads have to finish before the answers and the budget figures are read.
  for (auto& t : grid) t.join();
  for (std::size_t i = 0; i < files.size(); ++i) {
    ASSERT_TRUE(answers[i].ok()) << files[i] << ": " << refusal(answers[i]);
    EXPECT_EQ(jpeg_size(url_jpeg(*answers[i])), std::make_pair(480, 480)) << files[i];
  }
  // One grant for each of the eight previews, row-by-row ones included.
  EXPECT_EQ(lib::pixel_budget().granted(), files.size());
  EXPECT_LE(lib::pixel_budget().peak(), lib::PixelBudget::kCapacity);
  // Whatever a decode took from the budget has been given back.
  EXPECT_EQ(lib::pixel_budget().in_use(), 0u);
  // Eight whole decodes at once would hold about 1.5 GiB; the budget allows 512 MiB of pixels.
  const std::uint64_t grown_mib = (peak_rss_kib() - rss_before) / 1024;
  std::printf("peak resident growth: %llu MiB\n", static_cast<unsigned long long>(grown_mib));
  // Twice the pixel budget, which leaves room for memory that isn't pixels, such as thread stacks
  // and file buffers.
  EXPECT_LT(grown_mib, 1024u);
}

// --- reading ---------------------------------------------------------------------------------

TEST_F(Shots, ReadingStopsAtSixtyFourMebibytes) {
  fs::path dir = shots::shots_dir("26.1");
  shots::write(dir / "empty.png", "");
  for (auto [name, size] : {std::pair{"max.png", kMaxFileBytes}, std::pair{"over.png", kMaxFileBytes + 1}}) {
    // resize_file needs an existing file, so an empty one is made first. Growing it fills it with
    // zeros without writing 64 MiB by hand.
    std::ofstream(dir / name).close();
    fs::resize_file(dir / name, size);
  }
  auto max = read_screenshot((dir / "max.png").string());
  // The file holds nothing but zeros, so passing also shows that reading doesn't require a valid
  // PNG.
  ASSERT_TRUE(max.ok());
  EXPECT_EQ(max->size(), kMaxFileBytes);
  EXPECT_EQ(refusal(read_screenshot((dir / "over.png").string())), "That image is too large to open.");
  EXPECT_EQ(read_screenshot((dir / "empty.png").string()).value(), "");
}

// --- edited copies ---------------------------------------------------------------------------

TEST_F(Shots, EditedCopiesTakeTheNextFreeName) {
  fs::path dir = shots::shots_dir("26.1");
  std::string png = shots::png_bytes(4, 4);
  std::string b64 = util::base64_encode(png);
  for (auto n : {"2026-03-01_18.22.05.png", "Shot.PNG", "a.b.png"}) shots::write(dir / n, png);

  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) names.push_back(save_edit((dir / "2026-03-01_18.22.05.png").string(), b64)->name);
  EXPECT_EQ(names, (std::vector<std::string>{"2026-03-01_18.22.05-edit.png", "2026-03-01_18.22.05-edit-2.png",
                                             "2026-03-01_18.22.05-edit-3.png"}));
  auto shot = save_edit((dir / "Shot.PNG").string(), b64);
  ASSERT_TRUE(shot.ok());
  // The new name ends in lowercase ".png" whatever the original's spelling.
  EXPECT_EQ(shot->name, "Shot-edit.png");
  EXPECT_EQ(shot->drop_id, "26.1");
  EXPECT_EQ(shot->path, (dir / "Shot-edit.png").string());
  EXPECT_EQ(shot->size, png.size());
  // The stored bytes are the ones sent in, not an image encoded again.
  EXPECT_EQ(shots::read(dir / "Shot-edit.png"), png);
  // An edit of an edit gets a further suffix; the existing "-edit" is not recognised and counted
  // up.
  EXPECT_EQ(save_edit((dir / "Shot-edit.png").string(), b64)->name, "Shot-edit-edit.png");
  // Only the last extension is removed, so the earlier dot stays in the name.
  EXPECT_EQ(save_edit((dir / "a.b.png").string(), b64)->name, "a.b-edit.png");

  // A gap is filled again; a folder of the name counts as taken.
  fs::remove(dir / "2026-03-01_18.22.05-edit.png");
  EXPECT_EQ(save_edit((dir / "2026-03-01_18.22.05.png").string(), b64)->name, "2026-03-01_18.22.05-edit.png");
  shots::write(dir / "X.png", png);
  fs::create_directories(dir / "X-edit.png");
  EXPECT_EQ(save_edit((dir / "X.png").string(), b64)->name, "X-edit-2.png");
  // X-edit.png is the folder and X-edit-2.png was just saved, so this loop takes the rest up to
  // 999. With all 999 names in use the next save has to refuse.
  for (int n = 3; n <= 999; ++n) shots::write(dir / ("X-edit-" + std::to_string(n) + ".png"), "");
  EXPECT_EQ(refusal(save_edit((dir / "X.png").string(), b64)), "Too many edits of this screenshot already.");
  // No temporary file is left behind by any of the saves.
  for (auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos);
}

TEST_F(Shots, EditedCopiesRefuseWhatIsNotAnIntactPng) {
  fs::path dir = shots::shots_dir("26.1");
  shots::write(dir / "x.png", "x");
  std::string png = shots::png_bytes(2, 2);
  std::string b64 = util::base64_encode(png);
  std::string intact = "That edit didn't come through intact.";
  // "ab" encodes to "YWI=", so three characters lack the padding. In "YR==" the R ends in the bits
  // 0001, where the encoding of a single byte needs 0000. The row of 'A's is well-formed base64
  // that would decode to 67,108,869 bytes, 5 over the 64 MiB limit, so only its size can be the
  // reason; it also shows that size is judged before the PNG signature.
  struct Case {
    std::string text;
    std::string sentence;
  } cases[] = {
      {"data:image/png;base64," + b64, intact},
      {b64.substr(0, 8) + "\n" + b64.substr(8), intact},
      {util::base64_encode("ab").substr(0, 3), intact},  // the last group without its "="
      {"YR==", intact},                                   // bits after the data not zero
      {"", "That edit isn't a PNG."},
      {util::base64_encode("not a png at all"), "That edit isn't a PNG."},
      {std::string(kMaxFileBytes / 3 * 4 + 8, 'A'), "That edit is too large to save."},
  };
  // Only the first 40 characters go into a failure message, because one of the texts is about 89
  // million characters long.
  for (const auto& c : cases) EXPECT_EQ(refusal(save_edit((dir / "x.png").string(), c.text)), c.sentence) << c.text.substr(0, 40);
  // The signature alone is enough: the bytes are stored as they came.
  std::string odd = png.substr(0, 8) + "rest is not a PNG";
  EXPECT_EQ(save_edit((dir / "x.png").string(), util::base64_encode(odd))->size, odd.size());
  // Outside the folders the text is not even looked at.
  shots::write(shots::home() / "out.png", "x");
  // "!!" is not base64, so getting the ownership sentence shows that the path is checked first.
  EXPECT_EQ(refusal(save_edit((shots::home() / "out.png").string(), "!!")), kNotOwned);
}

// --- trash -----------------------------------------------------------------------------------

TEST_F(Shots, TheTrashGetsEveryFileOrNone) {
  fs::path dir = shots::shots_dir("26.1");
  // Each file holds its own name, so its contents tell later which file arrived in the trash.
  for (auto n : {"a.png", "b.png", "c.png", "d e%.png"}) shots::write(dir / n, n);
  shots::write(shots::home() / "out.png", "x");

  EXPECT_EQ(delete_to_trash({}).value(), 0u);
  // An empty request succeeds without even creating the trash folder.
  EXPECT_FALSE(fs::exists(shots::trash()));
  // The good path comes first on purpose: moving files while still checking would have taken a.png
  // away before the second path is refused.
  auto refused = delete_to_trash({(dir / "a.png").string(), (shots::home() / "out.png").string()});
  EXPECT_EQ(refusal(refused), kNotOwned);
  auto gone = delete_to_trash({(dir / "a.png").string(), (dir / "zzz.png").string()});
  EXPECT_EQ(refusal(gone), kNotThere);
  EXPECT_TRUE(fs::exists(dir / "a.png"));

  // The same path twice: moved once, counted twice.
  auto moved = delete_to_trash({(dir / "a.png").string(), (dir / "a.png").string(), (dir / "d e%.png").string()});
  ASSERT_TRUE(moved.ok()) << refusal(moved);
  // The count follows the paths given, not the files moved: three paths, two files.
  EXPECT_EQ(*moved, 3u);
  EXPECT_FALSE(fs::exists(dir / "a.png"));
  EXPECT_EQ(shots::read(shots::trash() / "files" / "a.png"), "a.png");
  std::string info = shots::read(shots::trash() / "info" / "d e%.png.trashinfo");
  // Compared only up to "DeletionDate=", since the time after it differs on every run.
  EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + trash_path_encode((dir / "d e%.png").string()) + "\nDeletionDate=", 0), 0u);
  EXPECT_NE(info.find("d%20e%25.png"), std::string::npos);

  // A second file of a name already in the trash gets a name of its own there.
  shots::write(dir / "a.png", "again");
  ASSERT_TRUE(delete_to_trash({(dir / "a.png").string()}).ok());
  // The number goes before the extension, and the info file below carries the same new name, so
  // the pair stays matched.
  EXPECT_EQ(shots::read(shots::trash() / "files" / "a.2.png"), "again");
  EXPECT_TRUE(fs::exists(shots::trash() / "info" / "a.2.png.trashinfo"));
}

// --- clipboard -------------------------------------------------------------------------------

TEST_F(Shots, CopyPutsTheBitmapOnTheClipboardUnlessItIsHeld) {
  fs::path dir = shots::shots_dir("26.1");
  shots::write(dir / "red.png", shots::png_bytes(1, 1, [](auto, auto) { return shots::Rgba{255, 0, 0, 255}; }));
  shots::write(dir / "junk.png", "no png here");
  MemoryClipboard clip;
  ASSERT_TRUE(copy_to_clipboard(clip, (dir / "red.png").string()).ok());
  ASSERT_TRUE(clip.content().has_value());
  // 40 header bytes and one 4-byte pixel, as in the bitmap test above.
  EXPECT_EQ(clip.content()->size(), 44u);

  clip.hold(true);
  auto held = copy_to_clipboard(clip, (dir / "red.png").string());
  EXPECT_EQ(held.ok() ? "" : held.error().message, "Couldn't reach the clipboard (in use).");
  // A failed copy must not empty or replace what the clipboard already had.
  EXPECT_EQ(clip.content()->size(), 44u);  // unchanged
  clip.hold(false);
  auto junk = copy_to_clipboard(clip, (dir / "junk.png").string());
  EXPECT_EQ((junk.ok() ? "" : junk.error().message).rfind("Couldn't read that screenshot — ", 0), 0u);
  auto out = copy_to_clipboard(clip, (shots::home() / "nope.png").string());
  // The file is both missing and outside the folders; the missing-file sentence wins, as in the
  // path check.
  EXPECT_EQ(out.ok() ? "" : out.error().message, kNotThere);
}

// The signature and header of a w × h RGBA PNG, and nothing after them.
std::string png_header_only(std::uint32_t w, std::uint32_t h) {
  // PNG stores its numbers with the highest byte first. Each cast keeps only the low 8 bits, so
  // 8192 (0x2000) becomes 00 00 20 00.
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  // After the sizes come bit depth 8, colour type 6 (RGBA), and zeros for compression, filter and
  // no interlacing.
  std::string chunk = "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
  // The chunk checksum has to be right or the header would be rejected as damaged before its size
  // mattered. It covers the type and the data but not the length, starts with all bits set and is
  // inverted at the end.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : chunk) {
    crc ^= c;
    // 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // applied only for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  // The length counts 4 + 4 + 5 = 13 data bytes and leaves out the 4-byte type.
  return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + chunk + be32(~crc);
}

TEST_F(Shots, CopyRefusesAnImageTooLargeFromItsHeaderAlone) {
  fs::path dir = shots::shots_dir("26.1");
  // As RGBA, 8192 × 8192 takes 268,435,456 bytes, exactly 256 MiB, and is still allowed. One more
  // row is refused, and so is 65536 × 1025 with 268,697,600 bytes, so the total decides and not
  // the length of one side.
  struct Case {
    std::uint32_t w, h;
    bool too_large;
  } cases[] = {{8192, 8192, false}, {8192, 8193, true}, {65536, 1025, true}};
  MemoryClipboard clip;
  for (const Case& c : cases) {
    fs::path file = dir / "huge.png";
    shots::write(file, png_header_only(c.w, c.h));
    // The counter runs on across calls, so its value before the copy is what the refusal is
    // compared with.
    const std::uint64_t granted = lib::pixel_budget().granted();
    auto r = copy_to_clipboard(clip, file.string());
    ASSERT_FALSE(r.ok()) << c.w << "×" << c.h;  // nothing after the header: never decodable
    if (c.too_large) {
      EXPECT_EQ(r.error().message, "That screenshot is too large to copy.") << c.w << "×" << c.h;
      EXPECT_EQ(lib::pixel_budget().granted(), granted) << "no pixels were taken for " << c.w << "×" << c.h;
    } else {
      EXPECT_EQ(r.error().message.rfind("Couldn't read that screenshot — ", 0), 0u) << r.error().message;
    }
  }
  EXPECT_FALSE(clip.content().has_value());
}

}  // namespace
