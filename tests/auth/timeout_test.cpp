// The attempt's end when the browser never comes back, under a small time scale: the timeout
// sentence, and no listener left behind.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "test_state.hpp"
#include "flow_fixture.hpp"
#include "platform/opener.hpp"
#include "support/wait.hpp"

namespace {

using namespace fakes::accounts;
using flow::Flow;
using flow::server;

int port_of(const std::string& redirect_uri) {
  return std::stoi(redirect_uri.substr(std::string("http://localhost:").size()));
}

bool accepts_connections(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

std::string redirect_uri_in(const std::string& url) {
  auto at = url.find("redirect_uri=");
  auto end = url.find('&', at);
  return form_decode(url.substr(at + 13, end - at - 13));
}

TEST_F(Flow, NoRedirectBeforeTheDeadline) {
  Browser b;
  b.answer = Browser::Answer::never_return;
  services->set_browser(b);
  auto o = call("sign_in");
  ASSERT_FALSE(o.resolved);
  EXPECT_EQ(reply_json(o),
            (nlohmann::json{{"kind", "auth"}, {"message", "Sign-in timed out — the browser never came back."}}));
  // The browser may reach the page only after the short deadline: its visit is the event to wait for.
  ASSERT_TRUE(support::wait_until([] { return !server().requests(LOGIN_HOST, AUTHORIZE_PATH).empty(); }));
  auto authorize = server().requests(LOGIN_HOST, AUTHORIZE_PATH);
  ASSERT_EQ(authorize.size(), 1u);
  int port = port_of(parse_form(authorize[0].query())[2].second);
  EXPECT_FALSE(accepts_connections(port));
  EXPECT_EQ(server().count(LOGIN_HOST, TOKEN_PATH), 0u);
}

TEST_F(Flow, AFailedOpenerLeavesNoListener) {
  // An opener that notes the address it was given and then fails.
  auto script = support::home() / "failing-opener.sh";
  auto noted = support::home() / "opened-url.txt";
  support::write(script, "#!/bin/sh\nprintf '%s' \"$1\" > '" + noted.string() + "'\nexit 3\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  fakes::test_state().subsystem<platform::Opener>().set_program(script.string());
  auto o = call("sign_in");
  ASSERT_FALSE(o.resolved);
  EXPECT_EQ(reply_json(o)["message"], "Couldn't open your browser to sign in.");
  std::string url = support::read(noted);
  ASSERT_FALSE(url.empty());
  EXPECT_FALSE(accepts_connections(port_of(redirect_uri_in(url))));
}

}  // namespace
