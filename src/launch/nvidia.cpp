/*
 * Prepares the graphics driver for a game start and remembers the outcome in a small JSON marker.
 * driver_profile_before_start reads the marker, then posts apply_nvidia_profile to the blocking
 * pool and waits for it only when the marker does not match. That job registers the GPU
 * preference, has apply_driver_profile look up the driver's entry points and run session_steps
 * inside one session, and writes the marker last. The marker written by one start therefore
 * decides whether the next one waits.
 */
#include "launch/nvidia.hpp"

#include <asio/post.hpp>
#include <atomic>
#include <fmt/format.h>
#include <memory>
#include <nlohmann/json.hpp>

#include "commands/app_state.hpp"
#include "core/user_error.hpp"
#include "launch/command_line.hpp"
#include "paths/data_folders.hpp"
#include "util/fs.hpp"
#include "util/json.hpp"
#include "util/text.hpp"

namespace launch {

namespace fs = std::filesystem;

DriverChoices driver_choices(const settings::Settings& s) {
  return {s.nv_threaded_opt_off, s.nv_prefer_max_pstate, s.nv_vsync_force_off};
}

fs::path drs_marker_path() { return paths::cache_dir() / "nvapi-drs-marker.json"; }

// An unreadable file, text that is not JSON or JSON that is not an object counts as not current.
// The parse is told not to throw, so broken text yields a value that fails the object check.
bool marker_current(const fs::path& javaw, const DriverChoices& c) {
  auto text = util::read_file(drs_marker_path());
  if (!text.ok()) return false;
  auto v = nlohmann::json::parse(*text, nullptr, false);
  if (!v.is_object()) return false;
  // A missing key or a value of another type gives nullopt, which equals neither true nor false. A
  // marker lacking one of the choices is therefore stale even when that choice is off.
  auto boolean = [&](const char* k) -> std::optional<bool> {
    auto it = v.find(k);
    if (it == v.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
  };
  auto it = v.find("javaw");
  if (it == v.end() || !it->is_string() || it->get<std::string>() != display_text(javaw)) return false;
  return boolean("threaded_opt_off") == c.threaded_opt_off && boolean("prefer_max_pstate") == c.prefer_max_pstate &&
         boolean("vsync_force_off") == c.vsync_force_off && boolean("applied") == true;
}

namespace {

using Session = void*;
using Profile = void*;
using CreateSession = int (*)(Session*);
using DestroySession = int (*)(Session);
using LoadSettings = int (*)(Session);
using SaveSettings = int (*)(Session);
using FindApplicationByName = int (*)(Session, const char16_t*, Profile*, DrsApplication*);
using FindProfileByName = int (*)(Session, const char16_t*, Profile*);
using CreateProfile = int (*)(Session, DrsProfile*, Profile*);
using CreateApplication = int (*)(Session, Profile, DrsApplication*);
using SetSetting = int (*)(Session, Profile, DrsSetting*);
using GetSetting = int (*)(Session, Profile, std::uint32_t, DrsSetting*);
using DeleteProfileSetting = int (*)(Session, Profile, std::uint32_t);

// The driver's entry points, looked up by number in apply_driver_profile. session_steps and
// apply_setting call them unchecked, so the table must be filled completely before a session is
// opened.
struct Drs {
  CreateSession create_session;
  DestroySession destroy_session;
  LoadSettings load;
  SaveSettings save;
  FindApplicationByName find_app;
  FindProfileByName find_profile;
  CreateProfile create_profile;
  CreateApplication create_app;
  SetSetting set;
  GetSetting get;
  DeleteProfileSetting del;
};

// Copies at most 2047 units and writes no terminator: the last unit stays zero only because
// callers pass a zeroed array.
void copy_utf16(char16_t (&out)[2048], const std::u16string& s) {
  std::size_t n = std::min<std::size_t>(s.size(), 2047);
  for (std::size_t i = 0; i < n; ++i) out[i] = s[i];
}

std::u16string to_utf16(const std::string& s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = util::next_code_point(s, i);
    // Code points past the 16-bit range become a surrogate pair. U+1F600 less 0x10000 is 0xF600;
    // its upper bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string hex_id(std::uint32_t id) { return fmt::format("0x{:x}", id); }

// One managed setting; whether it changed the profile, or an error text.
lib::Result<bool> apply_setting(const Drs& d, Session s, Profile p, std::uint32_t id, std::uint32_t value, bool wanted) {
  DrsSetting cur{};
  int st = d.get(s, p, id, &cur);
  // A value counts as the profile's own only when the read succeeded, it is not predefined and its
  // location is 0. After a failed read the other two fields are not looked at.
  bool own = st == 0 && cur.is_current_predefined == 0 && cur.setting_location == 0;
  if (wanted) {
    // Reporting no change here lets session_steps skip the save when the profile is already as
    // wanted.
    if (own && cur.current_value == value) return false;
    DrsSetting w{};
    w.setting_id = id;
    w.current_value = value;
    if (d.set(s, p, &w) != 0) return lib::fail(lib::CommandError::state(fmt::format("SetSetting {} failed", hex_id(id))));
    return true;
  }
  // A choice that is off removes only the value this code would have written. If the managed value
  // is 2 and the profile holds 1, that 1 came from elsewhere and stays.
  if (own && cur.current_value == value) {
    if (d.del(s, p, id) != 0)
      return lib::fail(lib::CommandError::state(fmt::format("DeleteProfileSetting {} failed", hex_id(id))));
    return true;
  }
  return false;
}

// Loads the settings, finds or creates the profile, edits it and saves last. An error on the way
// returns before the save, so edits made in the session up to then are not saved.
std::optional<std::string> session_steps(const Drs& d, Session s, const fs::path& javaw, const DriverChoices& c) {
  if (d.load(s) != 0) return "LoadSettings failed";
  // The application is the full path of the game's program: a bare file name would take in
  // every Java program on the machine.
  std::string name = display_text(javaw);
  char16_t app_name[2048] = {};
  copy_utf16(app_name, to_utf16(name));
  Profile profile = nullptr;
  DrsApplication found{};
  // A program already listed keeps the profile it is in, whatever its name, and the settings below
  // go there. A predefined profile is refused rather than edited.
  if (d.find_app(s, app_name, &profile, &found) == 0) {
    if (found.is_predefined != 0) return "the program is in a predefined profile";
  } else {
    char16_t profile_name[2048] = {};
    copy_utf16(profile_name, u"Ostrel");
    // The profile is looked up by name before it is created, so a second Java path joins the
    // existing one as another application.
    if (d.find_profile(s, profile_name, &profile) != 0) {
      DrsProfile rec{};
      copy_utf16(rec.profile_name, u"Ostrel");
      rec.gpu_support = 1;
      if (d.create_profile(s, &rec, &profile) != 0) return "CreateProfile failed";
    }
    DrsApplication app{};
    copy_utf16(app.app_name, to_utf16(name));
    copy_utf16(app.friendly_name, u"Ostrel (Minecraft)");
    if (d.create_app(s, profile, &app) != 0) return "CreateApplication failed";
  }
  bool changed = false;
  DrsSetting first{};
  int st = d.get(s, profile, 0x00AC8497, &first);
  // Written only where the setting is absent or still predefined, so a value set by the user
  // survives. Other read errors leave it alone and do not end the job.
  if (st == kSettingNotFound || (st == 0 && first.is_current_predefined != 0)) {
    DrsSetting w{};
    w.setting_id = 0x00AC8497;
    w.current_value = 0x00400000;
    if (d.set(s, profile, &w) != 0) return "SetSetting 0xac8497 failed";
    changed = true;
  }
  const struct {
    std::uint32_t id, value;
    bool wanted;
  } managed[] = {{0x20C1221E, 2, c.threaded_opt_off}, {0x1057EB71, 1, c.prefer_max_pstate},
                 {0x00A879CF, 0x08416747, c.vsync_force_off}};
  for (const auto& m : managed) {
    auto r = apply_setting(d, s, profile, m.id, m.value, m.wanted);
    if (!r.ok()) return r.error().message;
    // The setting has already been applied by the time this runs, so the short circuit skips no
    // work; one change among the three is enough to require the save.
    changed = changed || *r;
  }
  if (changed && d.save(s) != 0) return "SaveSettings failed";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> apply_driver_profile(const gpu_pref::NvapiQuery& query, const fs::path& javaw,
                                                const DriverChoices& c) {
  Drs d{};
  const struct {
    std::uint32_t id;
    const char* name;
    void** slot;
  } table[] = {
      {0x0694D52E, "CreateSession", reinterpret_cast<void**>(&d.create_session)},
      {0xDAD9CFF8, "DestroySession", reinterpret_cast<void**>(&d.destroy_session)},
      {0x375DBD6B, "LoadSettings", reinterpret_cast<void**>(&d.load)},
      {0xFCBC7E14, "SaveSettings", reinterpret_cast<void**>(&d.save)},
      {0xEEE566B2, "FindApplicationByName", reinterpret_cast<void**>(&d.find_app)},
      {0x7E4A9A0B, "FindProfileByName", reinterpret_cast<void**>(&d.find_profile)},
      {0xCC176068, "CreateProfile", reinterpret_cast<void**>(&d.create_profile)},
      {0x4347A9DE, "CreateApplication", reinterpret_cast<void**>(&d.create_app)},
      {0x577DD202, "SetSetting", reinterpret_cast<void**>(&d.set)},
      {0x73BF8338, "GetSetting", reinterpret_cast<void**>(&d.get)},
      {0xE4A26362, "DeleteProfileSetting", reinterpret_cast<void**>(&d.del)},
  };
  // Lookup stops at the first missing entry, before a session exists, so there is nothing to
  // destroy on that path.
  for (const auto& t : table) {
    *t.slot = query(t.id);
    if (!*t.slot) return fmt::format("{} missing", t.name);
  }
  Session s = nullptr;
  if (d.create_session(&s) != 0) return "CreateSession failed";
  // The error is held until the session is destroyed, so failed steps close it too.
  auto err = session_steps(d, s, javaw, c);
  d.destroy_session(s);
  return err;
}

void apply_nvidia_profile(const fs::path& javaw, const DriverChoices& c,
                          const std::function<std::optional<gpu_pref::NvapiQuery>()>& loader) {
  // An existing preference is left as it is, and failing to write one is only logged: it does not
  // affect the marker's "applied".
  if (!gpu_pref::read_gpu_preference(javaw)) {
    auto w = gpu_pref::write_gpu_preference(javaw, std::string(gpu_pref::kHighPerformance));
    if (!w.ok()) util::log_line(fmt::format("ostrel: could not register GPU preference ({})", w.error().message));
  }
  // Stays true when the loader finds no NVAPI, so a machine without it gets a current marker and
  // later starts do not wait.
  bool applied = true;
  if (auto query = loader()) {
    if (auto err = apply_driver_profile(*query, javaw, c)) {
      util::log_line(fmt::format("ostrel: NVAPI profile not applied ({})", *err));
      applied = false;
    }
    // Unloading comes after the session is closed, since the entry points belong to the loaded
    // library.
    if (auto unload = reinterpret_cast<int (*)()>((*query)(gpu_pref::kNvapiUnload))) unload();
  }
  util::json::Json marker;
  marker["javaw"] = display_text(javaw);
  marker["threaded_opt_off"] = c.threaded_opt_off;
  marker["prefer_max_pstate"] = c.prefer_max_pstate;
  marker["vsync_force_off"] = c.vsync_force_off;
  marker["applied"] = applied;
  (void)util::write_file_atomic(drs_marker_path(), marker.dump(2));
}

lib::Task<void> driver_profile_before_start(lib::AppState& state, fs::path javaw, const settings::Settings& settings) {
  const DriverChoices c = driver_choices(settings);
  // Read before the job is posted, because the job rewrites this marker.
  const bool current = marker_current(javaw, c);
  // Shared with the job, which may outlive this coroutine when the wait runs out; the path and
  // choices are copied into it for the same reason.
  auto done = std::make_shared<std::atomic<bool>>(false);
  asio::post(state.runtime().blocking_pool(), [javaw, c, done] {
    apply_nvidia_profile(javaw, c);
    done->store(true);
  });
  // The job has been posted even so: a current marker spares the start the wait, not the work.
  if (current) co_return;
  const auto until = std::chrono::steady_clock::now() + kDriverJobWait;
  while (!done->load() && std::chrono::steady_clock::now() < until) co_await lib::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace launch
