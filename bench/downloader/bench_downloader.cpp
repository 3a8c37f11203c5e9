// Download throughput against the fake services on loopback, beside the machine's single-core
// SHA-1 speed and disk write rate measured in the same run.
//
//   bench_downloader [--small N] [--dir PATH]
//
// The fake server runs in a child process, so the peak memory figures are the downloader's own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include <fmt/format.h>

#include "block_on.hpp"
#include "downloader/downloader.hpp"
#include "fakes.hpp"
#include "util/digest.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
// The fake server registers its routes under this name and items_of() builds its URLs from it, so
// both sides have to use the same one.
constexpr const char* kHost = "bench.files.example.test";
// Rates are in decimal megabytes while the file sizes below are powers of two: one 64 MiB file
// counts as 67.1 MB.
constexpr double kMB = 1e6;

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The kernel keeps this figure as a high-water mark, in KiB on Linux. It never falls, so a later
// reading also covers every phase before it.
long peak_rss_kib() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// The prefix has three uses: first segment of the URL path, key of the set in the child's JSON,
// and folder name under the download directory.
struct FileSet {
  std::string prefix;
  std::vector<std::size_t> sizes;
};

// The child: serves every file, sends the port and the digests, and waits for the parent to end.
[[noreturn]] void serve(int out_fd, int in_fd, const std::vector<FileSet>& sets) {
  fakes::Options opts;
  opts.threads = 4;
  fakes::Server server(opts);
  nlohmann::json info = {{"config", server.config_path()}};
  // The seed runs on across the sets, so no two files are generated from the same one.
  std::uint32_t seed = 1;
  for (const auto& set : sets) {
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t i = 0; i < set.sizes.size(); ++i) {
      auto body = fakes::Reply::pattern(set.sizes[i], seed++);
      std::string path = fmt::format("/{}/{}", set.prefix, i);
      fakes::Reply r;
      r.shared_body = body;
      server.serve(kHost, path, r);
      list.push_back({{"path", path}, {"size", set.sizes[i]}, {"sha1", util::sha1_hex(*body)}});
    }
    // The sets share one JSON object with "config", so no set may use that word as its prefix.
    info[set.prefix] = std::move(list);
  }
  // dump() without an indent puts everything on one line, and JSON escapes a newline inside a
  // string. The added newline is therefore a sure end mark for the parent's reading loop.
  std::string line = info.dump() + "\n";
  if (::write(out_fd, line.data(), line.size()) < 0) std::_Exit(1);
  char c;
  // read() returns 0 once the last write end of this pipe is closed, which also happens when the
  // parent exits early. The child must have closed its own copy of that end, or it would wait for
  // itself.
  while (::read(in_fd, &c, 1) > 0) {
  }
  // _Exit skips the exit handlers and static destructors that the child inherited through the
  // fork.
  std::_Exit(0);
}

// Hashes one 4 MiB buffer 128 times, 536.9 MB in all. The buffer is made before the clock starts,
// so its generation isn't counted.
double sha1_mb_per_s() {
  std::string buf = *fakes::Reply::pattern(4 << 20, 99);
  const int rounds = 128;
  util::Hasher h(util::DigestAlgo::sha1);
  auto t0 = Clock::now();
  for (int i = 0; i < rounds; ++i) h.update(buf);
  (void)h.finish_hex();
  return rounds * double(buf.size()) / kMB / seconds_since(t0);
}

// Writes 1 GiB as 4,096 blocks of 256 KiB. The clock covers open, writes and close; removing the
// file comes after the rate is taken.
double disk_write_mb_per_s(const fs::path& dir) {
  std::string buf = *fakes::Reply::pattern(256 * 1024, 98);
  const std::size_t total = std::size_t(1) << 30;
  fs::path file = dir / "write-rate.tmp";
  auto t0 = Clock::now();
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  for (std::size_t done = 0; done < total; done += buf.size())
    if (::write(fd, buf.data(), buf.size()) < 0) break;
  ::close(fd);
  double rate = double(total) / kMB / seconds_since(t0);
  fs::remove(file);
  return rate;
}

std::vector<downloader::DownloadItem> items_of(const nlohmann::json& list, const fs::path& dir) {
  std::vector<downloader::DownloadItem> items;
  for (const auto& f : list) {
    downloader::DownloadItem it;
    std::string path = f["path"];
    it.url = fakes::Server::url(kHost, path);
    // The leading slash has to go, because joining an absolute path would replace dir altogether.
    // "/small/3" becomes dir/small/3.
    it.path = dir / path.substr(1);
    it.size = f["size"].get<std::uint64_t>();
    it.digest = downloader::Digest::sha1(f["sha1"]);
    items.push_back(std::move(it));
  }
  return items;
}

// Takes the list by value, so a caller can pass the same items again, as the check of present
// files does. A failed download ends the whole benchmark, since a time for it would mean nothing.
double run(std::vector<downloader::DownloadItem> items, std::shared_ptr<http::Client> client, const char* phase) {
  auto sink = std::make_shared<downloader::ProgressSink>([](downloader::SetupProgress) {});
  auto t0 = Clock::now();
  lib::Status st = fakes::block_on(downloader::download_all(std::move(items), sink, client, phase));
  double s = seconds_since(t0);
  if (!st.ok()) {
    std::cerr << "download failed: " << lib::fmt_command_error(st.error()) << "\n";
    std::exit(1);
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t small_count = 5000;
  fs::path dir = fs::temp_directory_path() / "ostrel-bench-downloader";
  // Options are read as pairs of name and value. An unknown pair is passed over, and so is a last
  // name without a value.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--small") small_count = std::stoul(argv[i + 1]);
    else if (a == "--dir") dir = argv[i + 1];
  }
  // The folder is emptied here and deleted at the end, so --dir must name one that holds nothing
  // else.
  fs::remove_all(dir);
  fs::create_directories(dir);

  std::vector<std::size_t> small(small_count);
  // Index 0 gives 512 bytes, index 1 gives 512 + 239 = 751, and the largest possible size is
  // 8,191.
  for (std::size_t i = 0; i < small_count; ++i) small[i] = 512 + (i * 7919) % 7680;  // 0.5 to 8 KiB
  // The sets grow from small to large files because the peak memory reading can only rise.
  std::vector<FileSet> sets = {{"small", small},
                               {"large64", std::vector<std::size_t>(4, 64u << 20)},
                               {"large256", std::vector<std::size_t>(4, 256u << 20)},
                               {"single512", std::vector<std::size_t>(1, 512u << 20)}};

  int to_parent[2], to_child[2];
  if (::pipe(to_parent) != 0 || ::pipe(to_child) != 0) return 1;
  // The fork comes before the HTTP client is built, since a forked child keeps only the calling
  // thread.
  pid_t child = ::fork();
  if (child == 0) {
    ::close(to_parent[0]);
    ::close(to_child[1]);
    serve(to_parent[1], to_child[0], sets);
  }
  ::close(to_parent[1]);
  ::close(to_child[0]);
  std::string line;
  char c;
  while (::read(to_parent[0], &c, 1) == 1 && c != '\n') line += c;
  nlohmann::json info = nlohmann::json::parse(line);
  // An inherited proxy setting could lead the requests away from loopback, so these go before the
  // client is built.
  for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(v);
  std::string config = info["config"];
  ::setenv("OSTREL_TEST_CONFIG", config.c_str(), 1);

  double sha1 = sha1_mb_per_s();
  double disk = disk_write_mb_per_s(dir);
  // Taken after the two machine measurements, so their buffers are already part of the "before"
  // figure.
  long rss_start = peak_rss_kib();
  auto client = http::build_client();

  auto small_items = items_of(info["small"], dir);
  std::uint64_t small_bytes = 0;
  for (const auto& it : small_items) small_bytes += *it.size;
  double ts = run(small_items, client, "small");
  long rss_small = peak_rss_kib();
  double tcheck = run(small_items, client, "small");  // everything present: the checking stage alone

  // Returns the rate in MB/s and the process's peak so far. The byte total comes from the sizes
  // items_of() filled in, so reading the optional size is valid.
  auto measure = [&](const char* set) {
    auto items = items_of(info[set], dir);
    std::uint64_t bytes = 0;
    for (const auto& it : items) bytes += *it.size;
    double t = run(items, client, set);
    for (const auto& it : items) fs::remove(it.path);  // the next set measures with a cold target
    return std::make_pair(double(bytes) / kMB / t, peak_rss_kib());
  };
  auto [mb64, rss64] = measure("large64");
  auto [mb256, rss256] = measure("large256");
  auto [mb512, rss512] = measure("single512");

  // The slower of hashing and writing sets the limit: with 1,500 and 900 MB/s the target is 0.8 *
  // 900 = 720 MB/s.
  double floor = 0.8 * std::min(sha1, disk);
  fmt::print("machine: single-core SHA-1 {:.0f} MB/s, disk write {:.0f} MB/s (target for large files: {:.0f} MB/s)\n",
             sha1, disk, floor);
  fmt::print("small:   {} files ({:.1f} MB) in {:.2f} s = {:.0f} files/s, {:.1f} MB/s\n", small_count,
             small_bytes / kMB, ts, small_count / ts, small_bytes / kMB / ts);
  fmt::print("check:   {} present files in {:.3f} s = {:.0f} files/s\n", small_count, tcheck, small_count / tcheck);
  fmt::print("large:   4 x 64 MiB at {:.0f} MB/s; 4 x 256 MiB at {:.0f} MB/s; 1 x 512 MiB alone at {:.0f} MB/s\n", mb64,
             mb256, mb512);
  fmt::print("peak memory (KiB): before {} | after small {} | after 4x64 MiB {} | after 4x256 MiB {} | after 512 MiB {}\n",
             rss_start, rss_small, rss64, rss256, rss512);

  ::close(to_child[1]);
  // Closing the pipe just above ends the child's read loop. Without that close, waitpid would
  // block for good.
  int status = 0;
  ::waitpid(child, &status, 0);
  fs::remove_all(dir);
  return 0;
}
