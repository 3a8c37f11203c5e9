// Background "settle": prepares the last-played drop and warms the file cache. Only the entry
// points that the application core calls are declared here until the instances subsystem lands.
#pragma once
#include <chrono>
#include <string>

namespace settle {

// Schedules one settle run after `delay` with the given reason ("boot", "mod toggle",
// "periodic refresh"); of runs scheduled close together only the last goes ahead. Returns at
// once, never fails.
void schedule_settle(std::string reason, std::chrono::nanoseconds delay);

// Reads through what the next start of the last-played drop opens so the file cache holds it.
// Blocking: run it on the blocking pool.
void preread_files();

}  // namespace settle
