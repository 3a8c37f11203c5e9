// One budget of decoded pixels in flight, shared by every image decode of the launcher
// (screenshot previews and copies, skins, capes), so that many large images decoded at once
// hold at most the budget's worth of pixel memory between them.
//
//   auto permit = lib::pixel_budget().acquire(width * height);  // waits while others hold it
//   ... decode ...                                              // given back when `permit` goes
//
// A decode takes the pixels it will hold (RGBA bytes / 4) before it allocates them and blocks its
// thread until they fit beside what the others hold. Nothing is ever refused: a request larger
// than the whole budget waits until the budget is empty and then takes all of it (the decoders'
// own limits refuse what is too large to decode at all).
#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>

namespace lib {

class PixelBudget {
 public:
  // 512 MiB of 8-bit RGBA: the largest single decode of a screenshot.
  static constexpr std::uint64_t kCapacity = 134'217'728;

  explicit PixelBudget(std::uint64_t capacity = kCapacity) : capacity_(capacity) {}
  PixelBudget(const PixelBudget&) = delete;
  PixelBudget& operator=(const PixelBudget&) = delete;

  class Permit {
   public:
    Permit() = default;
    Permit(Permit&& o) noexcept : budget_(o.budget_), pixels_(o.pixels_) { o.budget_ = nullptr; }
    Permit& operator=(Permit&& o) noexcept;
    Permit(const Permit&) = delete;
    Permit& operator=(const Permit&) = delete;
    ~Permit() { release(); }
    void release();
    std::uint64_t pixels() const { return budget_ ? pixels_ : 0; }

   private:
    friend class PixelBudget;
    Permit(PixelBudget* b, std::uint64_t n) : budget_(b), pixels_(n) {}
    PixelBudget* budget_ = nullptr;
    std::uint64_t pixels_ = 0;
  };

  // Blocks until `pixels` (at most the capacity) fit, then holds them until the permit goes.
  Permit acquire(std::uint64_t pixels);

  std::uint64_t capacity() const { return capacity_; }
  std::uint64_t in_use() const;
  // The most held at once since the last reset_peak, how many permits were given, and how many
  // acquire calls wait now (tests).
  std::uint64_t peak() const;
  std::uint64_t granted() const;
  unsigned waiting() const;
  void reset_peak();

 private:
  void give_back(std::uint64_t pixels);

  const std::uint64_t capacity_;
  mutable std::mutex m_;
  std::condition_variable freed_;
  std::uint64_t in_use_ = 0;
  std::uint64_t peak_ = 0;
  std::uint64_t granted_ = 0;
  unsigned waiting_ = 0;
};

// The launcher's one budget.
PixelBudget& pixel_budget();

// A PNG's size and interlacing from its first 29 bytes (signature and IHDR), read before any
// decoder runs; nothing when they are not a PNG's beginning.
struct PngHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool interlaced = false;
};
inline constexpr std::size_t kPngHeaderBytes = 29;
std::optional<PngHeader> read_png_header(std::string_view first_bytes);

}  // namespace lib
