/*
 * Pins the facts each platform record carries. The record for the running machine is compared by
 * address, so it must be the same object as the Windows one under _WIN32 and the Linux one
 * otherwise, not an equal copy.
 */
#include <gtest/gtest.h>

#include "platform/identity.hpp"

TEST(Identity, WindowsAndLinuxFacts) {
  const auto& w = platform::windows_x64();
  EXPECT_EQ(w.os_name, "windows");
  EXPECT_EQ(w.os_arch, "x64");
  EXPECT_EQ(w.runtime_platform, "windows-x64");
  EXPECT_EQ(w.java_program, "bin/javaw.exe");
  EXPECT_EQ(w.classpath_separator, ';');
  EXPECT_FALSE(w.executable_bits);
  const auto& l = platform::linux_x64();
  EXPECT_EQ(l.os_name, "linux");
  EXPECT_EQ(l.runtime_platform, "linux");
  EXPECT_EQ(l.java_program, "bin/java");
  EXPECT_EQ(l.classpath_separator, ':');
  EXPECT_TRUE(l.executable_bits);
}

TEST(Identity, ThisMachine) {
#if defined(_WIN32)
  EXPECT_EQ(&platform::this_machine(), &platform::windows_x64());
#else
  EXPECT_EQ(&platform::this_machine(), &platform::linux_x64());
#endif
}
