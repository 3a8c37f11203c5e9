// Reading the settings records from JSON and writing them as JSON.
//
// Reading: an object by key (exact names; unknown keys skipped; a missing key takes its default)
// or an array by position (shorter leaves defaults, longer fails). Strict by type: null only where
// a value is optional, memory_mib a u32 integer, size a u64 integer. The first fault ends the read.
// Two sources differ slightly:
//   Source::file     document order; a key repeated in one record fails ("duplicate field `x`");
//   Source::payload  the page's already-parsed value: keys in ascending byte order, one value per
//                    key (a repeated key keeps its last value, as a parsed object would).
// Inside a map a repeated key keeps its later value in both.
//
// Writing: every key of every record, in declaration order, absent values as null.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "settings/record.hpp"
#include "util/json.hpp"

namespace settings {

enum class Source { file, payload };

lib::Result<Settings> read_settings(const util::json::Value& v, Source source);
lib::Result<std::vector<ExtraMod>> parse_extra_mods(const util::json::Value& v, Source source = Source::file);
lib::Result<std::map<std::string, ExtraPin>> parse_extra_pins(const util::json::Value& v,
                                                              Source source = Source::file);
lib::Result<std::map<std::string, AccountOverrides>> parse_account_settings(const util::json::Value& v,
                                                                             Source source = Source::file);

util::json::Json to_json(const Settings& s);
util::json::Json to_json(const ExtraMod& m);
util::json::Json to_json(const ExtraPin& p);
util::json::Json to_json(const AccountOverrides& o);
// Adds the entries "extra_mods" and "account_settings" to a settings object being written.
void write_extra_mods(util::json::Json& object, const std::vector<ExtraMod>& mods);
void write_account_settings(util::json::Json& object, const std::map<std::string, AccountOverrides>& accounts);

}  // namespace settings
