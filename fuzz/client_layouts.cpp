// Other clients' HUD layout files: whatever they hold, the mapping names each module once,
// lists each unmapped id once and places only modules that have a default placement.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "import/clients/layout.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (auto client : {import::LayoutClient::lunar, import::LayoutClient::labymod}) {
    import::MappedLayout l = import::clients_widget_map(client, import::clients_parse(client, bytes));
    std::set<std::string> ids, unmapped;
    for (const auto& m : l.modules) {
      if (!ids.insert(m.id).second) std::abort();
      auto info = import::hud_module_info(m.id);
      if (!info || (m.anchor && !info->anchor) || (m.anchor && !m.enabled)) std::abort();
    }
    for (const auto& u : l.unmapped)
      if (!unmapped.insert(u).second) std::abort();
  }
  return 0;
}
