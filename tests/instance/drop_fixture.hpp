// One test drop served end to end by the fakes: manifest, a version description with rule,
// argument and duplicate-library cases, its client jar, logging file and libraries, an asset
// index (objects sharing a hash, a 0-byte object), a small Java runtime, Fabric meta and maven
// with ".sha1" sidecars, and a catalogue whose one mod lives on the fake mod CDN.
#pragma once
#include <string>
#include <vector>

#include "drops/catalogue.hpp"
#include "fakes.hpp"

namespace drop_fixture {

inline constexpr const char* kDrop = "26.1";
inline constexpr const char* kLoader = "0.17.2";

struct ServedDrop {
  drops::ModCatalogue catalogue;
  std::vector<std::string> game_libraries;  // class path entries, relative to the libraries folder, in order
  std::string client_sha1;
};

ServedDrop serve_drop(fakes::Server& server);

}  // namespace drop_fixture
