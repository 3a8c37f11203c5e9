// Applies the pin facts file (src/drops/pins/catalogue-pins.json: what public sources quote
// about each pinned build) to the catalogue text, at build time, so that the facts file is the one
// place the pins live. Needs nothing of the catalogue module: the catalogue's text is its output.
//
// An entry is pinned from its facts when they give a file name and a SHA-512 and either
//  - a size and an address ("complete": the pin as the launcher has always had it),
//  - an address quoted by a source ("quoted": size unknown), or
//  - the project and version ids, from which the mod CDN's address is composed ("composed": size
//    unknown).
// A pin of unknown size is written with "size": null. Every pinned entry gets the key "pin" with
// its kind; the launcher's reader skips it. Entries the facts cannot pin keep "not pinned yet".
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace pin_facts {

enum class PinSource { complete, quoted, composed };

// "complete", "quoted" or "composed": the value of an entry's "pin" key.
const char* source_text(PinSource source);

struct Applied {
  std::string text;                   // the catalogue text with the pins (two-space indent, final newline)
  std::vector<std::string> pinned;    // "<drop> <slug> <kind>" in catalogue order
  std::vector<std::string> unpinned;  // "<drop> <slug>" of the entries still "not pinned yet"
};

// The mod CDN's address of a file: https://cdn.modrinth.com/data/{project}/versions/{version}/{file},
// the file name's plus signs written %2B (the form every quoted address has). Checks nothing.
std::string cdn_address(std::string_view project, std::string_view version, std::string_view filename);

// Fills the catalogue's entries from the facts. Fails (kind json for text that does not parse,
// state otherwise, naming the drop and slug) on facts that contradict the catalogue or break its
// rules: a drop or slug the catalogue lacks, another version number, an entry given twice, an
// entry the catalogue text pins itself, a SHA-512 that is not 128 lower-case hex digits, a file
// name that is unsafe, does not end in ".jar" or holds characters outside letters, digits and
// ". _ - +", an address off the mod CDN's file form or not naming the file, ids that differ from
// the address's, a project id that differs between drops, a size that is not a positive integer,
// or an icon that differs from the catalogue's.
lib::Result<Applied> apply(std::string_view catalogue_text, std::string_view facts_text);

}  // namespace pin_facts
