// A small native stand-in for `java` for the byte-level cases the Java fake game cannot make
// exactly: raw bytes written in one write, exact gaps, a crash by SIGSEGV. It records how it was
// started in fake-launch.json (argv with argument files expanded and the access token hashed, the
// JAVA_* and JDK_* variables it saw, the working folder) and runs the scenario named by
// OSTREL_FAKE_GAME_SCENARIO with the same commands as the Java fake game where they make sense
// here, plus "segv".
#include <openssl/sha.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::string unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    char next = text[++i];
    if (next == 'n') out += '\n';
    else if (next == 'r') out += '\r';
    else if (next == 't') out += '\t';
    else if (next == '\\') out += '\\';
    else if (next == 'x' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += '\\';
      out += next;
    }
  }
  return out;
}

void write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::string quote(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') out += '\\', out += static_cast<char>(c);
    else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else out += static_cast<char>(c);
  }
  return out + "\"";
}

std::string sha256_hex(const std::string& s) {
  unsigned char d[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(s.data()), s.size(), d);
  std::string hex;
  char buf[3];
  for (unsigned char b : d) std::snprintf(buf, sizeof buf, "%02x", b), hex += buf;
  return hex;
}

// The arguments of a Java argument file as the java launcher reads them: separated by white
// space, quoted with ' or " (inside quotes a backslash escapes, \n \r \t \f included), # to the
// line's end a comment outside quotes.
std::vector<std::string> read_argument_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::string> out;
  std::string token;
  bool in_token = false;
  char quote_char = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quote_char) {
      if (c == quote_char) quote_char = 0;
      else if (c == '\\' && i + 1 < text.size()) {
        char e = text[++i];
        token += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e == 'f' ? '\f' : e;
      } else if (c == '\n' || c == '\r') {
        out.push_back(token), token.clear(), in_token = false, quote_char = 0;
      } else token += c;
    } else if (c == ' ' || c == '\t' || c == '\f' || c == '\n' || c == '\r') {
      if (in_token) out.push_back(token), token.clear(), in_token = false;
    } else if (c == '#') {
      if (in_token) out.push_back(token), token.clear(), in_token = false;
      while (i + 1 < text.size() && text[i + 1] != '\n' && text[i + 1] != '\r') ++i;
    } else if (c == '"' || c == '\'') {
      quote_char = c, in_token = true;
    } else token += c, in_token = true;
  }
  if (in_token) out.push_back(token);
  return out;
}

void write_launch_record(const std::vector<std::string>& args) {
  std::string json = "{\n  \"argv\": [";
  for (std::size_t i = 0; i < args.size(); ++i) {
    bool token = i > 0 && args[i - 1] == "--accessToken";
    json += (i > 0 ? ", " : "") + quote(token ? "sha256:" + sha256_hex(args[i]) : args[i]);
  }
  json += "],\n  \"java_variables\": [";
  bool first = true;
  for (char** e = environ; *e; ++e) {
    std::string name(*e, std::strcspn(*e, "="));
    if (name.rfind("JAVA_", 0) == 0 || name.rfind("_JAVA_", 0) == 0 || name.rfind("JDK_", 0) == 0 ||
        name == "CLASSPATH") {
      json += (first ? "" : ", ") + quote(name);
      first = false;
    }
  }
  std::error_code ec;
  json += "],\n  \"cwd\": " + quote(std::filesystem::current_path(ec).string());
  json += ",\n  \"pid\": " + std::to_string(::getpid()) + "\n}\n";
  const char* out = std::getenv("OSTREL_FAKE_GAME_OUT");
  std::filesystem::path dir = out && *out ? out : ".";
  {
    std::ofstream f(dir / "fake-launch.json.tmp", std::ios::binary);
    f << json;
  }
  std::filesystem::rename(dir / "fake-launch.json.tmp", dir / "fake-launch.json", ec);
}

[[noreturn]] void hang() {
  for (;;) ::pause();
}

}  // namespace

int main(int argc, char** argv) {
  // Like the java launcher, an argument "@FILE" stands for the arguments in FILE.
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '@') {
      args.push_back(argv[i]);
      continue;
    }
    auto more = read_argument_file(argv[i] + 1);
    args.insert(args.end(), more.begin(), more.end());
  }
  write_launch_record(args);
  const char* scenario = std::getenv("OSTREL_FAKE_GAME_SCENARIO");
  if (!scenario || !*scenario) hang();
  std::ifstream in(scenario, std::ios::binary);
  std::string command;
  while (std::getline(in, command)) {
    if (command.empty() || command[0] == '#') continue;
    auto space = command.find(' ');
    std::string verb = command.substr(0, space);
    std::string rest = space == std::string::npos ? "" : command.substr(space + 1);
    if (verb == "out") write_all(1, unescape(rest) + "\n");
    else if (verb == "err") write_all(2, unescape(rest) + "\n");
    else if (verb == "raw-out") write_all(1, unescape(rest));
    else if (verb == "raw-err") write_all(2, unescape(rest));
    else if (verb == "lines") {
      std::istringstream words(rest);
      long n = 0;
      std::string stream, prefix;
      words >> n >> stream;
      std::getline(words >> std::ws, prefix);
      if (prefix.empty()) prefix = "line";
      std::string block;
      for (long i = 1; i <= n; ++i) block += prefix + " " + std::to_string(i) + "\n";
      write_all(stream == "err" ? 2 : 1, block);
    } else if (verb == "crash") write_all(1, "#@!@# Game crashed! Crash report saved to: #@!@# crash-reports/crash-fake.txt\n");
    else if (verb == "startup") write_all(1, "[00:00:01] [Render thread/INFO]: (ostrel) startup: click-to-title " + rest + "s\n");
    else if (verb == "write") {
      auto gap = rest.find(' ');
      std::filesystem::path target = rest.substr(0, gap);
      std::error_code ec;
      if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
      std::ofstream(target, std::ios::binary) << (gap == std::string::npos ? "" : unescape(rest.substr(gap + 1)));
    } else if (verb == "child") {
      // A child that keeps our stdout and stderr open for that many milliseconds.
      pid_t child = ::fork();
      if (child == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stol(rest)));
        std::_Exit(0);
      }
    } else if (verb == "sleep") std::this_thread::sleep_for(std::chrono::milliseconds(std::stol(rest)));
    else if (verb == "wait-file") {
      // The tests' event ceiling (tests/support/wait.hpp): a go signal that never comes ends
      // the game, saying so, instead of leaving it waiting.
      auto end = std::chrono::steady_clock::now() + std::chrono::seconds(300);
      while (!std::filesystem::exists(rest)) {
        if (std::chrono::steady_clock::now() >= end) {
          std::fprintf(stderr, "wait-file: %s never appeared\n", rest.c_str());
          std::_Exit(3);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    } else if (verb == "close-stdout") ::close(1);
    else if (verb == "segv") {
      ::signal(SIGSEGV, SIG_DFL);
      ::raise(SIGSEGV);
    } else if (verb == "exit" || verb == "halt") std::_Exit(std::stoi(rest));
    else if (verb == "hang") hang();
    else {
      write_all(2, "fake java: unknown scenario command: " + command + "\n");
      return 70;
    }
  }
  return 0;
}
