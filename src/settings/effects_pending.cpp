// Hooks of settings changes whose subsystems are not part of this build yet.
#include "settings/effects.hpp"

namespace settings {

// Wired by the in-game mod subsystem (cosmetics::write_cosmetics_file) over the game folders of
// the launch subsystem (launch::list_game_dirs). Until then there is no cosmetics file to write.
void write_cosmetics_files(const Settings&) {}

}  // namespace settings
