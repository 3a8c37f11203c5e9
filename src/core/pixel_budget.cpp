/*
 * Makes threads wait until their pixels fit into a budget, and reads a PNG's size from its first
 * bytes. acquire adds to in_use_ and returns a Permit, whose release subtracts the same amount and
 * wakes the waiters. A Permit holds a plain pointer, so the budget must outlive it.
 */
#include "core/pixel_budget.hpp"

#include <algorithm>

namespace lib {

PixelBudget::Permit& PixelBudget::Permit::operator=(Permit&& o) noexcept {
  if (this != &o) {
    release();
    budget_ = o.budget_;
    pixels_ = o.pixels_;
    o.budget_ = nullptr;
  }
  return *this;
}

void PixelBudget::Permit::release() {
  if (!budget_) return;
  budget_->give_back(pixels_);
  budget_ = nullptr;
}

PixelBudget::Permit PixelBudget::acquire(std::uint64_t pixels) {
  // Uncapped, an oversized request could never fit. With a capacity of 100, a request for 250
  // becomes 100 and waits until in_use_ is 0.
  pixels = std::min(pixels, capacity_);
  std::unique_lock lock(m_);
  ++waiting_;
  freed_.wait(lock, [&] { return in_use_ + pixels <= capacity_; });
  --waiting_;
  in_use_ += pixels;
  peak_ = std::max(peak_, in_use_);
  ++granted_;
  return Permit(this, pixels);
}

void PixelBudget::give_back(std::uint64_t pixels) {
  {
    std::lock_guard lock(m_);
    in_use_ -= pixels;
  }
  // Wakes all, since requests differ in size: a single woken waiter might not fit where a smaller
  // one would.
  freed_.notify_all();
}

std::uint64_t PixelBudget::in_use() const {
  std::lock_guard lock(m_);
  return in_use_;
}

std::uint64_t PixelBudget::peak() const {
  std::lock_guard lock(m_);
  return peak_;
}

std::uint64_t PixelBudget::granted() const {
  std::lock_guard lock(m_);
  return granted_;
}

unsigned PixelBudget::waiting() const {
  std::lock_guard lock(m_);
  return waiting_;
}

void PixelBudget::reset_peak() {
  std::lock_guard lock(m_);
  peak_ = in_use_;
  granted_ = 0;
}

std::optional<PngHeader> read_png_header(std::string_view b) {
  // The length is spelled out because the text contains zero bytes, where a plain conversion would
  // end.
  static constexpr std::string_view start("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  if (b.size() < kPngHeaderBytes || b.substr(0, start.size()) != start) return std::nullopt;
  auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    // Big-endian: bytes 00 00 04 00 give 1024. The cast keeps bytes above 0x7f from being
    // sign-extended.
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
  };
  return PngHeader{u32(16), u32(20), b[28] != 0};
}

PixelBudget& pixel_budget() {
  static PixelBudget budget;
  return budget;
}

}  // namespace lib
