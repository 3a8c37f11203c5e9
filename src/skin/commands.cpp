// The skin commands of the Skins view: the account's worn skin (read, apply, reset), any signed-in
// account's skin picture, the library (list, import, remove, model) and the account sync.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <filesystem>

#include <fmt/format.h>

#include "analytics/analytics.hpp"
#include "auth/store.hpp"
#include "commands/app_state.hpp"

#include "commands/dropped_files.hpp"
#include "core/user_error.hpp"
#include "paths/safe_name.hpp"
#include "settings/file.hpp"
#include "skin/account.hpp"
#include "skin/commands.hpp"
#include "skin/image.hpp"
#include "skin/library.hpp"
#include "skin/profile.hpp"
#include "skin/sync.hpp"
#include "util/digest.hpp"
#include "util/fs.hpp"
#include "util/text.hpp"

namespace skin {

namespace fs = std::filesystem;

// Tests ctx.state before its http_client, so a context without state still gets a client. The
// fallback builds a new one on every call, so a command that sends and then reads an answer keeps
// the returned pointer in a local and uses it for both steps.
std::shared_ptr<http::Client> client_for(const lib::CommandContext& ctx) {
  if (ctx.state && ctx.state->http_client) return ctx.state->http_client;
  return http::build_client();
}

namespace {

// Shared ending of the two import commands. The result comes in by const reference, so the error
// is copied into the reply, not moved.
lib::CommandResult skin_reply(const lib::Result<LibrarySkin>& r) {
  if (!r.ok()) return lib::fail(r.error());
  return lib::Reply(library_skin_json(*r));
}

// Compares only the last extension, after lowering ASCII letters by hand so that the locale plays
// no part: "a.PNG" passes, "a.png.txt" gives ".txt" and fails. A file named just ".png" has no
// extension for std::filesystem and fails too.
bool png_extension(const fs::path& p) {
  std::string ext = p.extension().string();
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext == ".png";
}


}  // namespace

// Runs its checks from cheapest to dearest: the path text and the drop record first, then stat,
// then the read. Keep that order, since it means a path that was not dropped is refused before the
// disk is touched.
lib::Result<std::string> read_dropped_png(const lib::DroppedFiles& dropped, const std::string& path,
                                          std::uint64_t cap, std::string_view too_big, std::string_view tag) {
  fs::path p(path);
  if (!p.is_absolute() || !png_extension(p) || !dropped.delivered(path))
    return lib::fail(util::user_error("Couldn't read that file.", tag, "not a PNG file the player handed over"));
  // stat follows symbolic links, so the type and size tested below are those of the link's target.
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0)
    return lib::fail(util::user_error("Couldn't read that file.", tag, std::strerror(errno)));
  // Must come before the read: opening a FIFO, for instance, could block until a writer appears.
  if (!S_ISREG(st.st_mode))
    return lib::fail(util::user_error("Couldn't read that file.", tag, "not a regular file"));
  // A file of exactly `cap` bytes passes; cap + 1 is refused with the caller's own wording.
  if (static_cast<std::uint64_t>(st.st_size) > cap) return lib::fail(lib::CommandError::state(std::string(too_big)));
  // The file may have changed since the stat, so the size seen there is not relied on alone and
  // the cap is handed to the reader as well.
  std::optional<std::string> bytes = util::read_regular_file(p, cap);
  if (!bytes) return lib::fail(util::user_error("Couldn't read that file.", tag, "read failed"));
  return std::move(*bytes);
}

// Takes the picture as text, decodes it under the MAX_SKIN_BYTES limit and adds the bytes to the
// library under the given name.
lib::Result<LibrarySkin> import_text(const std::string& name, const std::string& text, const std::string& variant) {
  PngText decoded = decode_png_text(text, MAX_SKIN_BYTES);
  // Tested before `bytes` so that an oversized picture gets its own message and is not reported as
  // a damaged one.
  if (decoded.too_long)
    return lib::fail(lib::CommandError::state("That file is far too big for a skin — skins are a few kilobytes."));
  if (!decoded.bytes) return lib::fail(lib::CommandError::state("That image didn't come through intact."));
  return add_to_library(name, *decoded.bytes, variant, false);
}

// Same library step as import_text, but the bytes come from a dropped file and the name from its
// path. A refused or failed read returns here with read_dropped_png's error, before the library is
// touched.
lib::Result<LibrarySkin> import_file(const lib::DroppedFiles& dropped, const std::string& path,
                                     const std::string& variant) {
  OSTREL_TRY(std::string bytes, read_dropped_png(dropped, path, MAX_SKIN_BYTES,
                                                 "That file is far too big for a skin — skins are a few kilobytes.",
                                                 "skin import"));
  // "/home/player/knight.png" is added as "knight". Linux file names can hold arbitrary bytes, so
  // a stem that is not valid UTF-8 is replaced by "Skin".
  std::string stem = fs::path(path).stem().string();
  std::string name = !stem.empty() && util::valid_utf8(stem) ? stem : std::string("Skin");
  return add_to_library(name, bytes, variant, false);
}

}  // namespace skin

namespace skin::cmd {

using skin::client_for;

// Answers with an account's skin picture, or with an empty reply when there is no account to show
// or no picture was fetched; only a failed store load is an error. Like the other commands it
// takes ctx by value, which keeps it alive in the coroutine frame across each co_await.
lib::Task<lib::CommandResult> get_skin(lib::CommandContext ctx) {
  std::optional<std::string> id = ctx.args.opt_str("id");
  // Resolves the account inside the blocking job. A requested id wins over the active account, and
  // either must match a stored account: an unknown id yields nothing and does not fall back to the
  // active one.
  auto lookup = [id]() -> lib::Result<std::optional<std::string>> {
    OSTREL_TRY(auth::store::OnDisk store, auth::store::load());
    std::optional<std::string> wanted = id ? id : store.active;
    if (!wanted) return std::optional<std::string>();
    for (const auth::Account& a : store.accounts)
      if (a.profile.id == *wanted) return std::optional<std::string>(a.profile.id);
    return std::optional<std::string>();
  };
  auto found = co_await lib::run_blocking(std::move(lookup));
  if (!found.ok()) co_return lib::fail(std::move(found).error());
  if (!*found) co_return lib::Reply();
  // The first * opens the Result, the second the optional; both were checked just above.
  std::optional<std::string> png = co_await skin::fetch_session_skin(client_for(ctx), **found);
  if (!png) co_return lib::Reply();
  co_return lib::Reply(util::json::Json(*png));
}

// Needs nothing from its context. The array keeps the order in which list_library returns the
// skins, and an empty library gives an empty array.
lib::Task<lib::CommandResult> skins_list(lib::CommandContext) {
  auto list_job = [] { return skin::list_library(); };
  auto listed = co_await lib::run_blocking(std::move(list_job));
  if (!listed.ok()) co_return lib::fail(std::move(listed).error());
  util::json::Json out = util::json::Json::array();
  for (const skin::LibrarySkin& s : *listed) out.push_back(skin::library_skin_json(s));
  co_return lib::Reply(std::move(out));
}

// Pattern shared with apply and reset: get a fresh account, send the request with its token, read
// the profile out of the answer, reply with the current skin. Each step ends the command on
// failure.
lib::Task<lib::CommandResult> skin_current(lib::CommandContext ctx) {
  auto account = co_await lib::active_account_fresh(*ctx.state);
  if (!account.ok()) co_return lib::fail(std::move(account).error());
  auto client = client_for(ctx);
  auto answer = co_await skin::send_profile_read(client, account->mc_access_token);
  if (!answer.ok()) co_return lib::fail(std::move(answer).error());
  auto current = co_await skin::read_profile_answer(client, std::move(*answer), "read your profile");
  if (!current.ok()) co_return lib::fail(std::move(current).error());
  co_return lib::Reply(skin::current_skin_json(*current));
}

// Uploads a library skin as the account's worn skin. The local checks all come before the upload,
// so an unknown, missing or invalid file changes nothing on the account.
lib::Task<lib::CommandResult> skin_apply(lib::CommandContext ctx) {
  std::string file = ctx.args.str("file");
  std::optional<std::string> variant = ctx.args.opt_str("variant");
  auto account = co_await lib::active_account_fresh(*ctx.state);
  if (!account.ok()) co_return lib::fail(std::move(account).error());
  // Recorded once the account is available but before the file is checked, so it counts attempts,
  // including those refused below.
  analytics::track(ctx.state->subsystem<analytics::Analytics>(), "feature.use", {{"id", "skin_change"}});
  // The name is joined to the library folder further down, so it has to pass this test first.
  if (!paths::is_safe_name(file)) co_return lib::fail(lib::CommandError::state("Unknown skin."));

  // `it` points into this vector and is read again when the model is chosen, so the vector must
  // stay unchanged until then.
  std::vector<skin::SkinMeta> entries = skin::read_library();
  auto it = std::find_if(entries.begin(), entries.end(), [&](const skin::SkinMeta& m) { return m.file == file; });
  if (it == entries.end()) co_return lib::fail(lib::CommandError::state("That skin is no longer in your library."));
  lib::Result<std::string> png = util::read_file(skin::library_dir() / file);
  if (!png.ok()) co_return lib::fail(lib::CommandError::state("That skin's file is missing."));
  // The file on disk may differ from what was imported, so its bytes are checked again before
  // being sent.
  if (auto checked = skin::check_skin_png(*png); !checked.ok()) co_return lib::fail(std::move(checked).error());
  // The model passed by the caller takes precedence; without one, the variant stored with the
  // library entry is used.
  auto model = skin::parse_variant(variant ? *variant : it->variant);
  if (!model.ok()) co_return lib::fail(std::move(model).error());

  auto client = client_for(ctx);
  auto answer = co_await skin::send_skin_upload(client, account->mc_access_token, *model, std::move(*png));
  if (!answer.ok()) co_return lib::fail(std::move(answer).error());
  auto current = co_await skin::read_profile_answer(client, std::move(*answer), "change your skin");
  // Past this point the change counts as done. The results of dropping the cached picture and
  // storing the chosen model are discarded, so a failure in either still gives a successful reply.
  if (!current.ok()) co_return lib::fail(std::move(current).error());
  (void)skin::forget_cached_skin(account->profile.id);
  (void)skin::set_library_variant(file, *model);
  co_return lib::Reply(skin::current_skin_json(*current));
}

// Works like skin_apply without a file: nothing in the library is read or changed, and the cached
// picture is dropped only after the answer was read without error.
lib::Task<lib::CommandResult> skin_reset(lib::CommandContext ctx) {
  auto account = co_await lib::active_account_fresh(*ctx.state);
  if (!account.ok()) co_return lib::fail(std::move(account).error());
  auto client = client_for(ctx);
  auto answer = co_await skin::send_skin_reset(client, account->mc_access_token);
  if (!answer.ok()) co_return lib::fail(std::move(answer).error());
  auto current = co_await skin::read_profile_answer(client, std::move(*answer), "reset your skin");
  if (!current.ok()) co_return lib::fail(std::move(current).error());
  (void)skin::forget_cached_skin(account->profile.id);
  co_return lib::Reply(skin::current_skin_json(*current));
}

// The job captures copies of the strings, so it does not depend on this coroutine's locals.
lib::Task<lib::CommandResult> skin_import(lib::CommandContext ctx) {
  std::string name = ctx.args.str("name");
  std::string text = ctx.args.str("pngBase64");
  std::string variant = ctx.args.str("variant");
  auto job = [name, text, variant] { return skin::import_text(name, text, variant); };
  auto added = co_await lib::run_blocking(std::move(job));
  co_return skin::skin_reply(added);
}

// The job holds the drop record by reference, so the application state must outlive it; path and
// variant are copied.
lib::Task<lib::CommandResult> skin_import_file(lib::CommandContext ctx) {
  std::string path = ctx.args.str("path");
  std::string variant = ctx.args.str("variant");
  lib::DroppedFiles& dropped = ctx.state->subsystem<lib::DroppedFiles>();
  auto import_job = [&dropped, path, variant] { return skin::import_file(dropped, path, variant); };
  auto added = co_await lib::run_blocking(std::move(import_job));
  co_return skin::skin_reply(added);
}

// Success carries no data, so the page has to ask for the list again to see the change.
lib::Task<lib::CommandResult> skin_remove(lib::CommandContext ctx) {
  std::string file = ctx.args.str("file");
  auto remove_job = [file] { return skin::remove_from_library(file); };
  auto done = co_await lib::run_blocking(std::move(remove_job));
  if (!done.ok()) co_return lib::fail(std::move(done).error());
  co_return lib::Reply();
}

// Changes the stored model only; nothing is sent to the account. The text goes to the library
// unparsed, whereas skin_apply passes on a model it has already parsed.
lib::Task<lib::CommandResult> skin_set_variant(lib::CommandContext ctx) {
  std::string file = ctx.args.str("file");
  std::string variant = ctx.args.str("variant");
  auto variant_job = [file, variant] { return skin::set_library_variant(file, variant); };
  auto done = co_await lib::run_blocking(std::move(variant_job));
  if (!done.ok()) co_return lib::fail(std::move(done).error());
  co_return lib::Reply();
}

// Loads the settings a second time because active_account_fresh returns only the account, while
// the sync also needs the skin_history_lookup setting. The HistoryRequests object comes from the
// application state, so successive syncs share it.
lib::Task<lib::CommandResult> skins_sync_account(lib::CommandContext ctx) {
  auto account = co_await lib::active_account_fresh(*ctx.state);
  if (!account.ok()) co_return lib::fail(std::move(account).error());
  auto settings_job = [] { return settings::load(); };
  auto loaded = co_await lib::run_blocking(std::move(settings_job));
  if (!loaded.ok()) co_return lib::fail(std::move(loaded).error());
  auto result = co_await skin::sync_account_skins(client_for(ctx), ctx.state->subsystem<skin::HistoryRequests>(),
                                                  account->profile.id, account->mc_access_token,
                                                  loaded->skin_history_lookup);
  if (!result.ok()) co_return lib::fail(std::move(result).error());
  co_return lib::Reply(skin::sync_result_json(*result));
}

}  // namespace skin::cmd

namespace skin {

// Binds each command name to its body. The keys and types must agree with what the body reads from
// ctx.args: "variant" is opt_string for skin_apply, which calls opt_str, but string for
// skin_import, which calls str. Rows without .args belong to bodies that read no arguments.
std::vector<lib::CommandRow> command_rows() {
  using lib::ArgType;
  using lib::TaskBody;
  return {
      {.name = "get_skin", .args = {{.key = "id", .type = ArgType::opt_string}}, .body = TaskBody{&cmd::get_skin}},
      {.name = "skins_list", .body = TaskBody{&cmd::skins_list}},
      {.name = "skin_current", .body = TaskBody{&cmd::skin_current}},
      {.name = "skin_apply", .args = {{.key = "file", .type = ArgType::string}, {.key = "variant", .type = ArgType::opt_string}}, .body = TaskBody{&cmd::skin_apply}},
      {.name = "skin_reset", .body = TaskBody{&cmd::skin_reset}},
      {.name = "skin_import", .args = {{.key = "name", .type = ArgType::string}, {.key = "pngBase64", .type = ArgType::string}, {.key = "variant", .type = ArgType::string}}, .body = TaskBody{&cmd::skin_import}},
      {.name = "skin_import_file", .args = {{.key = "path", .type = ArgType::string}, {.key = "variant", .type = ArgType::string}}, .body = TaskBody{&cmd::skin_import_file}},
      {.name = "skin_remove", .args = {{.key = "file", .type = ArgType::string}}, .body = TaskBody{&cmd::skin_remove}},
      {.name = "skin_set_variant", .args = {{.key = "file", .type = ArgType::string}, {.key = "variant", .type = ArgType::string}}, .body = TaskBody{&cmd::skin_set_variant}},
      {.name = "skins_sync_account", .body = TaskBody{&cmd::skins_sync_account}},
  };
}

}  // namespace skin
