// What the A/B end-to-end programs share: the program's one fake server, its config naming a
// processor layout of two cores without SMT and no GPU tool, and the test drop installed as Play
// installs it with one signed-in account (the benchmark only runs drops that are).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>

#include "drop_ids.hpp"
#include "auth/store.hpp"
#include "commands/app_state.hpp"
#include "drop_fixture.hpp"
#include "fakes.hpp"
#include "launch/play.hpp"
#include "paths/paths.hpp"
#include "prepare/prepare.hpp"
#include "prepare/sink.hpp"
#include "settings/file.hpp"
#include "versions/fake_versions.hpp"

namespace ab_fixture {

inline constexpr const char* kAccountId = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

inline std::string bytes_of(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void put(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// The server, its processor layout written under `scratch` (read once per process, so every test
// of a program asks for it the same way first).
inline fakes::Server& server(const std::filesystem::path& scratch) {
  static fakes::Server* s = [&] {
    fakes::versions::isolate_data_folder();
    const std::filesystem::path sys = scratch / "sys" / "devices/system/cpu";
    put(sys / "online", "0-1\n");
    put(sys / "cpu0/topology/thread_siblings_list", "0\n");
    put(sys / "cpu1/topology/thread_siblings_list", "1\n");
    return &fakes::shared({{"sysfs_root", (scratch / "sys").string()}, {"nvidia_smi_locations", nlohmann::json::array()}});
  }();
  return *s;
}

// Serves the drop with `options`, installs it and returns the account's game folder. The state
// is asked for once the server is up: its client reads the server's config when it is made.
inline std::filesystem::path install(lib::AppState& (*program_state)(), const std::filesystem::path& scratch,
                                     const drop_fixture::Options& options) {
  auto& fake = server(scratch);
  fake.reset();
  lib::AppState& state = program_state();
  static drop_fixture::ServedDrop served;
  served = drop_fixture::serve_drop(fake, options);
  state.subsystem<launch::PlayCatalogue>().catalogue = &served.catalogue;
  auth::store::OnDisk store;
  store.accounts.push_back(auth::Account{"refresh-secret-0123456789", "seeded-access-token-0123456789abcdef",
                                         4'000'000'000, {kAccountId, "Alex"}});
  store.active = kAccountId;
  EXPECT_TRUE(auth::store::save(store).ok());
  auto done = std::make_shared<std::promise<bool>>();
  auto installed = done->get_future();
  state.runtime().spawn(
      [](lib::AppState& st, std::shared_ptr<std::promise<bool>> p) -> lib::Task<void> {
        auto sink = std::make_shared<instance::AppSink>(st.events);
        auto meta = co_await instance::ensure_instance_ready(st, sink, st.http_client, fakes::drop(drop_fixture::kDrop),
                                                             settings::load(), launch::play_catalogue(st));
        if (!meta.ok()) ADD_FAILURE() << meta.error().message;
        p->set_value(meta.ok());
      }(state, done),
      "install");
  EXPECT_TRUE(installed.get());
  return paths::instances_dir() / drop_fixture::kDrop / "accounts" / kAccountId;
}

}  // namespace ab_fixture
