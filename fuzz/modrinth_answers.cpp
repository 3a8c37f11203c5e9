// Answers of the Modrinth API: projects, search pages, versions.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "modrinth/records.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)modrinth::decode_projects(text);
  // Each decoded hit also goes through to_json, so the writer runs on whatever the search reader
  // lets through, not only on well-formed answers.
  if (auto page = modrinth::decode_search(text); page.ok())
    for (const auto& hit : page->hits) (void)modrinth::to_json(hit);
  (void)modrinth::decode_versions(text);
  return 0;
}
