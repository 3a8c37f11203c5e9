// The Fabric meta service's loader list and launch profile.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "piston/library.hpp"

namespace fabric {

struct LoaderInfo {
  std::string version;
  bool stable = false;
};

struct LoaderListEntry {
  LoaderInfo loader;
};

struct FabricArguments {
  std::vector<std::string> jvm;
  std::vector<std::string> game;
};

struct FabricProfile {
  std::string id;
  std::string main_class;
  std::vector<piston::Library> libraries;
  std::optional<FabricArguments> arguments;
};

// Kind json with the reader's text when the bytes are not such a document.
lib::Result<std::vector<LoaderListEntry>> parse_loader_list(std::string_view bytes);
lib::Result<FabricProfile> parse_profile(std::string_view bytes);

// The first stable entry's version, else the first entry's; nothing for an empty list.
std::optional<std::string> choose_loader(const std::vector<LoaderListEntry>& list);

// A loader version goes into an address and a file name: only a non-empty text of
// [0-9A-Za-z.+_-] that is also a safe file name is accepted.
bool is_acceptable_loader_version(std::string_view version);

}  // namespace fabric
