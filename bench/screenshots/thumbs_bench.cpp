// Previews of 200 screenshots of 1920×1080: cold (decode, resample, encode, cache write), warm
// (cache reads), and cold with eight jobs at once, each phase in a child process of its own so
// that its peak resident memory is its own. The baseline, measured in the same run, is a plain
// decode of each file with libpng's simple reader and a full-size JPEG from libjpeg-turbo.
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "paths/paths.hpp"
#include "screenshots/thumbs.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kCount = 200;
constexpr int kW = 1920, kH = 1080;

void append(png_structp png, png_bytep data, png_size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
void flush(png_structp) {}

// A picture with smooth areas and noise, compressed as the game does (zlib's default level).
std::string screenshot_png(unsigned seed) {
  std::mt19937 rng(seed);
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, append, flush);
  png_set_IHDR(png, info, kW, kH, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(kW * 4);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      unsigned n = rng() & 15;
      row[x * 4] = static_cast<png_byte>((x / 8 + seed) & 0xFF) ^ n;
      row[x * 4 + 1] = static_cast<png_byte>((y / 6) & 0xFF) ^ n;
      row[x * 4 + 2] = static_cast<png_byte>(((x + y) / 16) & 0xFF);
      row[x * 4 + 3] = 255;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

long peak_kib() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// Runs `phase` in a child; prints its time per file and its peak resident memory.
void measure(const char* what, const std::function<bool()>& phase) {
  int fds[2];
  if (::pipe(fds) != 0) return;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    long before = peak_kib();
    auto start = std::chrono::steady_clock::now();
    bool ok = phase();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    double figures[3] = {ms, static_cast<double>(before), static_cast<double>(peak_kib())};
    if (!ok) figures[0] = -1;
    (void)!::write(fds[1], figures, sizeof figures);
    ::_exit(0);
  }
  ::close(fds[1]);
  double figures[3] = {-1, 0, 0};
  (void)!::read(fds[0], figures, sizeof figures);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (figures[0] < 0) {
    std::printf("%-46s FAILED\n", what);
    return;
  }
  std::printf("%-46s %8.1f ms total  %7.2f ms per file  peak RSS %7.1f MiB (%+.1f MiB in the phase)\n", what,
              figures[0], figures[0] / kCount, figures[2] / 1024, (figures[2] - figures[1]) / 1024);
  std::fflush(stdout);
}

bool baseline(const std::vector<fs::path>& files) {
  tjhandle tj = tjInitCompress();
  std::vector<unsigned char> rgb;
  for (const auto& f : files) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, f.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    if (tjCompress2(tj, rgb.data(), image.width, 0, image.height, TJPF_RGB, &jpeg, &size, TJSAMP_444, 78, 0) != 0)
      return false;
    tjFree(jpeg);
  }
  tjDestroy(tj);
  return true;
}

bool previews(const std::vector<fs::path>& files, unsigned threads) {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> ok{true};
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      for (std::size_t i; (i = next++) < files.size();)
        if (!screenshots::thumbnail_job(files[i].string()).ok()) ok = false;
    });
  for (auto& t : pool) t.join();
  return ok;
}

}  // namespace

int main() {
  const fs::path home = fs::temp_directory_path() / ("ostrel-thumb-bench-" + std::to_string(::getpid()));
  fs::remove_all(home);
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  const fs::path dir = paths::instances_dir() / "26.1" / "screenshots";
  fs::create_directories(dir);
  std::printf("laying out %d screenshots of %d×%d…\n", kCount, kW, kH);
  std::fflush(stdout);
  std::vector<fs::path> files;
  std::string one = screenshot_png(7);
  const fs::path first = dir / "shot-0.png";
  std::ofstream(first, std::ios::binary) << one;
  for (int i = 0; i < kCount; ++i) {
    // 200 names of one picture, as hard links (the disk stays small): the cache key is per path,
    // so every name is its own preview, and the work per file is the same.
    files.push_back(dir / ("shot-" + std::to_string(i) + ".png"));
    if (i > 0) fs::create_hard_link(first, files.back());
  }
  std::printf("each file %.1f MiB as PNG\n", one.size() / 1048576.0);

  measure("baseline: plain decode + full-size JPEG", [&] { return baseline(files); });
  measure("previews, cold, one job at a time", [&] { return previews(files, 1); });
  measure("previews, warm (cache hits)", [&] { return previews(files, 1); });
  fs::remove_all(screenshots::thumbnail_dir());
  measure("previews, cold, eight jobs at once", [&] { return previews(files, 8); });
  fs::remove_all(home);
  return 0;
}
