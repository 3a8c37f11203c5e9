// ostrel-apply-pins CATALOGUE FACTS OUT: the build step that writes the catalogue text the
// launcher embeds: CATALOGUE (drops-default.json) with the pins of FACTS (the pin facts file).
// Prints one line of counts; a fault in the facts fails the build with its sentence.
#include <iostream>

#include "pin_catalogue/pin_facts.hpp"
#include "util/fs.hpp"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: ostrel-apply-pins CATALOGUE FACTS OUT\n";
    return 2;
  }
  auto catalogue = util::read_file(argv[1]);
  auto facts = util::read_file(argv[2]);
  for (const auto* r : {&catalogue, &facts})
    if (!r->ok()) {
      std::cerr << "ostrel-apply-pins: " << lib::fmt_command_error(r->error()) << "\n";
      return 1;
    }
  auto applied = pin_facts::apply(*catalogue, *facts);
  if (!applied.ok()) {
    std::cerr << "ostrel-apply-pins: " << lib::fmt_command_error(applied.error()) << "\n";
    return 1;
  }
  if (auto st = util::write_file_atomic(argv[3], applied->text); !st.ok()) {
    std::cerr << "ostrel-apply-pins: cannot write " << argv[3] << ": " << lib::fmt_command_error(st.error()) << "\n";
    return 1;
  }
  std::cout << "catalogue pins: " << applied->pinned.size() << " pinned from the facts, " << applied->unpinned.size()
            << " not pinned yet\n";
  return 0;
}
