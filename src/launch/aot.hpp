// The Java runtime's ahead-of-time cache per drop: a start either uses a cache trained for the
// same runtime, class path and options, records a training run, or does neither; after a game
// ends, a recorded run is assembled into the cache, or the files are cleared after a crash.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "instance/meta.hpp"

namespace lib {
struct AppState;
}

namespace launch {

inline constexpr const char* kAotCache = "ostrel-aot.aot";
// The one recording file an earlier version shared between every training run of a drop; each
// run now records to a file of its own fingerprint (aot_configuration_name). Nothing reads this
// one any more: a crash and the next training start remove it.
inline constexpr const char* kAotConf = "ostrel-aot.aotconf";
inline constexpr const char* kAotFingerprint = "ostrel-aot.fingerprint";
// The training record (its fingerprint, javaw and the assembly's arguments) of the drop's latest
// training start; an assembly uses it only when it names that run's own fingerprint.
inline constexpr const char* kAotPending = "ostrel-aot.pending.json";
// The training runs made per fingerprint since its last cache: a line "{fingerprint} {count}"
// for each (an earlier version wrote one such line alone).
inline constexpr const char* kAotTries = "ostrel-aot.tries";

// The recording file of a training run with this fingerprint: "ostrel-aot-{fingerprint}.aotconf".
std::string aot_configuration_name(const std::string& fingerprint);
// The training runs counted for this fingerprint in the drop folder's tries file (0 for none).
int aot_training_tries(const std::filesystem::path& drop_dir, const std::string& fingerprint);
// After this many training runs without a cache, starts with that fingerprint no longer train.
inline constexpr int kAotTrainingTries = 3;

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

// True for the options of a start that records a training run.
bool training_start(const std::vector<std::string>& jvm_args);

// The first release whose runtime ends a recording on request. The in-game mod asks it from
// inside the runtime at the first title screen, holding an exit that begins meanwhile until the
// configuration is written; the launcher never attaches to the game's runtime (a runtime that
// writes the configuration twice at once, for a request and for its exit, crashes).
inline constexpr int kAotEndRecordingFeature = 25;

// The configuration file of a training start's options; empty for another start.
std::string training_configuration(const std::vector<std::string>& jvm_args);
// True for the runtime's line that it wrote the training configuration `configuration`.
bool reports_recorded(std::string_view line, std::string_view configuration);

// After a game of the drop ended: assemble (clean end, or a stop after its runtime reported the
// configuration written, `recorded`), clear the cache (crash), or drop the training files
// (stopped before that). `training` is the fingerprint of the game's training run, empty for a
// game that did not train: only that run's record, recording and count are touched, never those
// of another run. Blocking; the program is the drop's runtime from its record.
void aot_assemble(const std::string& drop_id, const std::string& training, bool clean, bool crashed,
                  bool recorded = false);

// Training is claimed for a drop by the start that trains, from before its cache job until its
// run is assembled: two starts never both train, and no start trains while an assembly runs.
bool claim_training(lib::AppState& state, const std::string& drop_id);
void release_training(lib::AppState& state, const std::string& drop_id);
// Whether a start of the drop holds its training claim now (for tests and diagnostics).
bool training_claimed(lib::AppState& state, const std::string& drop_id);

// Runs aot_assemble on the blocking pool, not waited for; after a training run (`training` set)
// the drop's training claim is released once the assembly is done.
void spawn_aot_assemble(lib::AppState& state, const std::string& drop_id, const std::string& training, bool clean,
                        bool crashed, bool recorded = false);

}  // namespace launch
