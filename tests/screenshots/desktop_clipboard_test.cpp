// The desktop clipboard on a private X server: the copy offers the picture as image/bmp through
// the clipboard tool, and another program pastes exactly that file.
#include <gtest/gtest.h>

#include <cstdlib>

#include "child.hpp"
#include "screenshots/clipboard.hpp"
#include "screenshots/image.hpp"
#include "shots_fixture.hpp"
#include "support/wait.hpp"
#include "xvfb.hpp"

namespace {

TEST(DesktopClipboard, AnotherProgramPastesTheBitmap) {
  shots::reset();
  testing_x::Xvfb x;
  std::string why;
  ASSERT_TRUE(x.start(&why)) << why;
  ::setenv("DISPLAY", x.display().c_str(), 1);
  auto dir = shots::shots_dir("26.1");
  std::string png = shots::png_bytes(3, 2, [](std::uint32_t px, std::uint32_t py) {
    return shots::Rgba{static_cast<std::uint8_t>(px * 100), static_cast<std::uint8_t>(py * 200), 7, 255};
  });
  shots::write(dir / "p.png", png);

  screenshots::DesktopClipboard clipboard;
  auto copied = screenshots::copy_to_clipboard(clipboard, (dir / "p.png").string());
  ASSERT_TRUE(copied.ok()) << copied.error().message;

  auto pasted = shots::home() / "pasted.bmp";
  test_procs::Child paste({.argv = {"xclip", "-selection", "clipboard", "-t", "image/bmp", "-o"},
                           .stdout_path = pasted.string()});
  ASSERT_EQ(paste.wait(support::kEventCeiling), 0);
  auto decoded = screenshots::decode_png_memory(png);
  EXPECT_EQ(shots::read(pasted), screenshots::bmp_file(screenshots::dib_block(decoded.image)));
  ::unsetenv("DISPLAY");

  // Without a desktop the tool is not asked at all.
  auto refused = screenshots::copy_to_clipboard(clipboard, (dir / "p.png").string());
  EXPECT_EQ(refused.ok() ? "" : refused.error().message, "Couldn't reach the clipboard (refused).");
}

}  // namespace
