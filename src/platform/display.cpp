/*
 * Gathers display facts and graphics adapter names from the running system. The refresh rate comes
 * from a provider file named in the test configuration or, without one, from the X server through
 * libraries opened at run time. Adapter names come from a separate walk over sysfs, which reads
 * its small files with the capped kernel-file reader. Missing sources produce absent values or
 * shorter lists, not errors.
 */
#include "platform/display.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <fmt/format.h>

#include "http/test_config.hpp"
#include "util/json.hpp"
#include "util/text.hpp"

namespace platform {

namespace fs = std::filesystem;

// An unreadable file or malformed JSON leaves both facts absent. Each key is judged by itself, so
// a bad refresh rate does not discard a good adaptive-sync value.
DisplayFacts read_display_facts_file(const fs::path& file) {
  DisplayFacts f;
  auto text = util::read_regular_file(file, 1 << 16);
  if (!text) return f;
  try {
    auto j = util::json::Json::parse(*text);
    if (auto it = j.find("refresh_hz"); it != j.end() && it->is_number_unsigned()) {
      auto hz = it->get<std::uint64_t>();
      // The range is tested in 64 bits before narrowing; otherwise 4294967297 would become 1.
      if (hz >= 2 && hz <= 0xFFFFFFFFull) f.refresh_hz = static_cast<std::uint32_t>(hz);
    }
    if (auto it = j.find("adaptive_sync"); it != j.end() && it->is_boolean()) f.adaptive_sync_on = it->get<bool>();
  } catch (const std::exception&) {
  }
  return f;
}

namespace {

// The refresh rate of the primary output's current mode, through libXrandr loaded at run time
// (the launcher runs without X as well). Nothing without a display or without the library.
std::optional<std::uint32_t> xrandr_refresh_hz() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return std::nullopt;
  void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  // libXrandr is tried only once libX11 has loaded, so a non-null `xrr` implies a non-null `x11`
  // in the code below.
  void* xrr = x11 ? ::dlopen("libXrandr.so.2", RTLD_NOW | RTLD_LOCAL) : nullptr;
  std::optional<std::uint32_t> hz;
  if (xrr) {
    // The few declarations used, in the layout of the X headers.
    using XID = unsigned long;
    // Member order and types must match the X header exactly, since the library returns an array
    // of these and indexing depends on the full size.
    struct Mode {
      XID id;
      unsigned int width, height;
      unsigned long dotClock;
      unsigned int hSyncStart, hSyncEnd, hTotal, hSkew, vSyncStart, vSyncEnd, vTotal;
      char* name;
      unsigned int nameLength;
      unsigned long modeFlags;
    };
    struct Resources {
      unsigned long timestamp, configTimestamp;
      int ncrtc;
      XID* crtcs;
      int noutput;
      XID* outputs;
      int nmode;
      Mode* modes;
    };
    // Only the leading members are declared. That suffices because the library allocates the
    // object and this code reads it through a pointer; it must not be copied or put in an array by
    // this size.
    struct Crtc {
      unsigned long timestamp;
      int x, y;
      unsigned int width, height;
      XID mode;
    };
    struct Output {
      unsigned long timestamp;
      XID crtc;
    };
    auto open = reinterpret_cast<void* (*)(const char*)>(::dlsym(x11, "XOpenDisplay"));
    auto close = reinterpret_cast<int (*)(void*)>(::dlsym(x11, "XCloseDisplay"));
    auto root_of = reinterpret_cast<XID (*)(void*)>(::dlsym(x11, "XDefaultRootWindow"));
    auto resources = reinterpret_cast<Resources* (*)(void*, XID)>(::dlsym(xrr, "XRRGetScreenResourcesCurrent"));
    auto free_res = reinterpret_cast<void (*)(Resources*)>(::dlsym(xrr, "XRRFreeScreenResources"));
    auto primary = reinterpret_cast<XID (*)(void*, XID)>(::dlsym(xrr, "XRRGetOutputPrimary"));
    auto output_info = reinterpret_cast<Output* (*)(void*, Resources*, XID)>(::dlsym(xrr, "XRRGetOutputInfo"));
    auto free_output = reinterpret_cast<void (*)(Output*)>(::dlsym(xrr, "XRRFreeOutputInfo"));
    auto crtc_info = reinterpret_cast<Crtc* (*)(void*, Resources*, XID)>(::dlsym(xrr, "XRRGetCrtcInfo"));
    auto free_crtc = reinterpret_cast<void (*)(Crtc*)>(::dlsym(xrr, "XRRFreeCrtcInfo"));
    // The display is opened only when every symbol was found, so the calls below need no null
    // tests of their own.
    void* dpy = open && close && root_of && resources && free_res && primary && output_info && free_output &&
                        crtc_info && free_crtc
                    ? open(nullptr)
                    : nullptr;
    if (dpy) {
      XID root = root_of(dpy);
      if (Resources* res = resources(dpy, root)) {
        XID out = primary(dpy, root);
        // Without a primary output the first listed one is used, and if that leads to no CRTC, the
        // first CRTC is tried further down.
        if (!out && res->noutput > 0) out = res->outputs[0];
        XID crtc = 0;
        if (Output* o = out ? output_info(dpy, res, out) : nullptr) {
          crtc = o->crtc;
          free_output(o);
        }
        if (!crtc && res->ncrtc > 0) crtc = res->crtcs[0];
        if (Crtc* c = crtc ? crtc_info(dpy, res, crtc) : nullptr) {
          for (int i = 0; i < res->nmode; ++i) {
            const Mode& m = res->modes[i];
            // The CRTC holds only a mode id, so its timings are looked up in the resource list.
            // Zero totals are skipped because they would divide by zero.
            if (m.id != c->mode || m.hTotal == 0 || m.vTotal == 0) continue;
            // Pixels per second over pixels per frame, blanking included: 148500000 / (2200 *
            // 1125) is 60. Adding 0.5 before the cast rounds to nearest, so 59.94 also gives 60.
            double rate = static_cast<double>(m.dotClock) / (static_cast<double>(m.hTotal) * m.vTotal);
            auto whole = static_cast<std::uint32_t>(rate + 0.5);
            if (whole >= 2) hz = whole;
          }
          free_crtc(c);
        }
        free_res(res);
      }
      close(dpy);
    }
  }
  if (xrr) ::dlclose(xrr);
  if (x11) ::dlclose(x11);
  return hz;
}

std::string vendor_name(std::string_view id) {
  if (id == "0x10de") return "NVIDIA";
  if (id == "0x1002" || id == "0x1022") return "AMD";
  if (id == "0x8086") return "Intel";
  return "Graphics adapter";
}

}  // namespace

std::optional<std::string> read_kernel_file(const fs::path& path, std::size_t cap) {
  // O_NONBLOCK keeps the open from waiting, as it would on a FIFO with no writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::string out;
  char buf[4096];
  bool ok = true;
  // Reaching the cap is not a failure: the text is returned cut off at that length.
  while (out.size() < cap) {
    ssize_t n = ::read(fd, buf, std::min(sizeof buf, cap - out.size()));
    if (n < 0 && errno == EINTR) continue;
    // A read error discards what was already gathered, so a caller never takes a partial read for
    // the content.
    if (n < 0) ok = false;
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return out;
}

DisplayFacts display_facts() {
  const auto& raw = http::test_config().raw;
  // When a provider file is named, its answer is final: facts it lacks stay absent and the X
  // server is not asked.
  if (auto it = raw.find("display_facts"); it != raw.end() && it->is_string())
    return read_display_facts_file(it->get<std::string>());
  // No adaptive-sync query exists here: the driver does not answer.
  return DisplayFacts{xrandr_refresh_hz(), std::nullopt};
}

std::vector<std::string> display_adapters(const fs::path& sysfs) {
  std::vector<std::pair<unsigned, fs::path>> cards;
  std::error_code ec;
  // The error-code forms keep a missing folder from throwing; the list is then empty.
  for (fs::directory_iterator it(sysfs / "class" / "drm", ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // cardN only: the cardN-CONNECTOR entries are the outputs of the same card.
    if (name.size() < 5 || name.rfind("card", 0) != 0) continue;
    unsigned n = 0;
    bool digits = true;
    for (std::size_t i = 4; i < name.size(); ++i) {
      if (name[i] < '0' || name[i] > '9') digits = false;
      else n = n * 10 + static_cast<unsigned>(name[i] - '0');
    }
    if (digits) cards.emplace_back(n, it->path());
  }
  // Sorting on the parsed number puts card2 before card10, which sorting by name would not.
  std::sort(cards.begin(), cards.end());
  std::vector<std::string> names;
  for (const auto& [n, path] : cards) {
    auto vendor = read_kernel_file(path / "device" / "vendor", 64);
    auto device = read_kernel_file(path / "device" / "device", 64);
    // A card without a readable vendor is left out, while a missing device id only shows as "?".
    if (!vendor) continue;
    std::string v(util::trim_unicode_space(*vendor));
    std::string d = device ? std::string(util::trim_unicode_space(*device)) : std::string("?");
    auto hex4 = [](std::string s) { return s.rfind("0x", 0) == 0 ? s.substr(2) : s; };
    // "0x10de" with device "0x2684" becomes "NVIDIA [10de:2684]". Two identical cards give the
    // same label, which is kept once.
    std::string label = fmt::format("{} [{}:{}]", vendor_name(v), hex4(v), hex4(d));
    if (std::find(names.begin(), names.end(), label) == names.end()) names.push_back(label);
  }
  return names;
}

}  // namespace platform
