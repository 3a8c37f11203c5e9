#include "fabric/loader_records.hpp"

#include "paths/safe_name.hpp"
#include "util/record.hpp"

namespace fabric {

using util::record::field;
using util::record::required;

constexpr auto record_table(const LoaderInfo*) {
  return util::record::table<LoaderInfo>("LoaderInfo",  //
                                         field("version", &LoaderInfo::version, required),
                                         field("stable", &LoaderInfo::stable));
}

constexpr auto record_table(const LoaderListEntry*) {
  return util::record::table<LoaderListEntry>("LoaderListEntry",
                                              field("loader", &LoaderListEntry::loader, required));
}

constexpr auto record_table(const FabricArguments*) {
  return util::record::table<FabricArguments>("FabricArguments",  //
                                              field("jvm", &FabricArguments::jvm),
                                              field("game", &FabricArguments::game));
}

constexpr auto record_table(const FabricProfile*) {
  return util::record::table<FabricProfile>(
      "FabricProfile",  //
      field("id", &FabricProfile::id, required),
      field("mainClass", &FabricProfile::main_class, required),
      field<piston::read_libraries>("libraries", &FabricProfile::libraries),
      field("arguments", &FabricProfile::arguments));
}

lib::Result<std::vector<LoaderListEntry>> parse_loader_list(std::string_view bytes) {
  return util::record::parse<std::vector<LoaderListEntry>>(bytes);
}

lib::Result<FabricProfile> parse_profile(std::string_view bytes) { return util::record::parse<FabricProfile>(bytes); }

std::optional<std::string> choose_loader(const std::vector<LoaderListEntry>& list) {
  if (list.empty()) return std::nullopt;
  for (const LoaderListEntry& e : list)
    if (e.loader.stable) return e.loader.version;
  return list.front().loader.version;
}

bool is_acceptable_loader_version(std::string_view version) {
  if (version.empty()) return false;
  for (char c : version) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '+' ||
              c == '_' || c == '-';
    if (!ok) return false;
  }
  return paths::is_safe_name(version);
}

}  // namespace fabric
