#include <gtest/gtest.h>

#include <algorithm>

#include "assets/csp.hpp"
#include "assets/pack.hpp"
#include "assets/provider.hpp"
#include "assets/serve.hpp"

namespace {

const std::string kPage =
    "<!doctype html><html><head><script type=\"module\" src=\"/_app/start.js\"></script></head>"
    "<body><div><script>\n  start(document.currentScript);\n</script></div></body></html>";

assets::Provider sample() {
  return assets::Provider::from_files({
      {"/index.html", kPage},
      {"/about.html", "<p>about</p>"},
      {"/docs/index.html", "<p>docs</p>"},
      {"/_app/start.js", "export const a = 1;"},
      {"/_app/chunk.js", "export const b = 2;"},
      {"/fonts/OFL-Inter.txt", "licence text"},
      {"/favicon.png", std::string("\x89PNG\r\n", 6)},
  });
}

TEST(RequestName, TrimsDecodesAndDefaults) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"", "index.html"},
      {"/", "index.html"},
      {"/play/", "play"},
      {"/play//", "play/"},
      {"/fonts%2FOFL-Inter.txt", "fonts/OFL-Inter.txt"},
      {"/a%20b", "a b"},
      {"/bad%zzescape", "bad%zzescape"},
      {"/trailing%2", "trailing%2"},
      {"/x%FFy", "x\xEF\xBF\xBDy"},          // a lone invalid byte
      {"/%C3%A9", "\xC3\xA9"},               // valid UTF-8 stays
      {"/%E2%82", "\xEF\xBF\xBD"},           // a truncated sequence
      {"/?token=abc", "index.html"},         // the query is not part of the path
      {"/skins?x=1#top", "skins"},
  };
  for (const auto& c : cases) EXPECT_EQ(assets::request_name(c.path), c.name) << c.path;
}

TEST(LookupKey, NormalisesSeparators) {
  EXPECT_EQ(assets::lookup_key("index.html"), "/index.html");
  EXPECT_EQ(assets::lookup_key("fonts//OFL-Inter.txt"), "/fonts/OFL-Inter.txt");
  EXPECT_EQ(assets::lookup_key("fonts\\OFL-Inter.txt"), "/fonts/OFL-Inter.txt");
  EXPECT_EQ(assets::lookup_key("./a/../b/./c"), "/b/c");
  EXPECT_EQ(assets::lookup_key("../../etc/passwd"), "/etc/passwd");  // never leaves the table
}

TEST(Serve, FallbacksAndPolicy) {
  assets::Provider p = sample();
  struct Case {
    const char* path;
    const char* key;
    const char* type;
  } cases[] = {
      {"/", "/index.html", "text/html"},
      {"", "/index.html", "text/html"},
      {"/_app/start.js", "/_app/start.js", "text/javascript"},
      {"/about", "/about.html", "text/html"},
      {"/docs", "/docs/index.html", "text/html"},
      {"/docs/", "/docs/index.html", "text/html"},
      {"/play/deep/link", "/index.html", "text/html"},
      {"/play/deep/link/", "/index.html", "text/html"},
      {"/_app/missing.js", "/index.html", "text/html"},
      {"/fonts%2FOFL-Inter.txt", "/fonts/OFL-Inter.txt", "text/plain"},
      {"/favicon.png", "/favicon.png", "image/png"},
  };
  for (const auto& c : cases) {
    assets::Response r = assets::serve(p, c.path);
    EXPECT_EQ(r.status, 200) << c.path;
    EXPECT_EQ(r.key, c.key) << c.path;
    EXPECT_EQ(r.content_type, c.type) << c.path;
    EXPECT_EQ(r.body, *p.get(c.key)) << c.path;
    bool page = std::string_view(c.key).ends_with(".html");
    EXPECT_EQ(!r.csp.empty(), page) << c.path;
  }
}

TEST(Serve, IndexPolicyCarriesEveryScriptHash) {
  assets::Provider p = sample();
  assets::Response r = assets::serve(p, "/");
  std::string inline_hash = assets::script_hash_source("\n  start(document.currentScript);\n");
  std::string start_hash = assets::script_hash_source("export const a = 1;");
  std::string chunk_hash = assets::script_hash_source("export const b = 2;");
  std::vector<std::string> hashes = p.script_hashes("/index.html");
  ASSERT_EQ(hashes.size(), 3u);  // two modules, then the page's one inline script
  EXPECT_EQ(hashes.back(), inline_hash);
  EXPECT_EQ(r.csp, assets::content_security_policy(hashes, ""));
  for (const auto& h : {inline_hash, start_hash, chunk_hash}) EXPECT_NE(r.csp.find(h), std::string::npos);
  // Another page gets the global list only.
  EXPECT_EQ(p.script_hashes("/about.html").size(), 2u);
  EXPECT_EQ(assets::serve(p, "/about").csp.find(inline_hash), std::string::npos);
}

TEST(Serve, MissingEverywhereIsAnswered500) {
  assets::Provider p = assets::Provider::from_files({{"/app.js", "x"}});
  assets::Response r = assets::serve(p, "/some%20where/");
  EXPECT_EQ(r.status, 500);
  EXPECT_EQ(r.body, "asset not found: some where");
  EXPECT_EQ(r.content_type, "text/plain");
  EXPECT_TRUE(r.csp.empty());
  EXPECT_EQ(assets::serve(p, "/").body, "asset not found: index.html");
}

TEST(ContentSecurityPolicy, FullLine) {
  EXPECT_EQ(assets::content_security_policy({"'sha256-AAA='", "'sha256-BBB='"}, "http://127.0.0.1:4000"),
            "default-src 'self'; "
            "img-src 'self' https://cdn.modrinth.com https://api.ostrel.dev https://api.brunde.dev data: blob:; "
            "media-src 'self' https://api.ostrel.dev https://api.brunde.dev; "
            "style-src 'self' 'unsafe-inline'; "
            "script-src 'self' 'sha256-AAA=' 'sha256-BBB='; "
            "connect-src 'self' ipc: http://127.0.0.1:4000; "
            "worker-src 'self'; object-src 'none'; base-uri 'self'; form-action 'none'; "
            "frame-src 'none'; frame-ancestors 'none'");
  std::string window = assets::content_security_policy({}, "");
  EXPECT_NE(window.find("; connect-src 'self' ipc:; "), std::string::npos);
  EXPECT_NE(window.find("; script-src 'self'; "), std::string::npos);
}

TEST(InlineScripts, OnlyScriptsWithoutSrc) {
  std::string html =
      "<SCRIPT>one</SCRIPT>"
      "<script src=\"/a.js\"></script>"
      "<script type=\"module\" data-x=\"a>b\">two</script>"
      "<scripts>not a script</scripts>"
      "<script data-src='x'>three</script>"
      "<script\nsrc=/b.js></script>"
      "<script>";  // unterminated: ignored
  std::vector<std::string_view> scripts = assets::inline_scripts(html);
  ASSERT_EQ(scripts.size(), 3u);
  EXPECT_EQ(scripts[0], "one");
  EXPECT_EQ(scripts[1], "two");
  EXPECT_EQ(scripts[2], "three");
}

TEST(ScriptHash, StandardBase64OfSha256) {
  EXPECT_EQ(assets::script_hash_source(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
  EXPECT_EQ(assets::script_hash_source("abc").size(), 53u);
}

TEST(Brotli, RoundTripAndDamage) {
  std::string content(100000, 'x');
  for (std::size_t i = 0; i < content.size(); i += 7) content[i] = static_cast<char>('a' + i % 26);
  std::string packed = assets::brotli_compress(content);
  EXPECT_LT(packed.size(), content.size());
  EXPECT_EQ(assets::brotli_decompress(packed), content);
  EXPECT_EQ(assets::brotli_decompress(assets::brotli_compress("")), "");
  EXPECT_FALSE(assets::brotli_decompress(packed.substr(0, packed.size() / 2)));
  EXPECT_FALSE(assets::brotli_decompress(packed + "junk"));
  EXPECT_FALSE(assets::brotli_decompress("not brotli at all"));
}

// The table built into the executable: every file decompresses, and the hashes in it are those of
// the served content, so the page's scripts run under the policy.
TEST(Embedded, TableMatchesItsContent) {
  assets::Provider p = assets::Provider::embedded();
  ASSERT_FALSE(p.list().empty());
  ASSERT_TRUE(p.contains("/index.html"));
  EXPECT_TRUE(std::is_sorted(p.list().begin(), p.list().end(),
                             [](const auto& a, const auto& b) { return a.path < b.path; }));
  std::vector<std::string> expected;
  for (const auto& f : p.list()) {
    std::optional<std::string> content = p.get(f.path);
    ASSERT_TRUE(content) << f.path;
    EXPECT_EQ(f.path.front(), '/');
    if (assets::is_script_path(f.path)) expected.push_back(assets::script_hash_source(*content));
  }
  std::sort(expected.begin(), expected.end());
  std::string index = *p.get("/index.html");
  for (std::string_view s : assets::inline_scripts(index)) expected.push_back(assets::script_hash_source(s));
  EXPECT_EQ(p.script_hashes("/index.html"), expected);
}

}  // namespace
