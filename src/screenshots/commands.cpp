// The screenshot commands: each reads its arguments and runs its work as one blocking job.
#include <fcntl.h>
#include <sys/stat.h>

#include <fmt/format.h>

#include "analytics/analytics.hpp"
#include "commands/app_state.hpp"
#include "screenshots/commands.hpp"
#include "platform/opener.hpp"
#include "platform/reveal.hpp"
#include "screenshots/clipboard.hpp"
#include "screenshots/files.hpp"
#include "screenshots/folders.hpp"
#include "screenshots/listing.hpp"
#include "screenshots/state.hpp"
#include "screenshots/thumbs.hpp"
#include "screenshots/trash.hpp"

namespace screenshots::cmd {

// Named lambdas, not temporaries inside the co_await: g++ 12 destroys such temporaries twice.

lib::Task<lib::CommandResult> screenshots_list(lib::CommandContext ctx) {
  std::optional<std::string> drop = ctx.args.opt_str("dropId");
  auto job = [drop] { return screenshots::list_screenshots(drop); };
  auto list = co_await lib::run_blocking(std::move(job));
  if (!list.ok()) co_return lib::fail(std::move(list).error());
  util::json::Json reply = util::json::Json::array();
  for (const auto& e : *list) reply.push_back(screenshots::to_json(e));
  co_return lib::Reply(std::move(reply));
}

lib::Task<lib::CommandResult> screenshot_thumb(lib::CommandContext ctx) {
  std::string path = ctx.args.str("path");
  auto permit = co_await ctx.state->subsystem<screenshots::ScreenshotsState>().image_jobs.acquire();
  auto job = [path] { return screenshots::thumbnail_job(path); };
  auto url = co_await lib::run_blocking(std::move(job));
  if (!url.ok()) co_return lib::fail(std::move(url).error());
  co_return lib::Reply(util::json::Json(std::move(*url)));
}

lib::Task<lib::CommandResult> screenshot_read(lib::CommandContext ctx) {
  std::string path = ctx.args.str("path");
  auto job = [path] { return screenshots::read_screenshot(path); };
  auto bytes = co_await lib::run_blocking(std::move(job));
  if (!bytes.ok()) co_return lib::fail(std::move(bytes).error());
  co_return lib::Reply::raw(std::move(*bytes));
}

lib::Task<lib::CommandResult> screenshot_delete(lib::CommandContext ctx) {
  std::vector<std::string> paths = ctx.args.strings("paths");
  auto job = [paths] { return screenshots::delete_to_trash(paths); };
  auto count = co_await lib::run_blocking(std::move(job));
  if (!count.ok()) co_return lib::fail(std::move(count).error());
  co_return lib::Reply(util::json::Json(*count));
}

lib::Task<lib::CommandResult> screenshot_save_edit(lib::CommandContext ctx) {
  std::string path = ctx.args.str("path");
  std::string png = ctx.args.str("pngBase64");
  auto job = [path, png = std::move(png)] { return screenshots::save_edit(path, png); };
  auto entry = co_await lib::run_blocking(std::move(job));
  if (!entry.ok()) co_return lib::fail(std::move(entry).error());
  co_return lib::Reply(screenshots::to_json(*entry));
}

lib::Task<lib::CommandResult> screenshot_reveal(lib::CommandContext ctx) {
  std::string path = ctx.args.str("path");
  const platform::Opener* opener = &ctx.state->subsystem<platform::Opener>();
  auto job = [path, opener]() -> lib::Status {
    OSTREL_TRY(screenshots::CheckedShot shot, screenshots::check_screenshot_path(path));
    struct stat st{};
    if (::fstatat(shot.dir.get(), shot.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
      return lib::fail(lib::CommandError::state("Couldn't open the folder — path doesn't exist"));
    auto shown = util::reveal_in_explorer(*opener, shot.canonical);
    if (!shown.ok()) return lib::fail(lib::CommandError::state(fmt::format("Couldn't open the folder — {}", shown.error().message)));
    return {};
  };
  auto done = co_await lib::run_blocking(std::move(job));
  if (!done.ok()) co_return lib::fail(std::move(done).error());
  co_return lib::Reply();
}

lib::Task<lib::CommandResult> screenshot_copy(lib::CommandContext ctx) {
  std::string path = ctx.args.str("path");
  analytics::track(ctx.state->subsystem<analytics::Analytics>(), "feature.use", util::json::Json{{"id", "screenshot_copy"}});
  auto& st = ctx.state->subsystem<screenshots::ScreenshotsState>();
  std::shared_ptr<screenshots::Clipboard> clipboard = st.clipboard();
  auto permit = co_await st.image_jobs.acquire();
  auto job = [path, clipboard] { return screenshots::copy_to_clipboard(*clipboard, path); };
  auto done = co_await lib::run_blocking(std::move(job));
  if (!done.ok()) co_return lib::fail(std::move(done).error());
  co_return lib::Reply();
}

}  // namespace screenshots::cmd

namespace screenshots {

std::vector<lib::CommandRow> command_rows() {
  using lib::ArgType;
  using lib::TaskBody;
  return {
      {.name = "screenshots_list", .args = {{.key = "dropId", .type = ArgType::opt_string}}, .body = TaskBody{&cmd::screenshots_list}},
      {.name = "screenshot_thumb", .args = {{.key = "path", .type = ArgType::string}}, .body = TaskBody{&cmd::screenshot_thumb}},
      {.name = "screenshot_read", .args = {{.key = "path", .type = ArgType::string}}, .body = TaskBody{&cmd::screenshot_read}},
      {.name = "screenshot_delete", .args = {{.key = "paths", .type = ArgType::strings}}, .body = TaskBody{&cmd::screenshot_delete}},
      {.name = "screenshot_save_edit", .args = {{.key = "path", .type = ArgType::string}, {.key = "pngBase64", .type = ArgType::string}}, .body = TaskBody{&cmd::screenshot_save_edit}},
      {.name = "screenshot_reveal", .args = {{.key = "path", .type = ArgType::string}}, .body = TaskBody{&cmd::screenshot_reveal}},
      {.name = "screenshot_copy", .args = {{.key = "path", .type = ArgType::string}}, .body = TaskBody{&cmd::screenshot_copy}},
  };
}

}  // namespace screenshots
