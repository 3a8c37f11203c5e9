#include "piston/asset_index.hpp"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "util/record.hpp"

namespace piston {

void AssetIndex::add(std::string_view hash, std::uint64_t size) {
  entries_.push_back({static_cast<std::uint32_t>(hashes_.size()), static_cast<std::uint32_t>(hash.size()), size});
  hashes_.append(hash);
}

namespace {

// The index as the strict record reader sees it; read only for a document the one-pass reader
// does not take, so that its verdict (and its texts) are the ones given.
struct RecordObject {
  std::string hash;
  std::uint64_t size = 0;
};
struct RecordIndex {
  std::unordered_map<std::string, RecordObject> objects;  // a name given twice keeps the later value
};

using util::record::field;
using util::record::required;

constexpr auto record_table(const RecordObject*) {
  return util::record::table<RecordObject>("AssetObject",  //
                                           field("hash", &RecordObject::hash, required),
                                           field("size", &RecordObject::size, required));
}

constexpr auto record_table(const RecordIndex*) {
  return util::record::table<RecordIndex>("AssetIndex", field("objects", &RecordIndex::objects, required));
}

// Containers open at once beyond which the one-pass reader leaves the document to the record
// reader (which has its own limit, higher than any index needs).
constexpr std::size_t kPassDepth = 64;

}  // namespace

// One pass over the document's events, taking exactly the shape the record reader accepts in the
// usual case: an object whose "objects" member (given once) maps names to objects with one string
// "hash" and one unsigned "size"; members of any other name are skipped with their values. At
// anything else it gives up (returns false) and the record reader decides.
struct AssetIndexReader {
  using number_integer_t = nlohmann::json::number_integer_t;
  using number_unsigned_t = nlohmann::json::number_unsigned_t;
  using number_float_t = nlohmann::json::number_float_t;
  using string_t = nlohmann::json::string_t;
  using binary_t = nlohmann::json::binary_t;

  enum class Expect : std::uint8_t {
    root,         // the document's value
    top_key,      // a key of the document's object, or its end
    objects,      // the value of "objects"
    name,         // a name in "objects", or its end
    entry,        // the object a name maps to
    entry_key,    // a key of that object, or its end
    hash,         // the value of "hash"
    size,         // the value of "size"
    done,         // nothing more
  };

  AssetIndex& index;
  std::string names;                          // every name, one after another
  std::vector<std::uint32_t> name_at;         // where each entry's name begins in `names`
  Expect expect = Expect::root;
  Expect after_skip = Expect::root;           // where a skipped value returns to
  std::size_t skipping = 0;                   // containers open inside a skipped value
  bool skip_next = false;                     // the next value is skipped
  bool seen_objects = false;
  bool seen_hash = false;
  bool seen_size = false;
  std::string hash;
  std::uint64_t size = 0;

  // A scalar value where one is read or skipped.
  bool scalar() {
    if (skip_next) {
      if (skipping == 0) {
        skip_next = false;
        expect = after_skip;
      }
      return true;
    }
    return false;
  }
  bool open() {
    if (!skip_next) return false;
    if (++skipping > kPassDepth) return false;
    return true;
  }
  bool close() {
    if (--skipping == 0) {
      skip_next = false;
      expect = after_skip;
    }
    return true;
  }

  bool null() { return scalar(); }
  bool boolean(bool) { return scalar(); }
  bool number_integer(number_integer_t v) {
    if (!skip_next && expect == Expect::size && v >= 0) return number_unsigned(static_cast<number_unsigned_t>(v));
    return scalar();
  }
  bool number_unsigned(number_unsigned_t v) {
    if (skip_next) return scalar();
    if (expect != Expect::size) return false;
    size = v;
    expect = Expect::entry_key;
    return true;
  }
  bool number_float(number_float_t, const string_t&) { return scalar(); }
  bool string(string_t& s) {
    if (skip_next) return scalar();
    if (expect != Expect::hash) return false;
    hash = s;
    expect = Expect::entry_key;
    return true;
  }
  bool binary(binary_t&) { return false; }
  bool start_object(std::size_t) {
    if (skip_next) return open();
    switch (expect) {
      case Expect::root: expect = Expect::top_key; return true;
      case Expect::objects: expect = Expect::name; return true;
      case Expect::entry:
        seen_hash = seen_size = false;
        expect = Expect::entry_key;
        return true;
      default: return false;
    }
  }
  bool start_array(std::size_t) { return skip_next ? open() : false; }
  bool end_array() { return skip_next ? close() : false; }
  bool end_object() {
    if (skip_next) return close();
    switch (expect) {
      case Expect::entry_key:
        if (!seen_hash || !seen_size) return false;
        index.add(hash, size);
        expect = Expect::name;
        return true;
      case Expect::name: expect = Expect::top_key; return true;
      case Expect::top_key:
        if (!seen_objects) return false;
        expect = Expect::done;
        return true;
      default: return false;
    }
  }
  bool key(string_t& k) {
    if (skip_next) return true;  // a key inside a skipped object
    switch (expect) {
      case Expect::top_key:
        if (k == "objects") {
          if (seen_objects) return false;
          seen_objects = true;
          expect = Expect::objects;
        } else {
          skip(Expect::top_key);
        }
        return true;
      case Expect::name:
        name_at.push_back(static_cast<std::uint32_t>(names.size()));
        names.append(k);
        expect = Expect::entry;
        return true;
      case Expect::entry_key:
        if (k == "hash") {
          if (seen_hash) return false;
          seen_hash = true;
          expect = Expect::hash;
        } else if (k == "size") {
          if (seen_size) return false;
          seen_size = true;
          expect = Expect::size;
        } else {
          skip(Expect::entry_key);
        }
        return true;
      default: return false;
    }
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) { return false; }

  void skip(Expect back) {
    skip_next = true;
    skipping = 0;
    after_skip = back;
  }

  // A name given more than once keeps its last entry only.
  void drop_repeated_names() {
    const std::size_t n = name_at.size();
    auto name = [&](std::uint32_t i) {
      const std::size_t end = i + 1 < n ? name_at[i + 1] : names.size();
      return std::string_view(names).substr(name_at[i], end - name_at[i]);
    };
    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return name(a) < name(b); });
    std::vector<bool> dropped(n, false);
    bool any = false;
    for (std::size_t k = 0; k + 1 < n; ++k)
      if (name(order[k]) == name(order[k + 1])) dropped[order[k]] = any = true;
    if (!any) return;
    std::size_t w = 0;
    for (std::size_t i = 0; i < n; ++i)
      if (!dropped[i]) index.entries_[w++] = index.entries_[i];
    index.entries_.resize(w);
  }
};

lib::Result<AssetIndex> parse_asset_index(std::string_view bytes) {
  {
    AssetIndex index;
    AssetIndexReader reader{index};
    bool taken = false;
    try {
      taken = nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &reader, nlohmann::json::input_format_t::json,
                                        true, false) &&
              reader.expect == AssetIndexReader::Expect::done;
    } catch (const std::exception&) {
      taken = false;
    }
    if (taken) {
      reader.drop_repeated_names();
      return index;
    }
  }
  OSTREL_TRY(RecordIndex read, util::record::parse<RecordIndex>(bytes));
  AssetIndex index;
  for (const auto& [name, object] : read.objects) index.add(object.hash, object.size);
  return index;
}

}  // namespace piston
