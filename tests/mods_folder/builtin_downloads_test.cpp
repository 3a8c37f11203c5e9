// The built-in catalogue's pins of unknown size against the fake mod CDN, which serves the real
// file names with made-up bytes: such a jar is judged by its SHA-512 alone, on download and when
// it is already in the mods folder.
#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "block_on.hpp"
#include "drops/catalogue.hpp"
#include "downloader/downloader.hpp"
#include "fakes.hpp"
#include "modrinth/download_list.hpp"
#include "util/digest.hpp"
#include "util/fs.hpp"

namespace {

namespace fs = std::filesystem;
using drops::ModPin;

constexpr const char* kCdn = "cdn.modrinth.com";

// Pins of unknown size, one with a quoted address and one with an address composed from its ids.
const std::vector<std::pair<std::string, std::string>> kSizeless = {{"26.2", "fabric-api"}, {"26.1", "dynamic-fps"}};

ModPin builtin(const std::string& drop, const std::string& slug) {
  auto pins = drops::pins_for_version(drop);
  EXPECT_TRUE(pins.ok());
  for (const auto& p : *pins)
    if (p.slug == slug) return p;
  ADD_FAILURE() << drop << " " << slug;
  return {};
}

std::string cdn_path(const ModPin& p) { return p.url.substr(std::string("https://").size() + std::string(kCdn).size()); }

std::string read(const fs::path& p) {
  auto r = util::read_file(p);
  return r.ok() ? *r : std::string("<missing>");
}

std::vector<std::string> folder_names(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    out.push_back(it->path().filename().string());
  return out;
}

class BuiltinPinDownloads : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = &fakes::shared({{"time_scale", 0.01}});
    fake->reset();
    client = http::build_client();
    root = fs::temp_directory_path() / fmt::format("ostrel-pins-{}", util::to_hex(util::random_bytes(6)));
    mods = root / "mods";
    fs::create_directories(mods);
  }
  void TearDown() override { fs::remove_all(root); }

  lib::Status install(const ModPin& pin) {
    auto items = modrinth::download_list({pin}, mods);
    if (!items.ok()) return lib::fail(std::move(items).error());
    auto sink = std::make_shared<downloader::ProgressSink>([](downloader::SetupProgress) {});
    return fakes::block_on(downloader::download_all(std::move(*items), sink, client, "mods"));
  }

  fakes::Server* fake = nullptr;
  std::shared_ptr<http::Client> client;
  fs::path root, mods;
};

}  // namespace

TEST_F(BuiltinPinDownloads, BytesOtherThanThePinnedDigestAreRefusedAndLeaveNothing) {
  for (const auto& [drop, slug] : kSizeless) {
    ModPin pin = builtin(drop, slug);
    ASSERT_EQ(pin.size, drops::kUnknownSize) << slug;
    fake->serve(kCdn, cdn_path(pin), fakes::Reply::ok("made-up bytes of " + pin.filename));
    auto st = install(pin);
    ASSERT_FALSE(st.ok()) << slug;
    EXPECT_EQ(st.error().kind, lib::ErrorKind::checksum) << slug;
    EXPECT_EQ(fake->count(kCdn, cdn_path(pin)), 1u) << slug;  // asked for at its catalogue address
    EXPECT_TRUE(folder_names(mods).empty()) << slug;           // neither the jar nor a partial file
  }
}

TEST_F(BuiltinPinDownloads, MatchingBytesInstallAndAPresentJarIsHashedNotFetched) {
  for (const auto& [drop, slug] : kSizeless) {
    fake->reset();
    ModPin pin = builtin(drop, slug);
    // The catalogue's address and file name, with the digest of the bytes the fake serves.
    const std::string bytes = "made-up jar bytes of " + pin.filename;
    pin.sha512 = util::sha512_hex(bytes);
    fake->serve(kCdn, cdn_path(pin), fakes::Reply::ok(bytes));
    const fs::path jar = mods / pin.filename;

    ASSERT_TRUE(install(pin).ok()) << slug;
    EXPECT_EQ(read(jar), bytes) << slug;
    EXPECT_EQ(folder_names(mods), std::vector<std::string>{pin.filename});

    ASSERT_TRUE(install(pin).ok()) << slug;  // present and matching: hashed, not fetched again
    EXPECT_EQ(fake->count(kCdn, cdn_path(pin)), 1u) << slug;

    // Same length, other bytes: without a size to go by, only the digest tells, and it fails.
    std::string tampered = bytes;
    tampered[0] = 'M';
    ASSERT_TRUE(util::write_file_atomic(jar, tampered).ok());
    ASSERT_TRUE(install(pin).ok()) << slug;
    EXPECT_EQ(fake->count(kCdn, cdn_path(pin)), 2u) << slug;
    EXPECT_EQ(read(jar), bytes) << slug;
    fs::remove(jar);
  }
}
