// The browser sign-in: PKCE and state, the loopback listeners, the system browser, the wait for
// the redirect and the code exchange.
#include <fmt/format.h>

#include "auth/auth.hpp"
#include "auth/redirect.hpp"
#include "http/test_config.hpp"
#include "platform/opener.hpp"

namespace auth::msa {

namespace {

constexpr std::chrono::seconds kBrowserWait{300};

// The opener's text without the address it was given (the address carries the attempt's state).
std::string without_url(std::string text, std::string_view url) {
  for (auto at = text.find(url); at != std::string::npos; at = text.find(url, at))
    text.replace(at, url.size(), "the sign-in page");
  return text;
}

// Takes the listener out of `pending` when the sign-in ends, however it ends.
struct PendingScope {
  PendingSignIn* pending;
  const RedirectListener* listener;
  ~PendingScope() {
    if (pending) pending->end(listener);
  }
};

}  // namespace

void PendingSignIn::begin(const std::shared_ptr<RedirectListener>& listener) {
  std::lock_guard lock(m_);
  listener_ = listener;
}

void PendingSignIn::end(const RedirectListener* listener) {
  std::lock_guard lock(m_);
  if (listener_.lock().get() == listener) listener_.reset();
}

bool PendingSignIn::cancel() {
  std::shared_ptr<RedirectListener> listener;
  {
    std::lock_guard lock(m_);
    listener = listener_.lock();
    listener_.reset();
  }
  if (!listener) return false;
  listener->stop(user_error(CANCELLED, "oauth redirect", "cancelled in the launcher"));
  return true;
}

lib::Task<lib::Result<MsaTokens>> sign_in_interactive(std::shared_ptr<http::Client> client, std::string client_id,
                                                     const platform::Opener& opener, PendingSignIn* pending) {
  auto ex = co_await asio::this_coro::executor;
  auto bound = RedirectListener::bind(ex);
  if (!bound.ok()) co_return lib::fail(std::move(bound).error());
  std::shared_ptr<RedirectListener> listener = std::move(bound).value();

  std::string verifier = random_urlsafe(64);
  std::string challenge = code_challenge(verifier);
  std::string state = random_urlsafe(24);
  std::string redirect_uri = fmt::format("http://localhost:{}", listener->port());
  std::string url = authorize_url(client_id, redirect_uri, state, challenge);

  // Connections are served from now on; the browser may be quicker than the opener's return.
  listener->start(state);
  if (pending) pending->begin(listener);
  PendingScope scope{pending, listener.get()};
  auto open = [url, &opener] { return opener.open(url); };
  auto opened = co_await lib::run_blocking(std::move(open));
  if (!opened.ok()) {
    std::string detail = without_url(opened.error().message, url);
    lib::CommandError e = user_error("Couldn't open your browser to sign in.", "open sign-in url", detail);
    listener->stop(e);
    co_return lib::fail(std::move(e));
  }
  // The wait counts from the moment the browser was asked to open the page.
  listener->set_deadline(http::scaled(kBrowserWait));
  auto code = co_await listener->wait();
  if (!code.ok()) co_return lib::fail(std::move(code).error());

  GrantPairs grant{{"grant_type", "authorization_code"},
                   {"code", std::move(code).value()},
                   {"redirect_uri", redirect_uri},
                   {"code_verifier", verifier}};
  auto tokens = co_await request_token(client, std::move(client_id), std::move(grant));
  co_return tokens;
}

}  // namespace auth::msa
