// get_accounts, switch_account and sign_out on stored accounts, through the dispatcher.
#include <gtest/gtest.h>

#include "test_state.hpp"
#include "analytics/analytics.hpp"
#include "flow_fixture.hpp"

namespace {

using auth::store::OnDisk;
using flow::Flow;

class Commands : public Flow {
 protected:
  void store(std::vector<std::string> ids, std::optional<std::string> active) {
    OnDisk s;
    for (const auto& id : ids) s.accounts.push_back(support::account(id, "name-" + id));
    s.active = std::move(active);
    support::save(s);
  }
  std::vector<std::string> ids() {
    std::vector<std::string> out;
    for (const auto& a : support::load().accounts) out.push_back(a.profile.id);
    return out;
  }
  lib::Outcome with_id(const char* command, const std::string& id) {
    return call(command, nlohmann::json{{"id", id}}.dump());
  }
};

TEST_F(Commands, GetAccountsListsProfilesOnly) {
  auto empty = call("get_accounts");
  ASSERT_TRUE(empty.resolved);
  EXPECT_EQ(empty.body, R"({"accounts":[],"active_id":null})");
  EXPECT_FALSE(std::filesystem::exists(auth::store::store_path()));

  store({"A", "B"}, "Z");  // a stale active id reads as the first account
  auto list = call("get_accounts");
  ASSERT_TRUE(list.resolved);
  EXPECT_EQ(list.body,
            R"({"accounts":[{"id":"A","name":"name-A"},{"id":"B","name":"name-B"}],"active_id":"A"})");
  EXPECT_FALSE(holds_secret(list.body));
}

TEST_F(Commands, SwitchAccount) {
  store({"A", "B"}, "A");
  auto ok = with_id("switch_account", "B");
  ASSERT_TRUE(ok.resolved) << ok.body;
  EXPECT_EQ(ok.body, R"({"id":"B","name":"name-B"})");
  EXPECT_EQ(support::load().active, "B");
  EXPECT_EQ(analytics::context(fakes::test_state().subsystem<analytics::Analytics>()).account, "B");

  auto same = with_id("switch_account", "B");
  ASSERT_TRUE(same.resolved);

  std::string before = support::read(auth::store::store_path());
  for (const char* unknown : {"C", "b", ""}) {
    auto no = with_id("switch_account", unknown);
    ASSERT_FALSE(no.resolved) << unknown;
    EXPECT_EQ(reply_json(no), (nlohmann::json{{"kind", "state"}, {"message", "No such account"}}));
  }
  EXPECT_EQ(support::read(auth::store::store_path()), before);  // not written
  EXPECT_EQ(analytics::context(fakes::test_state().subsystem<analytics::Analytics>()).account, "B");

  auto refused = call("switch_account", R"({"id":5})");
  EXPECT_FALSE(refused.resolved);
}

TEST_F(Commands, SignOut) {
  struct Case {
    const char* what;
    std::vector<std::string> stored;
    std::string active;
    std::string id;
    std::vector<std::string> left;
    std::optional<std::string> active_after;
  } cases[] = {
      {"active with others left", {"A", "B", "C"}, "B", "B", {"A", "C"}, "A"},
      {"active first", {"A", "B", "C"}, "A", "A", {"B", "C"}, "B"},
      {"not active", {"A", "B"}, "B", "A", {"B"}, "B"},
      {"unknown id", {"A", "B"}, "B", "Z", {"A", "B"}, "B"},
  };
  analytics::set_account(fakes::test_state().subsystem<analytics::Analytics>(), "kept");
  for (const auto& c : cases) {
    support::clear_data();
    store(c.stored, c.active);
    auto o = with_id("sign_out", c.id);
    ASSERT_TRUE(o.resolved) << c.what << ": " << o.body;
    EXPECT_EQ(o.body, "null");
    EXPECT_EQ(ids(), c.left) << c.what;
    EXPECT_EQ(support::load().active, c.active_after) << c.what;
  }
  EXPECT_EQ(analytics::context(fakes::test_state().subsystem<analytics::Analytics>()).account, "kept");  // a sign-out leaves it
}

TEST_F(Commands, SigningOutTheLastAccountDeletesTheStore) {
  store({"A"}, "A");
  ASSERT_TRUE(with_id("sign_out", "A").resolved);
  EXPECT_FALSE(std::filesystem::exists(auth::store::store_path()));
  EXPECT_EQ(call("get_accounts").body, R"({"accounts":[],"active_id":null})");
  // With no store at all, a sign-out succeeds and makes nothing.
  ASSERT_TRUE(with_id("sign_out", "A").resolved);
  EXPECT_FALSE(std::filesystem::exists(auth::store::store_path()));
}

TEST_F(Commands, AStoreThatCannotBeOpenedIsLeftAlone) {
  support::write(auth::store::store_path(), "plain, not sealed");
  for (const char* command : {"sign_out", "switch_account"}) {
    auto o = with_id(command, "A");
    ASSERT_FALSE(o.resolved) << command;
    EXPECT_EQ(reply_json(o)["message"], "Decrypting the account store failed — sign in again");
  }
  EXPECT_EQ(reply_json(call("get_accounts"))["kind"], "state");
  EXPECT_EQ(support::read(auth::store::store_path()), "plain, not sealed");
}

}  // namespace
