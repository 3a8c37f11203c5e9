// The clipboard the copy command hands a screenshot to, in the steps the copy relies on: open
// (fails while another owner holds it), empty, set the bitmap, close.
#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace screenshots {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual bool open() = 0;
  virtual bool empty() = 0;
  // `dib` is the 40-byte header and bottom-up B, G, R, A pixels.
  virtual bool set_bitmap(std::string dib) = 0;
  virtual void close() = 0;
};

// The desktop's clipboard through its clipboard tool (xclip on X11), started directly with its
// arguments; the bitmap is offered as image/bmp.
class DesktopClipboard : public Clipboard {
 public:
  bool open() override;
  bool empty() override { return true; }
  bool set_bitmap(std::string dib) override;
  void close() override {}
};

// An in-process clipboard for machines without a desktop: it can be held by another owner, in
// which case opening fails, and it keeps the last bitmap set.
class MemoryClipboard : public Clipboard {
 public:
  void hold(bool held);
  std::optional<std::string> content() const;
  bool open() override;
  bool empty() override;
  bool set_bitmap(std::string dib) override;
  void close() override;

 private:
  mutable std::mutex m_;
  bool held_ = false;
  bool open_ = false;
  std::optional<std::string> content_;
};

// The largest image the copy hands over (pixels × 4 bytes in the bitmap).
inline constexpr std::uint64_t kMaxClipboardPixels = 64ull << 20;

// The copy job: path check, decode, size checks, bitmap, the clipboard steps. Errors are the
// sentences of the copy ("Couldn't reach the clipboard (in use).", …).
lib::Status copy_to_clipboard(Clipboard& clipboard, std::string_view path);

// A BMP file of a bitmap block: the 14-byte file header before it.
std::string bmp_file(std::string_view dib);

}  // namespace screenshots
