// The cosmetics files of every game folder follow the saved settings.
#include "cosmetics/cosmetics.hpp"
#include "paths/paths.hpp"
#include "settings/effects.hpp"

namespace settings {

void write_cosmetics_files(const Settings& saved) { cosmetics::write_all_cosmetics_files(paths::instances_dir(), saved); }

}  // namespace settings
