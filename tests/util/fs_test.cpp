#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>

#include "support/wait.hpp"
#include "util/fs.hpp"

namespace fs = std::filesystem;

TEST(AtomicWrite, ReplacesWholeAndLeavesNoTemp) {
  fs::path dir = fs::temp_directory_path() / ("ostrel-fs-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::path file = dir / "sub" / "a.json";
  ASSERT_TRUE(util::write_file_atomic(file, "first").ok());
  ASSERT_TRUE(util::write_file_atomic(file, "second").ok());
  EXPECT_EQ(*util::read_file(file), "second");
  int entries = 0;
  for (auto& e : fs::directory_iterator(file.parent_path())) { (void)e; ++entries; }
  EXPECT_EQ(entries, 1);
  auto missing = util::read_file(dir / "nope");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind, lib::ErrorKind::io);
  fs::remove_all(dir);
}

namespace {

struct Scratch {
  fs::path dir = fs::temp_directory_path() / ("ostrel-copy-" + std::to_string(::getpid()));
  Scratch() {
    fs::remove_all(dir);
    fs::create_directories(dir / "outside");
  }
  ~Scratch() { fs::remove_all(dir); }
  void put(const fs::path& p, const std::string& bytes) const {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::string read(const fs::path& p) const {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::size_t entries(const fs::path& d) const {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(d)) n += !e.path().empty();
    return n;
  }
};

}  // namespace

// Whatever lies at the destination, the copy takes its place: a link there is replaced (its
// target, or where a dangling one points, is left as it was), a folder refuses the copy.
TEST(RegularCopy, TakesTheDestinationsPlaceNeverWritingThroughIt) {
  Scratch s;
  const fs::path from = s.dir / "from.dat";
  s.put(from, "new bytes");
  fs::last_write_time(from, fs::file_time_type::clock::now() - std::chrono::hours(5));
  enum class At { nothing, file, link_to_file, dangling_link, folder };
  const struct {
    const char* what;
    At at;
    bool copied;
  } cases[] = {
      {"nothing there", At::nothing, true},          {"a file", At::file, true},
      {"a link to a file", At::link_to_file, true},  {"a dangling link", At::dangling_link, true},
      {"a folder", At::folder, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path to = s.dir / "drop" / c.what / "to.dat", target = s.dir / "outside" / c.what;
    fs::create_directories(to.parent_path());
    if (c.at == At::file) s.put(to, "old bytes");
    if (c.at == At::link_to_file) s.put(target, "outside bytes");
    if (c.at == At::link_to_file || c.at == At::dangling_link) fs::create_symlink(target, to);
    if (c.at == At::folder) s.put(to / "inside", "kept");
    lib::Status done = util::copy_regular_file(from, to, {.keep_time = true});
    EXPECT_EQ(done.ok(), c.copied);
    if (c.copied) {
      EXPECT_FALSE(fs::is_symlink(to));
      EXPECT_EQ(s.read(to), "new bytes");
      EXPECT_EQ(fs::last_write_time(to), fs::last_write_time(from));
    } else {
      EXPECT_EQ(done.error().kind, lib::ErrorKind::io);
      EXPECT_EQ(s.read(to / "inside"), "kept");
    }
    if (c.at == At::link_to_file) EXPECT_EQ(s.read(target), "outside bytes");
    if (c.at == At::dangling_link) EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
    EXPECT_EQ(s.entries(to.parent_path()), 1u) << "no temp file stays";
  }
}

// Only a regular file is read: a FIFO is refused at once (never waited on), a link only when
// links are followed.
TEST(RegularCopy, ReadsOnlyRegularFiles) {
  Scratch s;
  const fs::path fifo = s.dir / "pipe", link = s.dir / "link", real = s.dir / "real";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  s.put(real, "real bytes");
  fs::create_symlink(real, link);
  // Run apart, so that an open that waited could be let go instead of holding the test.
  auto from_fifo = std::async(std::launch::async, [&] { return util::copy_regular_file(fifo, s.dir / "out-fifo"); });
  if (from_fifo.wait_for(support::kEventCeiling) != std::future_status::ready) {
    int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    ADD_FAILURE() << "the copy waited on a FIFO";
  }
  lib::Status refused = from_fifo.get();
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().kind, lib::ErrorKind::io);
  EXPECT_FALSE(fs::exists(s.dir / "out-fifo"));

  EXPECT_FALSE(util::copy_regular_file(link, s.dir / "out-nofollow", {.follow_source_link = false}).ok());
  EXPECT_FALSE(fs::exists(s.dir / "out-nofollow"));
  ASSERT_TRUE(util::copy_regular_file(link, s.dir / "out-follow").ok());
  EXPECT_EQ(s.read(s.dir / "out-follow"), "real bytes");

  auto opened = util::RegularFile::open(fifo);
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error().message, "not a regular file");
  auto whole = util::RegularFile::open(real);
  ASSERT_TRUE(whole.ok());
  EXPECT_EQ(whole->size(), 10u);
  EXPECT_EQ(*whole->read_all(), "real bytes");
}
