// ostrel-prepare DROP [RUNS]  makes a drop ready to play the way Play does (the real runtime,
// client and data folder), without the UI: prints every phase as it starts and, per run, the
// path taken and the elapsed time. For tests and benchmarks; exit 0 when every run succeeded.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

#include "http/client.hpp"
#include "paths/drop_id.hpp"
#include "prepare/prepare.hpp"
#include "commands/app_state.hpp"
#include "settings/file.hpp"

namespace {

class PrintingSink final : public instance::SetupSink {
 public:
  void progress(instance::SetupProgress) override {}
  void phase(std::string_view name) override {
    std::printf("phase %.*s\n", static_cast<int>(name.size()), name.data());
    std::fflush(stdout);
  }
};

lib::Task<void> prepare(lib::AppState& state, paths::DropId drop, std::promise<lib::Result<instance::InstanceMeta>>* out) {
  auto result = co_await instance::ensure_instance_ready(state, std::make_shared<PrintingSink>(), state.http_client,
                                                         std::move(drop), settings::load());
  out->set_value(std::move(result));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: ostrel-prepare DROP [RUNS]\n");
    return 2;
  }
  const int runs = argc == 3 ? std::atoi(argv[2]) : 1;
  const std::optional<paths::DropId> drop = paths::DropId::check(argv[1]);
  if (!drop) {
    std::fprintf(stderr, "ostrel-prepare: %s is not a drop id\n", argv[1]);
    return 2;
  }
  bool ok = true;
  lib::AppState state(std::make_shared<lib::PresenceChannel>(), http::build_client());
  for (int i = 0; i < runs; ++i) {
    std::promise<lib::Result<instance::InstanceMeta>> done;
    auto result = done.get_future();
    const auto started = std::chrono::steady_clock::now();
    state.runtime().spawn(prepare(state, *drop, &done), "prepare");
    auto r = result.get();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (r.ok()) {
      std::printf("run %d: ready in %.1f ms (%zu class path entries)\n", i + 1, ms, r->classpath.size());
    } else {
      std::printf("run %d: failed after %.1f ms: %s\n", i + 1, ms, lib::fmt_command_error(r.error()).c_str());
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
