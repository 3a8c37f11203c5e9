// Stored accounts for the tests of sign-in and of what needs a signed-in player (for programs
// that link ostrel_auth).
#pragma once
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "auth/store.hpp"

namespace support {

// A stored account with readable stand-in tokens: "refresh-of-{name}", "access-of-{name}".
inline auth::Account account(const std::string& id, const std::string& name,
                             std::uint64_t expires_at = 4'000'000'000) {
  return auth::Account{"refresh-of-" + name, "access-of-" + name, expires_at, {id, name}};
}

// Saves a store (the test fails when it cannot be saved).
inline void save(const auth::store::OnDisk& s) {
  auto r = auth::store::save(s);
  ASSERT_TRUE(r.ok()) << r.error().message;
}

inline auth::store::OnDisk load() {
  auto r = auth::store::load();
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message);
  return r.ok() ? *r : auth::store::OnDisk{};
}

}  // namespace support
