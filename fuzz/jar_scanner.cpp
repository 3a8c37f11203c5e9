// A nested mod jar as bytes: its metadata and the jars nested in it, within the scan's budget.
#include <zip.h>

#include <cstddef>
#include <cstdint>

#include "mod_deps/jar_scanner.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(data, size, 0, &err);
  if (!src) {
    zip_error_fini(&err);
    return 0;
  }
  zip_t* archive = zip_open_from_source(src, ZIP_RDONLY, &err);
  zip_error_fini(&err);
  if (!archive) {
    zip_source_free(src);
    return 0;
  }
  mod_deps::NestedBudget budget;
  (void)mod_deps::scan_nested_jar(archive, 1, &budget);
  (void)mod_deps::read_entry_capped(archive, "fabric.mod.json", mod_deps::kMetadataCap);
  zip_discard(archive);
  return 0;
}
