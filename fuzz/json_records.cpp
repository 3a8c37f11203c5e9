// The strict JSON reader and the records read from files: settings.json and the account store.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "auth/store.hpp"
#include "settings/file.hpp"
#include "util/json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto doc = util::json::Document::parse(text); doc.ok()) {
    (void)doc->root().describe();
    (void)util::json::dump_compact(doc->root().to_json());
  }
  (void)util::json::Document::parse(text, {.max_depth = 16, .allow_comments = true});
  (void)settings::parse_settings(text);
  if (auto store = auth::store::parse_store(text); store.ok()) (void)auth::store::store_json(*store);
  return 0;
}
