// The skin library: index, names, the limit of 60, healing and the one lock.
#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sys/resource.h>
#include <thread>

#include "paths/paths.hpp"
#include "png_maker.hpp"
#include "skin/library.hpp"
#include "support/accounts.hpp"
#include "support/home.hpp"

namespace {

namespace fs = std::filesystem;

class Library : public ::testing::Test {
 protected:
  void SetUp() override { support::clear_data(); }
  fs::path dir() const { return skin::library_dir(); }
  std::string index() const { return support::read(dir() / "library.json"); }
};

std::string png(std::uint32_t seed) { return fakes::png::image(64, 64, seed); }

TEST(SkinNames, AreCleanedAsTheLibraryShowsThem) {
  struct Case {
    std::string in, out;
  };
  std::vector<Case> cases = {
      {"skin_of-the_week.png", "of the week"},
      {"Skin", "Skin"},
      {"SKIN cool", "cool"},
      {"   ", "Skin"},
      {"\x01\x02\x7f", "Skin"},
      {std::string(60, 'a'), std::string(48, 'a')},
      {"Dr. Who", "Dr"},
      {"C:\\Users\\me\\Downloads\\steve.png", "steve"},
      {"folder/a.b.c", "a.b"},
      {".hidden", ".hidden"},
      {"..", ".."},
      {"a  \t b", "a b"},
      {"ä" + std::string(50, 'b'), "ä" + std::string(47, 'b')},
      {"trailing/", "trailing"},
  };
  for (const Case& c : cases) EXPECT_EQ(skin::clean_skin_name(c.in), c.out) << c.in;
}

TEST(SkinVariants, AreTrimmedAndLowerCased) {
  EXPECT_EQ(*skin::parse_variant(" Slim "), "slim");
  EXPECT_EQ(*skin::parse_variant("SLIM"), "slim");
  EXPECT_EQ(*skin::parse_variant("classic"), "classic");
  auto alex = skin::parse_variant(" Alex");
  ASSERT_FALSE(alex.ok());
  EXPECT_EQ(alex.error().message, "Unknown skin model 'alex'.");
}

TEST_F(Library, ImportsGoFirstAndPushTheOldestOutBeyondSixty) {
  std::vector<std::string> files;
  for (std::uint32_t i = 0; i < 60; ++i) {
    auto added = skin::add_to_library("n" + std::to_string(i), png(i), "classic", false);
    ASSERT_TRUE(added.ok()) << added.error().message;
    files.push_back(added->meta.file);
  }
  std::set<std::string> distinct(files.begin(), files.end());
  EXPECT_EQ(distinct.size(), 60u);  // many adds in one millisecond still get their own names
  ASSERT_TRUE(fs::exists(dir() / files.front()));

  auto sixty_first = skin::add_to_library("newest", png(100), "slim", false);
  ASSERT_TRUE(sixty_first.ok());
  std::vector<skin::SkinMeta> lib = skin::read_library();
  ASSERT_EQ(lib.size(), 60u);
  EXPECT_EQ(lib.front().name, "newest");
  EXPECT_EQ(lib.front().variant, "slim");
  EXPECT_EQ(lib.back().file, files[1]);
  EXPECT_FALSE(fs::exists(dir() / files.front()));  // the one pushed out, with its PNG

  auto by_sync = skin::add_to_library("synced", png(200), "classic", true);
  ASSERT_FALSE(by_sync.ok());
  EXPECT_EQ(by_sync.error().message, "Your skin library is full (60 skins).");
  EXPECT_EQ(skin::read_library(), lib);
}

// A push-out deletes the oldest skin's file only after the new index is written: when that write
// fails (here past a file-size limit the small new PNG stays under), every skin the index names
// still has its file, and the new PNG is left unlisted for the start-up sweep.
TEST_F(Library, APushOutDeletesTheOldestFileOnlyOnceTheNewIndexIsWritten) {
  std::vector<std::string> files;
  for (std::uint32_t i = 0; i < 60; ++i) {
    auto added = skin::add_to_library(std::string(40, 'n') + std::to_string(i), png(i), "classic", false);
    ASSERT_TRUE(added.ok()) << added.error().message;
    files.push_back(added->meta.file);
  }
  const std::string before = index();
  const std::string small = fakes::png::encode(64, 64, std::string(64 * 64 * 4, '\xff'));
  constexpr rlim_t kLimit = 2048;
  ASSERT_LT(small.size(), kLimit);
  ASSERT_GT(before.size(), 2 * kLimit) << "the index is larger than the limit";

  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tight = old;
  tight.rlim_cur = kLimit;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
  auto pushing = skin::add_to_library("newest", small, "classic", false);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler);

  ASSERT_FALSE(pushing.ok()) << "the index write was to fail";
  EXPECT_EQ(index(), before);
  for (const std::string& f : files) EXPECT_TRUE(fs::exists(dir() / f)) << f << " lost while its entry stays";
  EXPECT_EQ(skin::list_library().size(), 60u);
  // The new PNG no index names goes at the next start; the listed ones stay.
  EXPECT_EQ(skin::drop_unlisted_files(), 1u);
  for (const std::string& f : files) EXPECT_TRUE(fs::exists(dir() / f)) << f;
  std::size_t pngs = 0;
  for (const auto& e : fs::directory_iterator(dir())) pngs += e.path().extension() == ".png";
  EXPECT_EQ(pngs, 60u);
}

// At start, only the library's own PNG names that a readable index does not list are deleted.
TEST_F(Library, TheStartUpSweepDropsOnlyUnlistedFilesOfItsOwnNames) {
  auto listed = skin::add_to_library("kept", png(1), "classic", false);
  ASSERT_TRUE(listed.ok());
  const fs::path outside = support::home() / "outside-skin.png";
  support::write(outside, "the player's own");
  const struct {
    const char* name;
    bool dropped;
  } cases[] = {
      {"skin-1700000000000.png", true},    {"skin-1700000000000-2.png", true}, {"skin-0.png", true},
      {"skin-1700000000000.PNG", false},   {"my-skin.png", false},             {"skin-17a.png", false},
      {"skin-.png", false},                {"skin-1-.png", false},             {"skin-1-2-3.png", false},
      {"skin-1700000000000.png.bak", false}, {"notes.txt", false},
  };
  for (const auto& c : cases) support::write(dir() / c.name, "png bytes");
  fs::create_directories(dir() / "skin-5.png");              // a folder under an own name
  fs::create_symlink(outside, dir() / "skin-6.png");         // a link under an own name

  // A missing or damaged index names nothing for sure: nothing goes.
  const std::string good = index();
  fs::remove(dir() / "library.json");
  EXPECT_EQ(skin::drop_unlisted_files(), 0u);
  support::write(dir() / "library.json", "[{\"file\": ");
  EXPECT_EQ(skin::drop_unlisted_files(), 0u);
  for (const auto& c : cases) EXPECT_TRUE(fs::exists(dir() / c.name)) << c.name;

  support::write(dir() / "library.json", good);
  std::size_t expected = 0;
  for (const auto& c : cases) expected += c.dropped;
  EXPECT_EQ(skin::drop_unlisted_files(), expected);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(dir() / c.name), !c.dropped) << c.name;
  EXPECT_TRUE(fs::exists(dir() / listed->meta.file));
  EXPECT_TRUE(fs::is_directory(dir() / "skin-5.png"));
  EXPECT_TRUE(fs::is_symlink(dir() / "skin-6.png"));
  EXPECT_EQ(support::read(outside), "the player's own");
  EXPECT_EQ(skin::list_library().size(), 1u);
  fs::remove(outside);
}

TEST_F(Library, SyncAddsGoLast) {
  ASSERT_TRUE(skin::add_to_library("first", png(1), "classic", false).ok());
  ASSERT_TRUE(skin::add_to_library("second", png(2), "classic", true).ok());
  std::vector<skin::SkinMeta> lib = skin::read_library();
  ASSERT_EQ(lib.size(), 2u);
  EXPECT_EQ(lib[0].name, "first");
  EXPECT_EQ(lib[1].name, "second");
}

TEST_F(Library, ConcurrentImportsAreAllKept) {
  std::vector<std::thread> threads;
  for (std::uint32_t t = 0; t < 8; ++t)
    threads.emplace_back([t] {
      for (std::uint32_t i = 0; i < 4; ++i) (void)skin::add_to_library("t", png(t * 10 + i), "classic", false);
    });
  for (auto& th : threads) th.join();
  std::vector<skin::SkinMeta> lib = skin::read_library();
  EXPECT_EQ(lib.size(), 32u);
  std::set<std::string> files;
  for (const auto& m : lib) files.insert(m.file);
  EXPECT_EQ(files.size(), 32u);
}

TEST_F(Library, TheIndexIsWrittenPrettyAndReadStrictly) {
  auto added = skin::add_to_library("steve.png", png(1), "classic", false);
  ASSERT_TRUE(added.ok());
  std::string text = index();
  EXPECT_EQ(text.rfind("[\n  {\n    \"file\": \"skin-", 0), 0u) << text;
  EXPECT_NE(text.find("\"name\": \"steve\",\n    \"variant\": \"classic\",\n    \"added\": "), std::string::npos);
  EXPECT_EQ(fs::path(added->meta.file).extension(), ".png");
  EXPECT_EQ(support::read(dir() / added->meta.file), png(1));  // byte for byte, not re-encoded

  struct Broken {
    std::string what, json;
  };
  std::vector<Broken> broken = {
      {"an entry without added", R"([{"file":"a.png","name":"a","variant":"classic"}])"},
      {"a repeated key", R"([{"file":"a.png","file":"b.png","name":"a","variant":"classic","added":1}])"},
      {"not an array", R"({"file":"a.png"})"},
      {"trailing text", R"([] x)"},
  };
  for (const Broken& b : broken) {
    support::write(dir() / "library.json", b.json);
    EXPECT_TRUE(skin::read_library().empty()) << b.what;
  }

  support::write(dir() / "library.json",
                   R"([{"file":"..\\other.png","name":"a","variant":"classic","added":1},)"
                   R"({"file":"ok.png","name":"b","variant":"slim","added":2,"extra":true}])");
  std::vector<skin::SkinMeta> lib = skin::read_library();
  ASSERT_EQ(lib.size(), 1u);
  EXPECT_EQ(lib[0].file, "ok.png");
  EXPECT_TRUE(skin::write_library({}).ok());
  EXPECT_EQ(index(), "[]");
}

TEST_F(Library, ListingHealsEntriesWhoseFilesVanished) {
  auto a = skin::add_to_library("a", png(1), "classic", false);
  auto b = skin::add_to_library("b", png(2), "classic", false);
  auto c = skin::add_to_library("c", png(3), "classic", false);
  ASSERT_TRUE(a.ok() && b.ok() && c.ok());
  fs::remove(dir() / b->meta.file);
  std::vector<skin::LibrarySkin> listed = skin::list_library();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].meta.name, "c");
  EXPECT_EQ(listed[1].meta.name, "a");
  EXPECT_EQ(listed[1].png_base64, a->png_base64);
  EXPECT_EQ(skin::read_library().size(), 2u);
}

TEST_F(Library, RemovingAndChangingTheModel) {
  auto a = skin::add_to_library("a", png(1), "classic", false);
  ASSERT_TRUE(a.ok());
  EXPECT_TRUE(skin::remove_from_library("not-there.png").ok());
  EXPECT_TRUE(skin::remove_from_library("../x").ok());
  EXPECT_EQ(skin::read_library().size(), 1u);

  EXPECT_TRUE(skin::set_library_variant(a->meta.file, "SLIM").ok());
  EXPECT_EQ(skin::read_library()[0].variant, "slim");
  EXPECT_EQ(skin::set_library_variant("not-there.png", "slim").error().message,
            "That skin is no longer in your library.");
  EXPECT_EQ(skin::set_library_variant(a->meta.file, "wide").error().message, "Unknown skin model 'wide'.");

  EXPECT_TRUE(skin::remove_from_library(a->meta.file).ok());
  EXPECT_TRUE(skin::read_library().empty());
  EXPECT_FALSE(fs::exists(dir() / a->meta.file));
}

TEST_F(Library, ImagesAreCheckedBeforeAnythingIsWritten) {
  auto bad = skin::add_to_library("x", fakes::png::image(32, 32), "classic", false);
  ASSERT_FALSE(bad.ok());
  auto model = skin::add_to_library("x", png(1), "alex", false);
  EXPECT_EQ(model.error().message, "Unknown skin model 'alex'.");
  EXPECT_FALSE(fs::exists(dir()));  // reading and refusing create nothing
}

}  // namespace
