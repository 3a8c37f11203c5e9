// The cape commands: upload and file import for the editor, the account's cape (status, share,
// remove), the gallery and its images, adopting, saving and revealing sheets.
#include <sys/stat.h>

#include <fmt/format.h>

#include "capes/account_cape.hpp"
#include "capes/capes.hpp"
#include "commands/app_state.hpp"
#include "capes/commands.hpp"
#include "commands/dropped_files.hpp"
#include "core/user_error.hpp"
#include "paths/data_folders.hpp"
#include "platform/opener.hpp"
#include "platform/reveal.hpp"
#include "skin/account.hpp"
#include "skin/image.hpp"
#include "util/digest.hpp"
#include "util/fs.hpp"
#include "util/record.hpp"
#include "util/text.hpp"

namespace capes {

namespace fs = std::filesystem;
using util::record::field;
using util::record::required;

namespace {

// One entry as the service sends it; the member names follow its JSON keys, and gallery_page
// renames sharedAt for the page.
struct GalleryCape {
  std::string id;
  std::string name;
  std::int64_t sharedAt = 0;
};
// The total is passed on as the service gives it and is not compared with the number of entries in
// capes.
struct GalleryPage {
  std::uint32_t total = 0;
  std::vector<GalleryCape> capes;
};
// The unnamed pointer is never read; its type alone selects this overload for GalleryCape.
constexpr auto record_table(const GalleryCape*) {
  return util::record::table<GalleryCape>("GalleryCape", field("id", &GalleryCape::id, required),
                                          field("name", &GalleryCape::name, required),
                                          field("sharedAt", &GalleryCape::sharedAt, required));
}
constexpr auto record_table(const GalleryPage*) {
  return util::record::table<GalleryPage>("GalleryPage", field("total", &GalleryPage::total, required),
                                          field("capes", &GalleryPage::capes, required));
}

lib::CommandError refusal(std::string sentence) { return lib::CommandError::state(std::move(sentence)); }

std::string data_url(std::string_view png) { return "data:image/png;base64," + util::base64_encode(png); }

// Accepts tab and the codes 32 to 126, so a line feed (10) or any byte above 126 fails. The tag is
// later sent back as a request header, where control characters have no place. An empty string
// passes.
bool usable_etag(std::string_view v) {
  for (unsigned char c : v)
    if (c != '\t' && (c < 32 || c > 126)) return false;
  return true;
}

}  // namespace

// The cape editor's import: a .png file the player dropped in this run, read whole for the page,
// which scales it onto the sheet (a photo as well as a sheet). Only the upload is held to a cape's
// size and shape; here a file is refused from its metadata only when it is larger than any picture
// the editor takes. A refusal is logged, as the page shows it only for a moment.
lib::Result<std::string> import_file_job(const lib::DroppedFiles& dropped, const std::string& path) {
  // Every refusal goes through here: the log line gets the sentence and the path, the caller the
  // sentence alone. The sentence is moved after it has been logged.
  auto refused = [&](std::string sentence) {
    util::log_error("cape import", fmt::format("{} ({})", sentence, path));
    return lib::fail(refusal(std::move(sentence)));
  };
  fs::path p(path);
  std::string ext = p.extension().string();
  // Lowercases ASCII letters alone, so "Photo.PNG" passes as ".png" whatever the locale.
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // These tests come before the file is touched, so a path the player did not drop learns nothing
  // about what exists on disk. One sentence covers all three.
  if (!p.is_absolute() || ext != ".png" || !dropped.delivered(path)) return refused("That file can't be read.");
  struct stat st {};
  // stat follows symbolic links, so the type and size checked below are those of the target.
  if (::stat(p.c_str(), &st) != 0) return refused("That file can't be read.");
  // A folder can be named "x.png" too, and pipes or devices have no fixed size to check.
  if (!S_ISREG(st.st_mode)) return refused("That isn't a file.");
  std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
  // A file of exactly 67,108,864 bytes still passes; one byte more is refused before anything is
  // read.
  if (size > MAX_IMPORT_BYTES)
    return refused(fmt::format("That image is {} — the cape editor takes pictures up to 64 MB.", size_text(size)));
  // The file may change after stat. The allowance of one extra byte lets the next check tell a
  // file of exactly the limit from one that has since grown past it.
  std::optional<std::string> bytes = util::read_regular_file(p, MAX_IMPORT_BYTES + 1);
  if (!bytes || bytes->size() > MAX_IMPORT_BYTES) return refused("That file can't be read.");
  // Compares the eight signature bytes and nothing more; the picture is not decoded here, so a
  // damaged file with a good start gets through to the page.
  static constexpr std::string_view png_signature = "\x89PNG\r\n\x1a\n";
  if (!std::string_view(*bytes).starts_with(png_signature)) return refused("That isn't a readable PNG image.");
  // Plain Base64 without the "data:" prefix, unlike the result of gallery_image.
  return util::base64_encode(*bytes);
}

// Fetches one page of the gallery list and reshapes it for the page. The cache is tidied first,
// off the coroutine; that result is dropped, so failed tidying doesn't stop the list from loading.
lib::Task<lib::Result<util::json::Json>> gallery_page(lib::AppState& state, std::uint32_t offset, std::uint32_t limit) {
  auto tidy = [] { return tidy_gallery_cache(fs::file_time_type::clock::now()); };
  (void)co_await lib::run_blocking(std::move(tidy));
  // A limit of 0 becomes 1 and 500 becomes 60; the offset goes to the service unchanged.
  limit = std::clamp<std::uint32_t>(limit, 1, 60);
  std::string url = fmt::format("{}/v1/capes/gallery?offset={}&limit={}", http::service_base_url(), offset, limit);
  auto answer = co_await http::send(http::request(shared_client(state), "GET", url));
  if (!answer.ok() || answer->status() < 200 || answer->status() > 299) co_return lib::fail(refusal(UNREACHABLE));
  auto body = co_await http::response_bytes(std::move(*answer));
  if (!body.ok()) co_return lib::fail(std::move(body).error());
  auto page = util::record::parse<GalleryPage>(*body);
  if (!page.ok()) co_return lib::fail(http::decode_error(page.error().message));
  util::json::Json capes = util::json::Json::array();
  // Entries are copied field by field, so the reply holds these three keys and the time is renamed
  // from sharedAt to shared_at.
  for (const GalleryCape& c : page->capes) {
    util::json::Json entry = util::json::Json::object();
    entry["id"] = c.id;
    entry["name"] = c.name;
    entry["shared_at"] = c.sharedAt;
    capes.push_back(std::move(entry));
  }
  util::json::Json reply = util::json::Json::object();
  reply["total"] = page->total;
  reply["capes"] = std::move(capes);
  co_return reply;
}

// Returns a cape as a data URL, using the disk cache to spare downloads. With a cached picture and
// its tag the service is asked whether they are still current: 304 serves the cached copy, 200
// replaces it.
lib::Task<lib::Result<std::string>> gallery_image(lib::AppState& state, std::string uuid) {
  auto id = parse_player_id(uuid);
  if (!id.ok()) co_return lib::fail(std::move(id).error());
  // Both names are built from the parsed id, not from the text the caller passed, and they differ
  // just in their extension.
  fs::path png_file = gallery_cache_dir() / (*id + ".png");
  fs::path etag_file = gallery_cache_dir() / (*id + ".etag");
  // A picture without a tag is still returned, as it can stand in when the service can't be
  // reached. A tag without a picture is dropped: a 304 to it would leave nothing to show.
  auto read_cache = [png_file, etag_file]() -> std::pair<std::optional<std::string>, std::optional<std::string>> {
    lib::Result<std::string> png = util::read_file(png_file);
    if (!png.ok()) return {std::nullopt, std::nullopt};
    lib::Result<std::string> etag = util::read_file(etag_file);
    return {std::move(*png), etag.ok() ? std::optional<std::string>(std::move(*etag)) : std::nullopt};
  };
  auto cached = co_await lib::run_blocking(std::move(read_cache));
  std::optional<std::string> cached_png, cached_etag;
  // If the job itself failed, both stay empty and the cape is fetched as though never cached.
  if (cached.ok()) std::tie(cached_png, cached_etag) = std::move(*cached);

  http::Request q = http::request(shared_client(state), "GET", http::service_base_url() + "/v1/cape/" + *id);
  // The condition is sent when both halves exist, so the service is not asked to confirm a picture
  // that isn't here.
  if (cached_png && cached_etag) q.header("if-none-match", std::string(util::trim_unicode_space(*cached_etag)));
  auto answer = co_await http::send(std::move(q));
  // When no answer arrives, a cached picture is shown even though it may be out of date. An answer
  // with an error status, such as 500, doesn't fall back this way and fails below.
  if (!answer.ok()) {
    if (cached_png) co_return data_url(*cached_png);
    co_return lib::fail(refusal(UNREACHABLE));
  }
  int s = answer->status();
  // Being gone outranks the cache: a cached copy is not shown, though its files stay on disk.
  if (s == 404) co_return lib::fail(refusal("That cape isn't there any more."));
  if (s == 304) {
    if (cached_png) co_return data_url(*cached_png);
    // A 304 without a cached picture has nothing to refer to.
    co_return lib::fail(refusal(UNREACHABLE));
  }
  if (s != 200)
    co_return lib::fail(util::user_error("Couldn't load that cape — try again in a moment.", "cape fetch",
                                         fmt::format("HTTP {}", s)));
  // The header is read before the answer is moved into the body read. An unusable tag is treated
  // as absent, and the picture is still accepted.
  std::optional<std::string> etag = answer->header("etag");
  if (etag && !usable_etag(*etag)) etag.reset();
  auto body = co_await http::read_body_capped(std::move(*answer), MAX_CAPE_BYTES);
  if (!body.ok()) co_return lib::fail(refusal("That cape is unreadable."));
  // Only a picture that passes the cape rule is kept and shown.
  if (!check_cape_png(*body).ok()) co_return lib::fail(refusal("That cape is unreadable."));
  // The store job takes its own copy of these bytes, and this one is still needed for the return
  // value.
  std::string bytes = *body;
  // The picture is written before its tag, and a failed picture write returns early, leaving the
  // old tag with the old picture. When the new answer has no tag, the old one is removed, as it
  // would describe other bytes. Failures are dropped because the picture can be shown without
  // being cached.
  auto store = [png_file, etag_file, bytes, etag] {
    std::error_code ec;
    fs::create_directories(png_file.parent_path(), ec);
    if (ec) return;
    if (!util::write_file_atomic(png_file, bytes).ok()) return;
    if (etag) (void)util::write_file_atomic(etag_file, *etag);
    else fs::remove(etag_file, ec);
  };
  (void)co_await lib::run_blocking(std::move(store));
  co_return data_url(bytes);
}

// Copies another player's cape to the active account: download, check, then upload. The account is
// resolved first, so without one no download starts. The gallery cache is not consulted.
lib::Task<lib::Status> adopt(lib::AppState& state, std::string uuid) {
  auto account = co_await lib::active_account_fresh(state);
  if (!account.ok()) co_return lib::fail(std::move(account).error());
  auto id = parse_player_id(uuid);
  if (!id.ok()) co_return lib::fail(std::move(id).error());
  auto answer = co_await http::send(http::request(shared_client(state), "GET", http::service_base_url() + "/v1/cape/" + *id));
  if (!answer.ok()) co_return lib::fail(refusal(UNREACHABLE));
  int s = answer->status();
  if (s == 404) co_return lib::fail(refusal("That cape isn't in the gallery any more."));
  if (s < 200 || s > 299) co_return lib::fail(refusal(UNREACHABLE));
  auto body = co_await http::read_body_capped(std::move(*answer), MAX_CAPE_BYTES);
  if (!body.ok()) co_return lib::fail(refusal("That cape isn't a readable cape sheet."));
  // The image rule's own error is passed on here, whereas gallery_image replaces it with a fixed
  // sentence.
  if (auto checked = check_cape_png(*body); !checked.ok()) co_return lib::fail(std::move(checked).error());
  co_return co_await upload_cape(state, std::move(*account), std::move(*body));
}

}  // namespace capes

namespace capes::cmd {

// The image is decoded and checked before the account is resolved, so a bad picture is refused
// without any account or network work.
lib::Task<lib::CommandResult> cape_upload(lib::CommandContext ctx) {
  std::string text = ctx.args.str("pngBase64");
  skin::PngText decoded = skin::decode_png_text(text, capes::MAX_CAPE_BYTES);
  // This must be tested before the missing bytes below; otherwise an oversized image could be
  // reported as damaged instead of too large.
  if (decoded.too_long)
    co_return lib::fail(lib::CommandError::state(fmt::format("That image is {} — capes have to stay under 256 KB.",
                                                             capes::size_text(decoded.size))));
  if (!decoded.bytes) co_return lib::fail(lib::CommandError::state("That image didn't come through intact."));
  if (auto checked = capes::check_cape_png(*decoded.bytes); !checked.ok()) co_return lib::fail(std::move(checked).error());
  auto account = co_await lib::active_account_fresh(*ctx.state);
  if (!account.ok()) co_return lib::fail(std::move(account).error());
  auto done = co_await capes::upload_cape(*ctx.state, std::move(*account), std::move(*decoded.bytes));
  if (!done.ok()) co_return lib::fail(std::move(done).error());
  co_return lib::Reply();
}

// The file checks and the read, up to 64 MB, run as a blocking job instead of on the coroutine.
lib::Task<lib::CommandResult> cape_import_file(lib::CommandContext ctx) {
  std::string path = ctx.args.str("path");
  lib::DroppedFiles& dropped = ctx.state->subsystem<lib::DroppedFiles>();
  // The path is copied into the job; the record of dropped files is a subsystem of the app state
  // and is used by reference.
  auto job = [&dropped, path] { return capes::import_file_job(dropped, path); };
  auto text = co_await lib::run_blocking_with("Import was interrupted.", "cape import", std::move(job));
  if (!text.ok()) co_return lib::fail(std::move(text).error());
  co_return lib::Reply(util::json::Json(*text));
}

// The capes:: prefix matters: without it, name lookup would stop at this handler, which has the
// same name as the routine it calls. The same holds for cape_share and cape_remove.
lib::Task<lib::CommandResult> cape_status(lib::CommandContext ctx) {
  auto reply = co_await capes::cape_status(*ctx.state);
  if (!reply.ok()) co_return lib::fail(std::move(reply).error());
  co_return lib::Reply(std::move(*reply));
}

// Replies with the state the service confirmed, not with the argument.
lib::Task<lib::CommandResult> cape_share(lib::CommandContext ctx) {
  auto shared = co_await capes::cape_share(*ctx.state, ctx.args.boolean("public"));
  if (!shared.ok()) co_return lib::fail(std::move(shared).error());
  co_return lib::Reply(util::json::Json(*shared));
}

lib::Task<lib::CommandResult> cape_remove(lib::CommandContext ctx) {
  auto done = co_await capes::cape_remove(*ctx.state);
  if (!done.ok()) co_return lib::fail(std::move(done).error());
  co_return lib::Reply();
}

// Both numbers are passed on as given; gallery_page limits the page size.
lib::Task<lib::CommandResult> cape_gallery(lib::CommandContext ctx) {
  auto page = co_await capes::gallery_page(*ctx.state, ctx.args.u32("offset"), ctx.args.u32("limit"));
  if (!page.ok()) co_return lib::fail(std::move(page).error());
  co_return lib::Reply(std::move(*page));
}

// The reply is a complete data URL, whether the picture came from the cache or the service.
lib::Task<lib::CommandResult> cape_gallery_image(lib::CommandContext ctx) {
  auto url = co_await capes::gallery_image(*ctx.state, ctx.args.str("uuid"));
  if (!url.ok()) co_return lib::fail(std::move(url).error());
  co_return lib::Reply(util::json::Json(*url));
}

lib::Task<lib::CommandResult> cape_adopt(lib::CommandContext ctx) {
  auto done = co_await capes::adopt(*ctx.state, ctx.args.str("uuid"));
  if (!done.ok()) co_return lib::fail(std::move(done).error());
  co_return lib::Reply();
}

// Name and picture are handed to save_png unchecked, which does its work in a blocking job. On
// success the reply is the string it returns.
lib::Task<lib::CommandResult> cape_save_png(lib::CommandContext ctx) {
  std::string name = ctx.args.str("name");
  std::string text = ctx.args.str("pngBase64");
  auto job = [name, text] { return capes::save_png(name, text); };
  auto path = co_await lib::run_blocking(std::move(job));
  if (!path.ok()) co_return lib::fail(std::move(path).error());
  co_return lib::Reply(util::json::Json(*path));
}

lib::Task<lib::CommandResult> cape_reveal_png(lib::CommandContext ctx) {
  std::string path = ctx.args.str("path");
  const platform::Opener& opener = ctx.state->subsystem<platform::Opener>();
  auto job = [&opener, path]() -> lib::Status {
    // What is shown is the canonical path that revealable returns, not the text from the page, so
    // the file checked and the file opened are named alike.
    OSTREL_TRY(std::filesystem::path file, capes::revealable(path));
    lib::Status shown = util::reveal_in_explorer(opener, file);
    // Failing to open the folder gets its own sentence around the platform's message, so it can be
    // told from a refused path.
    if (!shown.ok())
      return lib::fail(lib::CommandError::state(fmt::format("Couldn't open the folder — {}", shown.error().message)));
    return {};
  };
  auto done = co_await lib::run_blocking(std::move(job));
  if (!done.ok()) co_return lib::fail(std::move(done).error());
  co_return lib::Reply();
}

}  // namespace capes::cmd

namespace capes {

// Ties each command name to its handler and declares its arguments. The keys and types here must
// agree with what the handler reads from ctx.args: renaming "pngBase64" in a row, for example,
// means renaming it in the handler too. Rows without .args belong to handlers that read none.
std::vector<lib::CommandRow> command_rows() {
  using lib::ArgType;
  using lib::TaskBody;
  return {
      {.name = "cape_upload", .args = {{.key = "pngBase64", .type = ArgType::string}}, .body = TaskBody{&cmd::cape_upload}},
      {.name = "cape_import_file", .args = {{.key = "path", .type = ArgType::string}}, .body = TaskBody{&cmd::cape_import_file}},
      {.name = "cape_remove", .body = TaskBody{&cmd::cape_remove}},
      {.name = "cape_status", .body = TaskBody{&cmd::cape_status}},
      {.name = "cape_share", .args = {{.key = "public", .type = ArgType::boolean}}, .body = TaskBody{&cmd::cape_share}},
      {.name = "cape_gallery", .args = {{.key = "offset", .type = ArgType::u32}, {.key = "limit", .type = ArgType::u32}}, .body = TaskBody{&cmd::cape_gallery}},
      {.name = "cape_gallery_image", .args = {{.key = "uuid", .type = ArgType::string}}, .body = TaskBody{&cmd::cape_gallery_image}},
      {.name = "cape_adopt", .args = {{.key = "uuid", .type = ArgType::string}}, .body = TaskBody{&cmd::cape_adopt}},
      {.name = "cape_save_png", .args = {{.key = "name", .type = ArgType::string}, {.key = "pngBase64", .type = ArgType::string}}, .body = TaskBody{&cmd::cape_save_png}},
      {.name = "cape_reveal_png", .args = {{.key = "path", .type = ArgType::string}}, .body = TaskBody{&cmd::cape_reveal_png}},
  };
}

}  // namespace capes
