// The Java runtime's ahead-of-time cache per drop: a start either uses a cache trained for the
// same runtime, class path and options, records a training run, or does neither; after a game
// ends, a recorded run is assembled into the cache, or the files are cleared after a crash.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "instance/meta.hpp"

namespace lib {
struct AppState;
}

namespace launch {

inline constexpr const char* kAotCache = "ostrel-aot.aot";
inline constexpr const char* kAotConf = "ostrel-aot.aotconf";
inline constexpr const char* kAotFingerprint = "ostrel-aot.fingerprint";
inline constexpr const char* kAotPending = "ostrel-aot.pending.json";

// The feature release of a runtime from its release file (JAVA_VERSION="25.0.3" gives 25); 0
// when it cannot be read.
int runtime_feature(const std::filesystem::path& runtime_dir);
// The first release whose runtime takes the cache options.
inline constexpr int kAotFeature = 24;

// SHA-1 over the component, the class path and the options that are not system properties.
std::string aot_fingerprint(const instance::InstanceMeta& meta, const std::vector<std::string>& jvm_args);

// The options to add to this start (none, the cache, or the two of a training run). Blocking.
// Nothing for a runtime that does not take them.
std::vector<std::string> aot_cache_job(const instance::InstanceMeta& meta, const std::vector<std::string>& jvm_args,
                                       const std::filesystem::path& java, bool training);

// After a game of the drop ended: assemble (clean end), clear all (crash), or drop the training
// files (stopped). Blocking; the program is the drop's runtime from its record.
void aot_assemble(const std::string& drop_id, bool clean, bool crashed);

// Training is claimed for a drop while one of its games could still be the training run: two
// starts never both train.
bool claim_training(lib::AppState& state, const std::string& drop_id);
void release_training(lib::AppState& state, const std::string& drop_id);

// Releases the drop's claim and runs aot_assemble on the blocking pool, not waited for.
void spawn_aot_assemble(lib::AppState& state, const std::string& drop_id, bool clean, bool crashed);

}  // namespace launch
