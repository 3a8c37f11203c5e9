// A cold prepare of a realistic drop, served by a real web server (nginx over TLS on loopback,
// HTTP/1.1 and HTTP/2), beside the same files fetched by `xargs -P16 curl` in the same run.
//
//   bench_prepare            generates the drop, starts nginx, runs every measurement, prints
//   bench_prepare --keep     the same, and leaves the work folder for a look
//
// The drop: about 4,000 asset objects of 1-64 KiB (1 % sharing a hash), 40 libraries of
// 50 KiB-2 MiB, a 20 MiB client, a Java runtime of a few hundred files, Fabric and two mods. The
// fake services' helpers describe it; what they would serve is written into nginx's root, one
// folder per URL (a URL can be both a file and the parent of another). Each prepare runs in a child
// process of its own (a fresh data folder and the launcher's own runtime and client), so its peak
// RSS is its own. "Cold" drops the served files from the page cache first (fdatasync, then
// posix_fadvise DONTNEED on every served file: nginx reads them from the disk again; the machine's
// whole page cache is left alone). Each figure is the median of --runs runs (3 by default); the
// prepare and curl runs alternate, so both see the same load. Beside the times: the requests and
// connections nginx logged per host, the processor time each side spent, the prepare's peak RSS
// and the time of each phase.
//
//   bench_prepare --runs 5        five runs of each measurement
//   bench_prepare --assets 16000  a drop of 16,000 asset objects (the peak RSS must not follow it)
#include <fcntl.h>
#include <malloc.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "commands/app_state.hpp"
#include "fake_versions.hpp"
#include "fakes.hpp"
#include "fixtures/mods/mod_jars.hpp"
#include "http/client.hpp"
#include "instance/meta.hpp"
#include "prepare/prepare.hpp"
#include "platform/identity.hpp"
#include "platform/spawn.hpp"
#include "settings/file.hpp"
#include "util/digest.hpp"

namespace fs = std::filesystem;
using nlohmann::ordered_json;
namespace fv = fakes::versions;

namespace {

// This id is the version's name in the manifest, the key of the mod catalogue and the drop the
// child prepares, so all three have to agree on it.
constexpr const char* kDrop = "26.1";
constexpr const char* kLoader = "0.17.2";
// Not a constant because main() may overwrite it. Only the parent generates the drop, so the value
// isn't handed to the child processes.
std::size_t asset_count = 4000;  // --assets N
constexpr std::size_t kLibraries = 40;
constexpr std::size_t kClientBytes = 20u << 20;
constexpr std::size_t kRuntimeSmallFiles = 300;
constexpr const char* kModHost = "cdn.modrinth.com";

// A steady clock has no fixed starting point, so only the difference between two readings taken in
// the same process means anything.
double now_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A file that can't be opened gives an empty string, not an error.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Where nginx keeps the body of one URL.
fs::path body_path(const fs::path& www, const std::string& host, const std::string& path) {
  // The "__body" leaf has to match the try_files rule in nginx_config(). The path must begin with
  // a slash, which is cut off because joining an absolute path would discard www and the host.
  return www / host / path.substr(1) / "__body";
}

// generate() serves the jar under this path and catalogue_from() uses it for both the pin's URL
// and the file it reads back. For "testmod" it is "/data/testmod/versions/v1/testmod-1.0.jar".
std::string mod_path(const std::string& slug) { return "/data/" + slug + "/versions/v1/" + slug + "-1.0.jar"; }

// The catalogue's two mods, read back from the served jars (parent and child agree on it).
drops::ModCatalogue catalogue_from(const fs::path& www) {
  drops::ModCatalogue c;
  c.schema = 1;
  // Each slug here needs a jar served by generate(). For a missing one read_file() would return
  // nothing, and the pin would carry the digest and size of an empty file.
  for (const auto& [slug, name] : std::vector<std::pair<std::string, std::string>>{{"fabric-api", "Fabric API"},
                                                                                   {"testmod", "Test Mod"}}) {
    const std::string jar = read_file(body_path(www, kModHost, mod_path(slug)));
    drops::ModPin pin;
    pin.slug = slug;
    pin.name = name;
    pin.kind = drops::PinKind::required;
    pin.default_on = true;
    pin.channel = "release";
    pin.version_number = "1.0";
    pin.filename = slug + "-1.0.jar";
    pin.url = fakes::Server::url(kModHost, mod_path(slug));
    // Digest and size are computed from the very bytes nginx serves, so a change to the jar
    // builder needs no change here.
    pin.sha512 = util::sha512_hex(jar);
    pin.size = jar.size();
    c.drops[kDrop].push_back(pin);
  }
  return c;
}

// What later steps need to know of the drop: the hosts go into the certificate, and the URLs are
// curl's work list.
struct Generated {
  std::set<std::string> hosts;
  std::vector<std::pair<std::string, std::string>> urls;  // (host, path)
  std::uint64_t bytes = 0;
};

// Describes the drop with the fake services' helpers and writes what they serve into `www`.
Generated generate(const fs::path& www) {
  // Used only as a registry of routes. Once they are copied to disk at the end of this function it
  // is dropped, and nginx does the serving.
  fakes::Server gen;
  // Registers the bytes and returns their sha1, size and url as JSON, so a document can't name a
  // download that isn't served or describe it with the wrong digest.
  auto artifact = [&](const std::string& host, const std::string& path, const std::string& bytes) {
    gen.serve(host, path, fakes::Reply::ok(bytes));
    return ordered_json{{"sha1", util::sha1_hex(bytes)}, {"size", bytes.size()}, {"url", fakes::Server::url(host, path)}};
  };

  // The documents are built from the inside out, because each one names the digest of the one
  // below: asset index, then version file, then manifest.
  ordered_json objects = ordered_json::object();
  std::string last_hash;
  std::size_t last_size = 0;
  for (std::size_t i = 0; i < asset_count; ++i) {
    // Hits indexes 99, 199 and so on. With 4,000 assets that is 40 repeated names and 3,960
    // distinct objects. Index 0 never matches, so last_hash is set by the time it is reused.
    if (i % 100 == 99) {  // 1 %: a second name for the object before
      objects[fmt::format("minecraft/bench/{:05}.bin", i)] = {{"hash", last_hash}, {"size", last_size}};
      continue;
    }
    // The sizes run from 1,024 to 65,535 bytes. Index 0 gives 1,024; index 9 gives 1,024 + 71,271
    // % 64,512 = 7,783.
    const std::size_t size = 1024 + (i * 7919) % (63 * 1024);
    auto bytes = fakes::Reply::pattern(size, static_cast<std::uint32_t>(i + 11));
    last_hash = util::sha1_hex(*bytes);
    last_size = size;
    // Objects are addressed by their hash, in a folder named after its first two digits:
    // "/ab/ab12...".
    gen.serve(fv::kAssetHost, "/" + last_hash.substr(0, 2) + "/" + last_hash, fakes::Reply::ok(*bytes));
    objects[fmt::format("minecraft/bench/{:05}.bin", i)] = {{"hash", last_hash}, {"size", last_size}};
  }
  // Serialised once and kept, because the digest, the size and the served body must all come from
  // the same string.
  const std::string index_body = ordered_json{{"objects", objects}}.dump();
  const std::string index_sha1 = util::sha1_hex(index_body);
  const std::string index_path = fmt::format("/v1/packages/{}/29.json", index_sha1);
  gen.serve(fv::kMetaHost, index_path, fakes::Reply::ok(index_body, "application/json"));

  ordered_json v;
  v["arguments"] = {{"game", ordered_json::array({"--username", "${auth_player_name}"})},
                    {"jvm", ordered_json::array({"-Djava.library.path=${natives_directory}", "-cp", "${classpath}"})}};
  v["assetIndex"] = {{"id", "29"}, {"sha1", index_sha1}, {"size", index_body.size()}, {"totalSize", 0},
                     {"url", fakes::Server::url(fv::kMetaHost, index_path)}};
  v["assets"] = "29";
  v["downloads"] = {{"client", artifact(fv::kDataHost, "/v1/objects/bench/client.jar",
                                        *fakes::Reply::pattern(kClientBytes, 5))}};
  v["id"] = kDrop;
  v["javaVersion"] = {{"component", "java-runtime-delta"}, {"majorVersion", 21}};
  ordered_json libs = ordered_json::array();
  for (std::size_t i = 0; i < kLibraries; ++i) {
    // Even steps from 50 KiB for the first library to exactly 2 MiB for the last. Multiplying
    // before dividing keeps the end exact: 39 * 2,045,952 / 39 + 51,200 = 2,097,152. Library 1 has
    // 51,200 + 52,460 = 103,660 bytes.
    const std::size_t size = (50u << 10) + i * ((2u << 20) - (50u << 10)) / (kLibraries - 1);
    const std::string rel = fmt::format("dev/bench/lib{0}/1.0/lib{0}-1.0.jar", i);
    ordered_json a = artifact("libraries.minecraft.net", "/" + rel,
                              *fakes::Reply::pattern(size, static_cast<std::uint32_t>(1000 + i)));
    // The path follows from the library's name: dev.bench:lib3:1.0 lies at
    // dev/bench/lib3/1.0/lib3-1.0.jar. Change both together.
    a["path"] = rel;
    libs.push_back({{"downloads", {{"artifact", a}}}, {"name", fmt::format("dev.bench:lib{}:1.0", i)}});
  }
  v["libraries"] = libs;
  ordered_json log_file = artifact(fv::kMetaHost, "/v1/objects/log/client-1.21.2.xml", "<Configuration/>");
  log_file["id"] = "client-1.21.2.xml";
  v["logging"] = {{"client", {{"argument", "-Dlog4j.configurationFile=${path}"}, {"file", log_file}, {"type", "log4j2-xml"}}}};
  v["mainClass"] = "net.minecraft.client.main.Main";
  v["type"] = "release";
  // The digest below goes into both the version file's URL and the manifest, so the text must not
  // be serialised again with another layout.
  const std::string body = v.dump(2);
  const std::string sha1 = util::sha1_hex(body);
  const std::string vpath = fmt::format("/v1/packages/{}/{}.json", sha1, kDrop);
  gen.serve(fv::kMetaHost, vpath, fakes::Reply::ok(body, "application/json"));
  ordered_json manifest = {{"latest", {{"release", kDrop}, {"snapshot", kDrop}}},
                           {"versions", {{{"id", kDrop}, {"type", "release"}, {"url", fakes::Server::url(fv::kMetaHost, vpath)},
                                          {"time", "2026-03-24T12:00:00+00:00"},
                                          {"releaseTime", "2026-03-24T12:00:00+00:00"}, {"sha1", sha1},
                                          {"complianceLevel", 1}}}}};
  gen.serve(fv::kMetaHost, fv::kManifestPath, fakes::Reply::ok(manifest.dump(2), "application/json"));

  // The runtime is described for the machine running the benchmark, so its file set can differ
  // from one platform to another.
  fv::serve_runtime(gen, "java-runtime-delta", std::string(platform::this_machine().runtime_platform),
                    fv::typical_runtime_files(platform::this_machine(), kRuntimeSmallFiles));
  // The loader list, the profile and the served version all have to name the same loader, hence
  // the shared constant.
  fv::serve_fabric(gen, kDrop, fv::fabric_loader_list(kDrop, {{kLoader, true}}), kLoader, fv::fabric_profile(kDrop, kLoader));
  gen.serve(kModHost, mod_path("fabric-api"),
            fakes::Reply::ok(fixtures::mod_jar(fixtures::fabric_mod_json("fabric-api", "1.0", "Fabric API"))));
  gen.serve(kModHost, mod_path("testmod"),
            fakes::Reply::ok(fixtures::mod_jar(fixtures::fabric_mod_json("testmod", "1.0", "Test Mod"))));

  Generated out;
  // Copies each route with status 200 into nginx's root. Other routes get no file, so nginx
  // answers them with 404. The order of the list also decides which curl process fetches a URL and
  // the number of its output file.
  gen.for_each_route([&](const std::string& host, const std::string& path, const fakes::Reply& reply) {
    if (reply.status != 200) return;
    write_file(body_path(www, host, path), reply.bytes());
    out.hosts.insert(host);
    out.urls.push_back({host, path});
    out.bytes += reply.bytes().size();
  });
  return out;
}

// Runs a command through the shell and returns its status, 0 for success. Single quotes keep
// spaces within an argument, so no argument may itself contain a single quote. The log is
// overwritten by each call.
int run(const std::vector<std::string>& argv, const fs::path& log = {}) {
  std::string cmd;
  for (const auto& a : argv) cmd += "'" + a + "' ";
  if (!log.empty()) cmd += "> '" + log.string() + "' 2>&1";
  return std::system(cmd.c_str());
}

void make_certificates(const fs::path& work, const std::set<std::string>& hosts) {
  // Builds "subjectAltName=DNS:a,DNS:b". The text ends in "=" only before the first host, which is
  // how that one goes without a comma. Clients check the certificate against the real host names
  // although they connect to loopback, so every host has to be listed.
  std::string san = "subjectAltName=";
  for (const auto& h : hosts) san += (san.back() == '=' ? "DNS:" : ",DNS:") + h;
  write_file(work / "leaf.ext", san + "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
  const std::string w = work.string();
  const fs::path log = work / "openssl.log";
  // Three steps that depend on each other: a self-signed CA, a key and request for the server, and
  // the CA's signature on that request. The chain stops at the first failure, so the shared log
  // holds the output of the step that failed.
  if (run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
           w + "/ca.key", "-out", w + "/ca.pem", "-days", "2", "-subj", "/CN=bench-ca"}, log) ||
      run({"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
           w + "/leaf.key", "-out", w + "/leaf.csr", "-subj", "/CN=bench"}, log) ||
      run({"openssl", "x509", "-req", "-in", w + "/leaf.csr", "-CA", w + "/ca.pem", "-CAkey", w + "/ca.key",
           "-CAcreateserial", "-out", w + "/leaf.pem", "-days", "2", "-extfile", w + "/leaf.ext"}, log)) {
    std::fprintf(stderr, "bench_prepare: openssl failed (%s)\n", log.c_str());
    std::exit(1);
  }
}

// Binding to port 0 makes the kernel choose a port, and getsockname reads back which one. The
// socket is closed again so that nginx can bind the port itself.
std::uint16_t free_port() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

// A completed TCP connect is enough to show that something listens. No TLS handshake takes place
// and no request is sent, so these probes add no request to the counts.
bool port_open(std::uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

std::string nginx_config(const fs::path& w, std::uint16_t h1, std::uint16_t h2) {
  // Doubled braces are literal ones for fmt. The log format must stay at five fields without
  // spaces, starting with the port, because count_log() reads them by position. $host picks the
  // folder under www, matching body_path(). The high keepalive_requests keeps nginx from closing a
  // connection in the middle of a run, which would raise the connection counts. Started as root,
  // the workers stay root.
  return fmt::format(R"(worker_processes 2;
pid {0}/nginx.pid;
error_log {0}/nginx-error.log warn;
{3}
events {{ worker_connections 1024; }}
http {{
  log_format bench '$server_port $connection $status $body_bytes_sent $host$uri';
  access_log {0}/access.log bench;
  client_body_temp_path {0}/tmp/body;
  proxy_temp_path {0}/tmp/proxy;
  fastcgi_temp_path {0}/tmp/fastcgi;
  uwsgi_temp_path {0}/tmp/uwsgi;
  scgi_temp_path {0}/tmp/scgi;
  sendfile on;
  tcp_nopush on;
  keepalive_requests 100000;
  keepalive_timeout 60s;
  default_type application/octet-stream;
  ssl_certificate {0}/leaf.pem;
  ssl_certificate_key {0}/leaf.key;
  server {{
    listen 127.0.0.1:{1} ssl;
    root {0}/www/$host;
    location / {{ try_files $uri/__body =404; }}
  }}
  server {{
    listen 127.0.0.1:{2} ssl http2;
    root {0}/www/$host;
    location / {{ try_files $uri/__body =404; }}
  }}
}}
)",
                     w.string(), h1, h2, ::geteuid() == 0 ? "user root;" : "");
}

// Drops every served file from the page cache (written pages are flushed first).
void evict(const fs::path& www) {
  // The flush has to come first because DONTNEED leaves dirty pages in the cache. Offset 0 with
  // length 0 covers the whole file. A file that can't be opened is passed over and simply stays
  // cached.
  for (const auto& e : fs::recursive_directory_iterator(www)) {
    if (!e.is_regular_file()) continue;
    int fd = ::open(e.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

// The total counts distinct connections on the port, while the map counts them for each host. If
// one connection serves two hosts, it appears under both, so the host figures can add up to more
// than the total.
struct LogCount {
  std::size_t requests = 0;
  std::size_t connections = 0;
  std::uint64_t bytes = 0;
  std::map<std::string, std::pair<std::size_t, std::size_t>> hosts;  // host -> (requests, connections)
};

// Requests, connections and body bytes nginx logged on `port` after byte `from` of its log.
LogCount count_log(const fs::path& log, std::uintmax_t from, std::uint16_t port) {
  std::ifstream in(log);
  // The caller noted the log's size before the run, and nginx only appends to it, so everything
  // from here on belongs to that run or later.
  in.seekg(static_cast<std::streamoff>(from));
  LogCount c;
  std::set<std::string> conns;
  std::map<std::string, std::set<std::string>> host_conns;
  std::string p, conn, url;
  int status = 0;
  std::uint64_t bytes = 0;
  // Ends at the end of the log or at the first record that doesn't fit the five fields.
  while (in >> p >> conn >> status >> bytes >> url) {
    // Both nginx servers write to the same log; the port tells HTTP/1.1 from HTTP/2.
    if (p != std::to_string(port)) continue;
    ++c.requests;
    conns.insert(conn);
    c.bytes += bytes;
    // The last field is host and path without a separator, as in "cdn.modrinth.com/data/...", so
    // the host ends at the first slash.
    const std::string host = url.substr(0, url.find('/'));
    ++c.hosts[host].first;
    host_conns[host].insert(conn);
  }
  c.connections = conns.size();
  for (auto& [host, set] : host_conns) c.hosts[host].second = set.size();
  return c;
}

// A log that doesn't exist yet counts as 0 bytes, so the caller then reads it from its start.
std::uintmax_t log_size(const fs::path& log) {
  std::error_code ec;
  auto n = fs::file_size(log, ec);
  return ec ? 0 : n;
}

// Filled from two sources: wall and processor time come from the parent's wait, the rest from the
// text file the child writes. The phases and phase_rss_kib lists run in parallel, one entry for
// each phase.
struct ChildRun {
  double wall_ms = 0;
  long max_rss_kib = 0;  // the child's own VmHWM
  std::string heap;      // threads at the end, the heap in use and held free
  std::vector<double> run_ms;  // the prepare calls as the child timed them
  std::vector<std::pair<std::string, double>> phases;  // the first call's phases: name, ms from its start
  std::vector<long> phase_rss_kib;                      // the child's resident size as each began
  double cpu_ms = 0;     // user + system time of the whole child, its start-up included
  bool ok = false;
};

double cpu_ms_of(const struct rusage& ru) {
  return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000 +
         static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1000;
}

// Starts this same program again in its child role and waits for it. The eight arguments must
// match the count and order main() checks. The output file lies in the data folder, which the
// child itself creates before opening it. If the program can't be started, the result comes back
// with ok still false and is counted as a failure.
ChildRun run_child(const std::string& self, const fs::path& work, std::uint16_t port, const fs::path& data,
                   const std::string& mode, int runs) {
  const fs::path out = data / (mode + ".times");
  std::vector<std::string> argv = {self, "--child", work.string(), std::to_string(port), data.string(), mode,
                                   std::to_string(runs), out.string()};
  ChildRun r;
  const double t0 = now_ms();
  auto pid = platform::spawn_program(argv);
  if (!pid.ok()) return r;
  int status = 0;
  // wait4 gives the usage of this one child, so nginx and earlier runs aren't mixed in.
  struct rusage ru {};
  ::wait4(*pid, &status, 0, &ru);
  r.wall_ms = now_ms() - t0;
  r.cpu_ms = cpu_ms_of(ru);
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // Reads the format child() writes. Lines starting with "hwm", "threads" or "heap" are tagged; a
  // line starting with a number is one prepare call, such as "812.345 name=35.2/12040". Other
  // lines are ignored.
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("hwm ", 0) == 0) {
      r.max_rss_kib = std::atol(line.c_str() + 4);
      continue;
    }
    if (line.rfind("threads ", 0) == 0 || line.rfind("heap ", 0) == 0) {
      r.heap += (r.heap.empty() ? "" : ", ") + line;
      continue;
    }
    std::istringstream words(line);
    double ms = 0;
    if (!(words >> ms)) continue;
    r.run_ms.push_back(ms);
    // Every call adds its total time, but only the first call's phases are kept.
    if (r.run_ms.size() > 1) continue;
    for (std::string w; words >> w;)
      if (auto eq = w.find('='); eq != std::string::npos) {
        // atof stops at the slash, so "name=35.2/12040" gives 35.2 ms here and 12,040 KiB from the
        // part after the slash.
        r.phases.emplace_back(w.substr(0, eq), std::atof(w.c_str() + eq + 1));
        auto slash = w.find('/', eq);
        r.phase_rss_kib.push_back(slash == std::string::npos ? 0 : std::atol(w.c_str() + slash + 1));
      }
  }
  return r;
}

// Nearest rank, without interpolation. For 3 values the median has rank ceil(1.5) = 2, the middle
// one; for 50 values p95 has rank ceil(47.5) = 48. An even count gives the lower of the two middle
// values, and an empty list gives 0. It sorts a copy, so the caller's order stays.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t i = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size()))) ;
  return v[std::min(v.size() - 1, i == 0 ? 0 : i - 1)];
}

// 16 curl processes at once, each given a config file with its share of the URLs and where each
// goes (so each keeps its connection from one file to the next); the bodies are written to files.
double curl_fetch(const fs::path& work, const Generated& g, std::uint16_t port, bool http2, const fs::path& into,
                  double* cpu_ms) {
  // Old results are cleared before the clock starts, so each fetch writes into an empty folder and
  // the cleaning isn't timed.
  fs::remove_all(into);
  fs::create_directories(into);
  constexpr std::size_t kProcesses = 16;
  // Rounded up so that 16 shares cover the whole list: 4,385 URLs give shares of 275, with 260
  // left for the last process. Fewer than 16 URLs mean one process for each.
  const std::size_t per = (g.urls.size() + kProcesses - 1) / kProcesses;
  const fs::path list = work / "curl.list";
  {
    // The enclosing block closes the list, and with it flushes the buffer, before xargs reads it.
    // Each config file is closed the same way at the end of its round.
    std::ofstream names(list);
    for (std::size_t p = 0; p * per < g.urls.size(); ++p) {
      const fs::path config = work / fmt::format("curl-{}.config", p);
      std::ofstream out(config);
      for (std::size_t n = p * per; n < std::min(g.urls.size(), (p + 1) * per); ++n)
        out << "url = \"https://" << g.urls[n].first << g.urls[n].second << "\"\noutput = \""
            << (into / std::to_string(n)).string() << "\"\n";
      names << config.string() << '\n';
    }
  }
  // xargs adds one config file name after -K for each curl. The empty host and port in
  // --connect-to match every URL, so all connections go to nginx while the real host name is still
  // used for TLS and the Host header.
  const std::string cmd = fmt::format(
      "xargs -a '{}' -P{} -n1 curl -sS --fail {} --connect-to ::127.0.0.1:{} --cacert '{}/ca.pem' -K",
      list.string(), kProcesses, http2 ? "--http2" : "--http1.1", port, work.string());
  // RUSAGE_CHILDREN only adds up children that have ended and been waited for. The running nginx
  // is therefore not in it, and the difference between the two readings leaves just the shell,
  // xargs and the curl processes.
  struct rusage before {}, after {};
  ::getrusage(RUSAGE_CHILDREN, &before);
  const double t0 = now_ms();
  int rc = std::system(cmd.c_str());
  const double ms = now_ms() - t0;
  ::getrusage(RUSAGE_CHILDREN, &after);
  *cpu_ms = cpu_ms_of(after) - cpu_ms_of(before);
  if (rc != 0) std::fprintf(stderr, "bench_prepare: curl reported failures (%d)\n", rc);
  return ms;
}

// ---- the child: one data folder, the launcher's runtime and client, the prepare calls ----

long resident_kib() {
  // This is the current size, which can fall again, unlike the peak child() reads at its end.
  // Without a VmRSS line the result is 0.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// Notes when each phase begins and the resident size then (the pipeline reports its phases from
// one task, in order).
class PhaseClock final : public instance::SetupSink {
 public:
  // The start time has to be the one the whole call is measured from, so that the last phase can
  // be closed with the call's total time.
  explicit PhaseClock(double t0) : t0_(t0) {}
  void progress(instance::SetupProgress) override {}
  void phase(std::string_view name) override {
    // Both lists grow by one for each phase, so entry k of one belongs to entry k of the other.
    // There is no lock: child() reads them only after the prepare's result has arrived.
    marks.emplace_back(std::string(name), now_ms() - t0_);
    rss_kib.push_back(resident_kib());
  }
  std::vector<std::pair<std::string, double>> marks;
  std::vector<long> rss_kib;

 private:
  double t0_;
};

// The state, the catalogue and the promise are passed by reference or pointer, so they must
// outlive the task. child() sees to that by blocking on the future before it leaves the loop
// round. The clock is shared instead.
lib::Task<void> prepare_once(lib::AppState& state, const drops::ModCatalogue* catalogue,
                             std::shared_ptr<PhaseClock> clock,
                             std::promise<lib::Result<instance::InstanceMeta>>* out) {
  auto r = co_await instance::ensure_instance_ready(state, clock, state.http_client, *paths::DropId::check(kDrop),
                                                    settings::load(), catalogue);
  // This wakes child(), so nothing may follow that still uses what the caller owns.
  out->set_value(std::move(r));
}

// Only "full" changes what is done here. "cold" and "instant" run the same code and differ in the
// data folder the parent hands over, empty or already prepared. Returns 1 at the first failure,
// which leaves out the closing memory lines.
int child(const fs::path& work, const std::string& port, const fs::path& data, const std::string& mode, int runs,
          const fs::path& out) {
  // Creating these also creates the data folder itself, which the times file needs further down.
  // The environment is then pointed at them before any launcher state is built.
  fs::create_directories(data / "xdg");
  fs::create_directories(data / "home");
  ::setenv("XDG_DATA_HOME", (data / "xdg").c_str(), 1);
  ::setenv("HOME", (data / "home").c_str(), 1);
  // The same redirection curl gets through --connect-to and --cacert, so both sides reach the same
  // nginx under the real host names.
  nlohmann::json config = {{"connect_to", {"::127.0.0.1:" + port}}, {"ca_file", (work / "ca.pem").string()}};
  write_file(data / "test-config.json", config.dump());
  ::setenv("OSTREL_TEST_CONFIG", (data / "test-config.json").c_str(), 1);
  const drops::ModCatalogue catalogue = catalogue_from(work / "www");
  // One state and one HTTP client serve all calls of this process, so the later calls of a "full"
  // or "instant" run don't pay for setting them up.
  lib::AppState state(std::make_shared<lib::PresenceChannel>(), http::build_client());
  std::ofstream times(out);
  for (int i = 0; i < runs; ++i) {
    if (mode == "full") {  // everything present, the record past its week: the whole pipeline runs
      auto meta = instance::load_instance_meta(kDrop);
      if (!meta) return 1;
      // 604,801 is 7 * 86,400 + 1, one second over the week. The stamp is set back before every
      // call, so that each of them takes the full path and not just the first.
      meta->last_setup_unix = instance::now_unix_seconds() - 604801;
      if (!instance::save_instance_meta(*meta).ok()) return 1;
    }
    // Carries the result from the runtime's task to this thread, which waits for it without being
    // a coroutine itself.
    std::promise<lib::Result<instance::InstanceMeta>> done;
    auto result = done.get_future();
    const double t0 = now_ms();
    auto clock = std::make_shared<PhaseClock>(t0);
    state.runtime().spawn(prepare_once(state, &catalogue, clock, &done), "bench-prepare");
    auto r = result.get();
    const double ms = now_ms() - t0;
    if (!r.ok()) {
      std::fprintf(stderr, "bench_prepare: prepare failed: %s\n", lib::fmt_command_error(r.error()).c_str());
      return 1;
    }
    // The total comes first because run_child() recognises a timing line by its leading number.
    // The phases follow as name=start/resident KiB.
    times << fmt::format("{:.3f}", ms);
    for (std::size_t k = 0; k < clock->marks.size(); ++k)
      times << fmt::format(" {}={:.1f}/{}", clock->marks[k].first, clock->marks[k].second, clock->rss_kib[k]);
    times << '\n';
  }
  // The peak resident size of this process since its start (the figure wait4 reports would hold
  // the parent's size at the fork as well).
  std::ifstream status("/proc/self/status");
  // Read once after all calls, so the peak covers the whole life of the process. The tags written
  // here are the ones run_child() looks for.
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) times << "hwm " << std::atol(line.c_str() + 6) << '\n';
    if (line.rfind("Threads:", 0) == 0) times << "threads " << std::atol(line.c_str() + 8) << '\n';
  }
  // In use means ordinary heap blocks plus those mapped separately. The second figure is memory
  // that was freed but is still held by the allocator. Both are turned into KiB.
  const struct mallinfo2 heap = ::mallinfo2();
  times << "heap " << (heap.uordblks + heap.hblkhd) / 1024 << ' ' << heap.fordblks / 1024 << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The same program plays both roles. This check comes first because the option loop below would
  // reject the child's arguments.
  if (argc > 1 && std::string(argv[1]) == "--child") {
    if (argc != 8) return 2;
    return child(argv[2], argv[3], argv[4], argv[5], std::atoi(argv[6]), argv[7]);
  }
  bool keep = false;
  int runs = 3;
  // Both numbers are raised to at least 1, also when the text isn't a number and atoi returns 0.
  // Later code relies on at least one run when it reads the first cold result.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--keep") keep = true;
    else if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else if (a == "--assets" && i + 1 < argc) asset_count = static_cast<std::size_t>(std::max(1, std::atoi(argv[++i])));
    else {
      std::fprintf(stderr, "usage: bench_prepare [--keep] [--runs N] [--assets N]\n");
      return 2;
    }
  }
  // The resolved path works for starting the children whatever name or folder the program was
  // called from.
  const std::string self = fs::canonical("/proc/self/exe").string();

  // mkdtemp writes the chosen name into this array, so it can't be a string constant. It also
  // makes the folder private to the user, hence the chmod that follows.
  char pattern[] = "/tmp/ostrel-bench-prepare-XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  const fs::path work = pattern;
  ::chmod(work.c_str(), 0755);  // nginx's workers read the root
  // nginx makes its temp folders itself, but not the parent they share.
  fs::create_directories(work / "tmp");

  std::printf("generating the drop ...\n");
  std::fflush(stdout);
  const Generated g = generate(work / "www");
  std::printf("served: %zu files, %.1f MiB, hosts: %zu\n", g.urls.size(), static_cast<double>(g.bytes) / (1 << 20),
              g.hosts.size());
  // Has to follow the generation, since the certificate lists the hosts found there.
  make_certificates(work, g.hosts);

  const std::uint16_t h1 = free_port(), h2 = free_port();
  write_file(work / "nginx.conf", nginx_config(work, h1, h2));
  // Without "daemon off;" nginx would go to the background under another process id, and the kill
  // and waitpid at the end would miss it.
  auto nginx = platform::spawn_program({"nginx", "-p", work.string(), "-c", (work / "nginx.conf").string(), "-g",
                                        "daemon off;"});
  if (!nginx.ok()) {
    std::fprintf(stderr, "bench_prepare: nginx could not start (bash scripts/install-deps.sh --bench installs it)\n");
    return 1;
  }
  // Waits for both ports, with up to 200 pauses of 20 ms, about 4 seconds.
  for (int i = 0; i < 200 && !(port_open(h1) && port_open(h2)); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!port_open(h1) || !port_open(h2)) {
    std::fprintf(stderr, "bench_prepare: nginx did not listen (see %s/nginx-error.log)\n", work.c_str());
    return 1;
  }

  const fs::path access = work / "access.log";
  int failures = 0;
  for (const auto& [name, port, http2] : {std::tuple{"HTTP/1.1", h1, false}, std::tuple{"HTTP/2", h2, true}}) {
    std::printf("\n== %s ==\n", name);
    std::fflush(stdout);
    // Cold and warm runs of the prepare and of curl, alternating, so that both see the same load.
    std::vector<ChildRun> colds, warms;
    std::vector<double> curl_colds, curl_warms, curl_cpu;
    LogCount cold_log, curl_log;
    for (int i = 0; i < runs; ++i) {
      // The port and the round are part of the name, so the two protocols never share a data
      // folder.
      const fs::path data = work / fmt::format("data-{}-{}", port, i);
      evict(work / "www");
      auto from = log_size(access);
      colds.push_back(run_child(self, work, port, data, "cold", 1));
      // The table of requests and connections shows the first round only; the times use all
      // rounds.
      if (i == 0) cold_log = count_log(access, from, port);
      // The warm prepare further down uses the same folder name and must again start with nothing
      // downloaded.
      fs::remove_all(data);
      // The prepare has just read the served files back into the cache, so curl needs its own
      // eviction to be equally cold.
      evict(work / "www");
      from = log_size(access);
      double cpu = 0;
      curl_colds.push_back(curl_fetch(work, g, port, http2, work / "curl-out", &cpu));
      curl_cpu.push_back(cpu);
      if (i == 0) curl_log = count_log(access, from, port);
      // Warm refers to the server's files, which curl has just read. The mode is still "cold"
      // because the data folder is empty again.
      warms.push_back(run_child(self, work, port, data, "cold", 1));
      // The last round's folder stays, filled, for the "full" and "instant" measurements.
      if (i + 1 < runs) fs::remove_all(data);
      curl_warms.push_back(curl_fetch(work, g, port, http2, work / "curl-out", &cpu));
      curl_cpu.push_back(cpu);
    }
    const fs::path warm_dir = work / fmt::format("data-{}-{}", port, runs - 1);
    auto from = log_size(access);
    ChildRun full = run_child(self, work, port, warm_dir, "full", 5);
    // Covers all five calls of the child together; the report divides by the number of calls.
    LogCount full_log = count_log(access, from, port);
    ChildRun instant = run_child(self, work, port, warm_dir, "instant", 50);
    fs::remove_all(work / "curl-out");
    fs::remove_all(warm_dir);
    // A failed child doesn't stop the benchmark. It is counted here, shows up as zeros in the
    // figures and turns the exit status to 1.
    for (const auto* set : {&colds, &warms})
      for (const ChildRun& r : *set) failures += r.ok ? 0 : 1;
    for (const ChildRun* r : {&full, &instant}) failures += r->ok ? 0 : 1;

    // A cold or warm child makes a single call, so its first time is its only one. A child that
    // timed nothing gives 0.
    auto first_ms = [](const std::vector<ChildRun>& v) {
      std::vector<double> out;
      for (const ChildRun& r : v) out.push_back(r.run_ms.empty() ? 0 : r.run_ms[0]);
      return out;
    };
    // The largest peak of all rounds, not the median, because it is held against a limit.
    auto peak_mib = [](const std::vector<ChildRun>& v) {
      long kib = 0;
      for (const ChildRun& r : v) kib = std::max(kib, r.max_rss_kib);
      return static_cast<double>(kib) / 1024;
    };
    const double cold_ms = percentile(first_ms(colds), 50), warm_ms = percentile(first_ms(warms), 50);
    const double curl_cold = percentile(curl_colds, 50), curl_warm = percentile(curl_warms, 50);
    std::printf("median of %d runs%18s %10s %10s %8s %10s\n", runs, "", "prepare ms", "curl ms", "ratio",
                "peak RSS");
    std::printf("%-34s %10.0f %10.0f %7.2fx %6.1f MiB   (target <= 1.1x, <= 50 MiB)\n", "cold (server files evicted)",
                cold_ms, curl_cold, curl_cold > 0 ? cold_ms / curl_cold : 0, peak_mib(colds));
    std::printf("%-34s %10.0f %10.0f %7.2fx %6.1f MiB   (target <= 1.0x, <= 50 MiB)\n", "warm (server files cached)",
                warm_ms, curl_warm, curl_warm > 0 ? warm_ms / curl_warm : 0, peak_mib(warms));
    // Cold and warm runs are put together here because curl_cpu holds both as well.
    const double prepare_cpu = percentile([&] {
      std::vector<double> v;
      for (const auto* set : {&colds, &warms})
        for (const ChildRun& r : *set) v.push_back(r.cpu_ms);
      return v;
    }(), 50);
    const double curl_cpu_ms = percentile(curl_cpu, 50);
    std::printf("%-34s %10.0f %10.0f %7.2fx              (user + system; the prepare child's start-up included)\n",
                "CPU ms, cold and warm runs", prepare_cpu, curl_cpu_ms, curl_cpu_ms > 0 ? prepare_cpu / curl_cpu_ms : 0);
    // Only the start of each phase is known, so a phase lasts until the next one begins, and the
    // last until the end of the call. Starts at 0, 40 and 100 ms in a call of 130 ms give 40, 60
    // and 30 ms.
    std::printf("%-34s %s\n", "the prepare's phases (first cold run)", [&] {
      std::string out;
      const auto& marks = colds.front().phases;
      for (std::size_t k = 0; k < marks.size(); ++k) {
        const double until = k + 1 < marks.size() ? marks[k + 1].second : colds.front().run_ms.empty() ? 0 : colds.front().run_ms[0];
        out += fmt::format("{}{} {:.0f}", k ? ", " : "", marks[k].first, until - marks[k].second);
      }
      return out + " ms";
    }().c_str());
    std::printf("%-34s %s\n", "resident as each phase began", [&] {
      std::string out;
      const auto& run = colds.front();
      for (std::size_t k = 0; k < run.phases.size() && k < run.phase_rss_kib.size(); ++k)
        out += fmt::format("{}{} {:.1f}", k ? ", " : "", run.phases[k].first, static_cast<double>(run.phase_rss_kib[k]) / 1024);
      return out + " MiB";
    }().c_str());
    std::printf("%-34s %s (heap: KiB in use, KiB held free)\n", "at the end of the first cold run", colds.front().heap.c_str());
    std::printf("%-34s %18s %18s\n", "requests / connections per host", "prepare (cold)", "curl (cold)");
    // Hosts from both logs are merged, so one that only curl or only the prepare contacted still
    // gets a row, with "-" on the other side.
    std::set<std::string> hosts;
    for (const auto* l : {&cold_log, &curl_log})
      for (const auto& [h, _] : l->hosts) hosts.insert(h);
    auto cell = [](const LogCount& l, const std::string& h) {
      auto it = l.hosts.find(h);
      return it == l.hosts.end() ? std::string("-") : fmt::format("{} / {}", it->second.first, it->second.second);
    };
    for (const auto& h : hosts)
      std::printf("  %-32s %18s %18s\n", h.c_str(), cell(cold_log, h).c_str(), cell(curl_log, h).c_str());
    std::printf("  %-32s %18s %18s\n", "all", fmt::format("{} / {}", cold_log.requests, cold_log.connections).c_str(),
                fmt::format("{} / {}", curl_log.requests, curl_log.connections).c_str());
    // At least 1, so that a child that failed before its first call doesn't cause a division by
    // zero.
    const std::size_t full_runs = std::max<std::size_t>(1, full.run_ms.size());
    // The 100th percentile has the last rank, which makes it the maximum.
    std::printf("%-34s p50 %.0f ms, max %.0f ms; per run %zu requests, %llu body bytes (metadata only)   (target <= 300 ms)\n",
                "full run, everything present", percentile(full.run_ms, 50), percentile(full.run_ms, 100),
                full_log.requests / full_runs, static_cast<unsigned long long>(full_log.bytes / full_runs));
    std::printf("%-34s p50 %.2f ms, p95 %.2f ms over %zu calls   (target p95 <= 50 ms)\n", "instant path",
                percentile(instant.run_ms, 50), percentile(instant.run_ms, 95), instant.run_ms.size());
    std::printf("%-34s cold: %.0f ms wall; the prepare child's own start-up included\n", "", colds.front().wall_ms);
    std::fflush(stdout);
  }

  ::kill(*nginx, SIGQUIT);
  ::waitpid(*nginx, nullptr, 0);
  // SIGQUIT lets nginx finish in an orderly way, and waitpid has seen it end, so nothing writes to
  // the work folder any more when it is removed.
  if (keep)
    std::printf("\nwork folder kept: %s\n", work.c_str());
  else
    fs::remove_all(work);
  if (failures) std::fprintf(stderr, "bench_prepare: %d prepare runs failed\n", failures);
  return failures ? 1 : 0;
}
