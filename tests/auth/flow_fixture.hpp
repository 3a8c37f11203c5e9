// The fixture of the tests that sign in against the fake services: the shared fake server (its
// time scale set per test program through OSTREL_AUTH_TIME_SCALE), fresh fake account services
// per test, the fake browser as the opener, an AppState with the application-wide client, and
// calls of commands through the dispatcher.
#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "accounts.hpp"
#include "auth/store.hpp"
#include "commands/command.hpp"
#include "support/accounts.hpp"
#include "support/home.hpp"

namespace http {
class Client;
}

namespace flow {

fakes::Server& server();

class Flow : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // The reply of one command, called as the page calls it.
  lib::Outcome call(const std::string& name, const std::string& args = "{}");
  nlohmann::json reply_json(const lib::Outcome& o);
  // Signs in through the sign_in command with the fake browser; the reply.
  lib::Outcome sign_in_as(const std::string& id, const std::string& name);

  std::shared_ptr<http::Client> client();
  // Every token and code the fake services hand out has one of these forms.
  static bool holds_secret(std::string_view text);

  std::unique_ptr<fakes::accounts::Services> services;
};

}  // namespace flow
