#include <gtest/gtest.h>

#include "auth/auth.hpp"
#include "auth/store.hpp"
#include "block_on.hpp"
#include "platform/protected_data.hpp"
#include "support/accounts.hpp"
#include "support/home.hpp"

namespace {

using auth::store::OnDisk;

const char* kA = R"({"msa_refresh_token":"ra","mc_access_token":"aa","mc_token_expires_at":100,"profile":{"id":"A","name":"Alex"}})";
const char* kB = R"({"msa_refresh_token":"rb","mc_access_token":"ab","mc_token_expires_at":200,"profile":{"id":"B","name":"Bea"}})";

std::string doc(const std::string& body) { return "{" + body + "}"; }

struct ParseCase {
  std::string what;
  std::string text;
  std::vector<std::string> ids;          // expected account ids (when it parses)
  std::optional<std::string> active;
  std::string error;                     // expected json message part; empty: it parses
};

TEST(StoreFormat, ReadsTheWiderFormAndRepairsTheActiveId) {
  std::string A = kA, B = kB;
  std::vector<ParseCase> cases = {
      {"empty object", "{}", {}, std::nullopt, ""},
      {"only account", doc(R"("account":)" + B), {"B"}, "B", ""},
      {"accounts win over account", doc(R"("accounts":[)" + A + R"(],"account":)" + B), {"A"}, "A", ""},
      {"account adopted whatever active says",
       doc(R"("accounts":[],"account":)" + B + R"(,"active":"Z")"), {"B"}, "B", ""},
      {"active kept", doc(R"("accounts":[)" + A + "," + B + R"(],"active":"B")"), {"A", "B"}, "B", ""},
      {"stale active", doc(R"("accounts":[)" + A + "," + B + R"(],"active":"Z")"), {"A", "B"}, "A", ""},
      {"no active", doc(R"("accounts":[)" + A + "," + B + "]"), {"A", "B"}, "A", ""},
      {"active without accounts", doc(R"("accounts":[],"active":"A")"), {}, std::nullopt, ""},
      {"active compared by bytes", doc(R"("accounts":[)" + A + R"(],"active":"a")"), {"A"}, "A", ""},
      {"unknown keys ignored",
       doc(R"("v":2,"accounts":[{"x":1,"msa_refresh_token":"r","mc_access_token":"a","mc_token_expires_at":1,"profile":{"id":"A","name":"n","skin":0}}])"),
       {"A"}, "A", ""},
      {"null account", doc(R"("account":null,"active":null)"), {}, std::nullopt, ""},
      {"missing expiry",
       doc(R"("accounts":[{"msa_refresh_token":"r","mc_access_token":"a","profile":{"id":"A","name":"n"}}])"), {},
       std::nullopt, "missing field `mc_token_expires_at`"},
      {"negative expiry",
       doc(R"("accounts":[{"msa_refresh_token":"r","mc_access_token":"a","mc_token_expires_at":-1,"profile":{"id":"A","name":"n"}}])"),
       {}, std::nullopt, "invalid value: integer `-1`, expected u64"},
      {"fractional expiry",
       doc(R"("accounts":[{"msa_refresh_token":"r","mc_access_token":"a","mc_token_expires_at":1.5,"profile":{"id":"A","name":"n"}}])"),
       {}, std::nullopt, "expected u64"},
      {"too large expiry",
       doc(R"("accounts":[{"msa_refresh_token":"r","mc_access_token":"a","mc_token_expires_at":18446744073709551616,"profile":{"id":"A","name":"n"}}])"),
       {}, std::nullopt, "u64"},
      {"profile without name",
       doc(R"("accounts":[{"msa_refresh_token":"r","mc_access_token":"a","mc_token_expires_at":1,"profile":{"id":"A"}}])"),
       {}, std::nullopt, "missing field `name`"},
      {"accounts twice", doc(R"("accounts":[],"accounts":[])"), {}, std::nullopt, "duplicate field `accounts`"},
      {"accounts not a list", doc(R"("accounts":{})"), {}, std::nullopt, "invalid type"},
      {"empty document", "", {}, std::nullopt, "end of input"},
      {"trailing text", "{} x", {}, std::nullopt, "expected end of input"},
  };
  for (const auto& c : cases) {
    auto r = auth::store::parse_store(c.text);
    if (c.error.empty()) {
      ASSERT_TRUE(r.ok()) << c.what << ": " << r.error().message;
      std::vector<std::string> ids;
      for (const auto& a : r->accounts) ids.push_back(a.profile.id);
      EXPECT_EQ(ids, c.ids) << c.what;
      EXPECT_EQ(r->active, c.active) << c.what;
    } else {
      ASSERT_FALSE(r.ok()) << c.what;
      EXPECT_EQ(r.error().kind, lib::ErrorKind::json) << c.what;
      EXPECT_NE(r.error().message.find(c.error), std::string::npos) << c.what << ": " << r.error().message;
    }
  }
}

TEST(StoreFormat, WritesCompactJsonInFieldOrder) {
  OnDisk s{{support::account("A", "Alex", 7)}, std::nullopt};
  EXPECT_EQ(auth::store::store_json(s),
            R"({"accounts":[{"msa_refresh_token":"refresh-of-Alex","mc_access_token":"access-of-Alex",)"
            R"("mc_token_expires_at":7,"profile":{"id":"A","name":"Alex"}}],"active":null})");
  s.active = "A";
  auto back = auth::store::parse_store(auth::store::store_json(s));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back, s);
}

class Store : public ::testing::Test {
 protected:
  void SetUp() override { support::clear_data(); }
};

TEST_F(Store, NoFileIsAnEmptyStoreAndCreatesNothing) {
  auto r = auth::store::load();
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r->accounts.empty());
  EXPECT_FALSE(r->active);
  EXPECT_FALSE(std::filesystem::exists(auth::store::store_path()));
  auto active = fakes::block_on(auth::active_account());
  ASSERT_FALSE(active.ok());
  EXPECT_EQ(active.error().kind, lib::ErrorKind::auth);
  EXPECT_EQ(active.error().message, "Not signed in");
}

TEST_F(Store, SavedFileHoldsNoPlainTokenAndLoadsBack) {
  OnDisk s{{support::account("A", "Alex"), support::account("B", "Bea")}, "B"};
  support::save(s);  // the data folder is missing: save makes it
  std::string bytes = support::read(auth::store::store_path());
  for (const char* secret : {"refresh-of-Alex", "access-of-Bea", "Alex", "accounts"})
    EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
  EXPECT_EQ(support::load(), s);
  auto active = fakes::block_on(auth::active_account());
  ASSERT_TRUE(active.ok());
  EXPECT_EQ(active->profile.name, "Bea");
}

TEST_F(Store, AFileSealedWithoutTheLabelLoadsAndIsRewrittenWithIt) {
  OnDisk s{{support::account("A", "Alex")}, "A"};
  auto sealed = platform::protect_data(auth::store::store_json(s), std::nullopt);
  ASSERT_TRUE(sealed.ok());
  support::write(auth::store::store_path(), *sealed);
  EXPECT_EQ(support::load(), s);
  support::save(support::load());
  std::string bytes = support::read(auth::store::store_path());
  EXPECT_TRUE(platform::unprotect_data(bytes, auth::store::ENTROPY).ok());
  EXPECT_FALSE(platform::unprotect_data(bytes, std::nullopt).ok());
}

TEST_F(Store, UnusableFilesFailTheLoadAndStayUntouched) {
  std::string sealed_garbage = *platform::protect_data("not json", auth::store::ENTROPY);
  struct Case {
    const char* what;
    std::string bytes;
    lib::ErrorKind kind;
  } cases[] = {
      {"plain JSON", R"({"accounts":[],"active":null})", lib::ErrorKind::state},
      {"empty file", "", lib::ErrorKind::state},
      {"sealed, not a store", sealed_garbage, lib::ErrorKind::json},
  };
  for (const auto& c : cases) {
    support::write(auth::store::store_path(), c.bytes);
    auto r = auth::store::load();
    ASSERT_FALSE(r.ok()) << c.what;
    EXPECT_EQ(r.error().kind, c.kind) << c.what;
    if (c.kind == lib::ErrorKind::state) {
      EXPECT_EQ(r.error().message, auth::store::DECRYPT_FAILED);
    }
    EXPECT_EQ(support::read(auth::store::store_path()), c.bytes) << c.what;
  }
}

TEST_F(Store, AFileThatCannotBeReadIsAnIoErrorNotAnEmptyStore) {
  std::filesystem::create_directories(auth::store::store_path());  // a folder where the file should be
  auto r = auth::store::load();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, lib::ErrorKind::io);
  auto replacing = auth::store::load_replacing_unusable();
  ASSERT_FALSE(replacing.ok());
  EXPECT_EQ(replacing.error().kind, lib::ErrorKind::io);
}

TEST_F(Store, ReplacingAnUnusableStoreKeepsItAsBackup) {
  std::string foreign = *platform::seal_with_key(std::string(32, 'k'), "{}", auth::store::ENTROPY);
  support::write(auth::store::store_path(), foreign);
  auto r = auth::store::load_replacing_unusable();
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r->accounts.empty());
  EXPECT_EQ(support::read(auth::store::backup_path()), foreign);
  EXPECT_EQ(support::read(auth::store::store_path()), foreign);  // replaced only by the save
}

TEST_F(Store, RemoveFileIsQuietWhenTheFileIsGone) {
  EXPECT_TRUE(auth::store::remove_file().ok());
  support::save(OnDisk{{support::account("A", "Alex")}, "A"});
  EXPECT_TRUE(auth::store::remove_file().ok());
  EXPECT_FALSE(std::filesystem::exists(auth::store::store_path()));
}

TEST(Expiry, SaturatesAndComparesWithTheMargin) {
  constexpr auto top = std::numeric_limits<std::uint64_t>::max();
  EXPECT_EQ(auth::expiry_after(1000, 86'400), 87'400u);
  EXPECT_EQ(auth::expiry_after(1000, top), top);
  EXPECT_EQ(auth::expiry_after(top, 1), top);
  auth::Account a = support::account("A", "Alex", 1000 + 72'000);
  EXPECT_FALSE(auth::is_fresh(a, 1000, auth::PLAY_MARGIN));  // exactly 72,000 s left: due
  a.mc_token_expires_at += 1;
  EXPECT_TRUE(auth::is_fresh(a, 1000, auth::PLAY_MARGIN));
  a.mc_token_expires_at = top;
  EXPECT_FALSE(auth::is_fresh(a, top - 10, auth::PLAY_MARGIN));  // the sum held at the top, not wrapped
}

}  // namespace
