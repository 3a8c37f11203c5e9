// Record readers of subsystems not built yet: they accept any object. Each subsystem defines
// its own reader in its module and removes it from here.
#include "commands/records.hpp"

namespace lib {


}  // namespace lib
