// ostrel-fake-browser URL: a stand-in for the system browser, started as the launcher's opener.
//
// It asks the fake authorize endpoint for URL (over TLS, through the hosts and CA of the file
// OSTREL_TEST_CONFIG names), reads from the answer's "x-fake-browser" header what to do on the
// way, sends its stray requests to the launcher's loopback listener, follows the redirect there
// (in one write, or split in two), and reports the page it got for each request back to the fake
// service (POST /fake-browser/report). Exit status 0 unless it could not run at all.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <curl/curl.h>
#include <nlohmann/json.hpp>

namespace {

// Both fields stay empty when no configuration is read; fetch then adds no connection overrides
// and keeps curl's default CA settings.
struct Config {
  std::vector<std::string> connect_to;
  std::string ca_file;
};

// An unset variable, an unreadable file or text that is not a JSON object gives an empty Config
// instead of an error. Parsing runs with exceptions off, so bad text comes back as a discarded
// value, for which is_object() is false.
Config read_config() {
  Config c;
  const char* path = std::getenv("OSTREL_TEST_CONFIG");
  if (!path) return c;
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  auto j = nlohmann::json::parse(ss.str(), nullptr, false);
  if (!j.is_object()) return c;
  if (j.contains("connect_to")) c.connect_to = j["connect_to"].get<std::vector<std::string>>();
  c.ca_file = j.value("ca_file", "");
  return c;
}

// curl may deliver one transfer in many pieces, so each piece is appended. The return value must
// equal the bytes handed in, since any other count makes curl abort the transfer. The same
// callback gathers bodies and header lines.
size_t collect(char* p, size_t size, size_t n, void* out) {
  static_cast<std::string*>(out)->append(p, size * n);
  return size * n;
}

struct Answer {
  // Stays 0 when the transfer itself fails, which main then reports as "status 0".
  long status = 0;
  std::string headers;
  std::string body;
};

// A null post_json makes this a GET, anything else a JSON POST. The lists and strings handed to
// curl have to stay alive until the transfer ends, so the lists are freed only after the handle.
Answer fetch(const Config& c, const std::string& url, const std::string* post_json) {
  Answer a;
  CURL* h = curl_easy_init();
  curl_slist* to = nullptr;
  for (const auto& e : c.connect_to) to = curl_slist_append(to, e.c_str());
  curl_slist* hdr = nullptr;
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_CONNECT_TO, to);
  if (!c.ca_file.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, c.ca_file.c_str());
  // The redirect must come back as an answer, because main reads its Location header and makes
  // that request itself over a raw socket.
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  // "*" turns proxies off for every host, so proxy variables in the environment cannot divert the
  // requests.
  curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(h, CURLOPT_TIMEOUT, 20L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &a.body);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, collect);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &a.headers);
  if (post_json) {
    hdr = curl_slist_append(hdr, "Content-Type: application/json");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, hdr);
    // curl keeps this pointer without copying the text, so the caller's string must outlive the
    // transfer. Setting it also switches the request to POST.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, post_json->c_str());
  }
  if (curl_easy_perform(h) == CURLE_OK) curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &a.status);
  curl_easy_cleanup(h);
  curl_slist_free_all(to);
  curl_slist_free_all(hdr);
  return a;
}

// Only the key found in the headers is lowered, so name must be given in lower case. The first
// match wins, and an absent header gives an empty string. The status line "HTTP/1.1 302 Found" has
// no colon and is skipped.
std::string header_value(const std::string& headers, const std::string& name) {
  std::istringstream in(headers);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon);
    for (auto& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (key != name) continue;
    std::string v = line.substr(colon + 1);
    while (!v.empty() && v.front() == ' ') v.erase(0, 1);
    return v;
  }
  return {};
}

// A connection to the listener: "localhost" as the resolver gives it, or 127.0.0.1.
int connect_listener(int port, bool ipv4) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  // AF_UNSPEC lets "localhost" yield both ::1 and 127.0.0.1. The loop below tries the addresses in
  // the resolver's order until one connects.
  hints.ai_family = ipv4 ? AF_INET : AF_UNSPEC;
  addrinfo* res = nullptr;
  std::string service = std::to_string(port);
  if (getaddrinfo(ipv4 ? "127.0.0.1" : "localhost", service.c_str(), &hints, &res) != 0) return -1;
  int fd = -1;
  for (addrinfo* a = res; a; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (fd < 0) continue;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) break;
    ::close(fd);
    // Without this reset, a failure on the last address would return a descriptor that is already
    // closed instead of -1.
    fd = -1;
  }
  freeaddrinfo(res);
  return fd;
}

void send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // send may take only part of the bytes, so the loop drops what went out and goes on.
    // MSG_NOSIGNAL turns a write to a closed connection into an error return, where SIGPIPE would
    // end the process.
    ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// Reads until the peer closes or an error occurs, without looking at Content-Length, so it returns
// only once the listener ends the connection.
std::string read_all(int fd) {
  std::string out;
  char buf[4096];
  for (;;) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

// The page's heading: the first text between tags inside the body.
std::string heading(const std::string& response) {
  auto body = response.find("<body");
  if (body == std::string::npos) return {};
  // Looks at the text between each '>' and the next '<', skipping blank stretches. In
  // "<body><h1>Done</h1>" the text after <body> is empty, and the one after <h1> gives "Done".
  for (auto gt = response.find('>', body); gt != std::string::npos; gt = response.find('>', gt + 1)) {
    auto lt = response.find('<', gt + 1);
    if (lt == std::string::npos) break;
    std::string text = response.substr(gt + 1, lt - gt - 1);
    if (text.find_first_not_of(" \t\r\n") != std::string::npos) return text;
  }
  return {};
}

std::string request(const std::string& target, int port) {
  return "GET " + target + " HTTP/1.1\r\nHost: localhost:" + std::to_string(port) +
         "\r\nUser-Agent: fake-browser\r\nAccept: text/html\r\nAccept-Language: en\r\n\r\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: ostrel-fake-browser URL\n";
    return 2;
  }
  curl_global_init(CURL_GLOBAL_DEFAULT);
  Config config = read_config();
  Answer auth = fetch(config, argv[1], nullptr);
  nlohmann::json pages = nlohmann::json::array();
  auto instructions = nlohmann::json::parse(header_value(auth.headers, "x-fake-browser"), nullptr, false);
  // A missing header parses as a discarded value. An empty object takes its place because value()
  // throws on anything else, and each instruction then falls back to its default.
  if (!instructions.is_object()) instructions = nlohmann::json::object();
  std::string location = header_value(auth.headers, "location");

  // http://localhost:PORT/?query
  const std::string prefix = "http://localhost:";
  if (auth.status == 302 && location.rfind(prefix, 0) == 0) {
    std::size_t slash = location.find('/', prefix.size());
    int port = std::stoi(location.substr(prefix.size(), slash - prefix.size()));
    std::string target = slash == std::string::npos ? "/" : location.substr(slash);
    bool ipv4 = instructions.value("ipv4", false);
    std::vector<int> silent;

    // Strays run one after another before the real redirect. Except for "reset" and "silent", each
    // waits for its answer before the next one starts.
    for (const auto& stray : instructions.value("strays", nlohmann::json::array())) {
      std::string what = stray.get<std::string>();
      int fd = connect_listener(port, ipv4);
      if (fd < 0) {
        pages.push_back({{"what", what}, {"title", "no connection"}});
        continue;
      }
      if (what == "reset") {
        // Lingering for zero seconds makes close send a reset instead of an orderly end. No page
        // can come back, so nothing is recorded for it.
        linger l{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        ::close(fd);
        continue;
      }
      if (what == "silent") {
        // Held open without sending a byte until the redirect has been answered, so the listener
        // has to serve the redirect while these connections sit idle.
        silent.push_back(fd);
        continue;
      }
      std::string req;
      if (what == "favicon") req = request("/favicon.ico", port);
      else if (what == "wrong-state") req = request("/?code=stolen-code&state=not-this-one", port);
      else if (what == "wrong-state-error") req = request("/?error=access_denied&state=not-this-one", port);
      else if (what == "no-query") req = request("/", port);
      // Closing only the sending side shows the listener an end of input with no request, while
      // its answer can still be read here.
      if (what == "empty") ::shutdown(fd, SHUT_WR);
      else send_all(fd, req);
      pages.push_back({{"what", what}, {"title", heading(read_all(fd))}});
      ::close(fd);
    }

    int fd = connect_listener(port, ipv4);
    if (fd >= 0) {
      std::string req = request(target, port);
      if (instructions.value("split", false)) {
        // The cut falls after "sta", so the second write starts with "te=". If the request has no
        // "state=", npos + 3 wraps to 2 and the cut falls inside "GET".
        std::size_t cut = req.find("state=") + 3;  // inside the request line
        send_all(fd, std::string_view(req).substr(0, cut));
        // The pause gives the listener time to read the first part alone, before the rest arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        send_all(fd, std::string_view(req).substr(cut));
      } else {
        send_all(fd, req);
      }
      pages.push_back({{"what", "redirect"}, {"title", heading(read_all(fd))}});
      ::close(fd);
    } else {
      pages.push_back({{"what", "redirect"}, {"title", "no connection"}});
    }
    for (int s : silent) ::close(s);
  } else {
    // Reached for any answer but a 302 to the loopback prefix; a 302 to another place is reported
    // as "status 302".
    pages.push_back({{"what", "authorize"}, {"title", "status " + std::to_string(auth.status)}});
  }

  std::string report = nlohmann::json({{"pages", pages}}).dump();
  // The outcome of this POST is ignored, so the exit status is 0 even when the report does not
  // arrive.
  fetch(config, "https://login.microsoftonline.com/fake-browser/report", &report);
  curl_global_cleanup();
  return 0;
}
