// ostrel-pin-catalogue [catalogue.json]: fills the built-in catalogue's "not pinned yet" fields
// from the Modrinth API through the launcher's own Modrinth client, writes the file back and
// lists what it filled and what it could not. Needs network; exit status 1 while anything is
// left unfilled.
#include <algorithm>
#include <future>
#include <iostream>

#include "http/client.hpp"
#include "core/runtime.hpp"
#include "modrinth/api.hpp"
#include "paths/drop_id.hpp"
#include "pin_catalogue/pin_catalogue.hpp"
#include "util/fs.hpp"

namespace {

template <typename T>
lib::Task<void> deliver(lib::Task<T> task, std::shared_ptr<std::promise<T>> answer) {
  answer->set_value(co_await std::move(task));
}

// Runs one request on the launcher's runtime and waits for its answer (this program's main
// thread is no runtime thread, so it may block).
template <typename T>
T wait(lib::Runtime& runtime, lib::Task<T> task) {
  auto answer = std::make_shared<std::promise<T>>();
  auto future = answer->get_future();
  runtime.spawn(deliver(std::move(task), answer), "pin catalogue");
  return future.get();
}

// The catalogue's drop ids go into the service's addresses.
lib::Result<paths::DropId> checked(const std::string& game_version) {
  auto id = paths::DropId::check(game_version);
  if (!id) return lib::fail(lib::CommandError::state(game_version + " is not a game version"));
  return std::move(*id);
}

class ModrinthSource : public pin_catalogue::PinSource {
 public:
  ModrinthSource(lib::Runtime& runtime, std::shared_ptr<http::Client> client)
      : runtime_(runtime), client_(std::move(client)) {}

  lib::Result<std::vector<pin_catalogue::RemoteVersion>> versions(const std::string& slug,
                                                                  const std::string& game_version) override {
    OSTREL_TRY(paths::DropId drop, checked(game_version));
    auto answer = wait(runtime_, modrinth::get_project_versions(client_, slug, drop));
    if (!answer.ok()) return lib::fail(std::move(answer).error());
    std::vector<pin_catalogue::RemoteVersion> out;
    for (const auto& v : *answer) {
      pin_catalogue::RemoteVersion r{v.version_number, v.version_type, {}};
      for (const auto& f : v.files) r.files.push_back({f.url, f.filename, f.hashes.sha512, f.size, f.primary});
      out.push_back(std::move(r));
    }
    return out;
  }

  lib::Result<std::optional<std::string>> icon(const std::string& slug, const std::string& game_version) override {
    // The search hit of the project carries its icon address.
    OSTREL_TRY(paths::DropId drop, checked(game_version));
    auto page = wait(runtime_, modrinth::search(client_, cache_, drop, slug, "relevance", std::nullopt, 0));
    if (!page.ok()) return lib::fail(std::move(page).error());
    for (const auto& hit : page->hits)
      if (hit.slug == slug) return hit.icon_url;
    return lib::fail(lib::CommandError::state("the project is not among the search results"));
  }

 private:
  lib::Runtime& runtime_;
  std::shared_ptr<http::Client> client_;
  modrinth::SearchCache cache_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string path = argc > 1 ? argv[1] : "src/drops/drops-default.json";
  auto text = util::read_file(path);
  if (!text.ok()) {
    std::cerr << "ostrel-pin-catalogue: cannot read " << path << ": " << lib::fmt_command_error(text.error()) << "\n";
    return 2;
  }
  lib::Runtime runtime;
  ModrinthSource source(runtime, http::build_client());
  pin_catalogue::Report report;
  auto filled = pin_catalogue::fill_catalogue(*text, source, report);
  if (!filled.ok()) {
    std::cerr << "ostrel-pin-catalogue: " << lib::fmt_command_error(filled.error()) << "\n";
    return 2;
  }
  if (*filled != *text) {
    if (auto st = util::write_file_atomic(path, *filled); !st.ok()) {
      std::cerr << "ostrel-pin-catalogue: cannot write " << path << ": " << lib::fmt_command_error(st.error()) << "\n";
      return 2;
    }
  }
  for (const auto& f : report.filled) std::cout << "filled   " << f << "\n";
  for (const auto& p : report.problems) std::cout << "PROBLEM  " << p << "\n";
  std::cout << report.filled.size() << " filled, " << report.already_pinned << " already pinned, "
            << report.problems.size() << " problems\n";
  runtime.shutdown();
  return report.problems.empty() ? 0 : 1;
}
