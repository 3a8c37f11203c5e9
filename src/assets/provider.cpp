/*
 * Fills the table either from the arrays built into the executable or from files given in memory,
 * and answers lookups from it. Both ways end with the same layout: views of path and compressed
 * bytes, sorted by path because find uses a binary search. The bytes stay compressed, and each get
 * unpacks its file anew.
 */
#include "assets/provider.hpp"

#include <brotli/decode.h>

#include <algorithm>

#include "assets/embedded_table.hpp"
#include "assets/pack.hpp"

namespace assets {

std::optional<std::string> brotli_decompress(std::string_view compressed) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!state) return std::nullopt;
  std::string out;
  out.reserve(compressed.size());
  const auto* next_in = reinterpret_cast<const std::uint8_t*>(compressed.data());
  std::size_t avail_in = compressed.size();
  std::uint8_t chunk[4096];
  BrotliDecoderResult result;
  // The whole input is offered at once, so a request for more input means the stream is cut short;
  // it ends the loop and is refused below. Each round adds only the part of the chunk that was
  // filled: with 1000 of 4096 bytes left over, 3096 are appended.
  do {
    std::uint8_t* next_out = chunk;
    std::size_t avail_out = sizeof chunk;
    result = BrotliDecoderDecompressStream(state, &avail_in, &next_in, &avail_out, &next_out, nullptr);
    out.append(reinterpret_cast<const char*>(chunk), sizeof chunk - avail_out);
  } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
  BrotliDecoderDestroyInstance(state);
  // Trailing bytes after the stream's end count as damage too.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || avail_in != 0) return std::nullopt;
  return out;
}

Provider Provider::embedded() {
  Provider p;
  using namespace generated;
  // The entries point straight into the built-in arrays, which live as long as the program, so
  // owned_ stays empty. The order is taken as it comes: the build must have sorted the files by
  // path.
  p.files_.reserve(file_count);
  for (std::size_t i = 0; i < file_count; ++i)
    p.files_.push_back({files[i].path, {reinterpret_cast<const char*>(files[i].data), files[i].compressed_size}});
  for (std::size_t i = 0; i < global_hash_count; ++i) p.global_hashes_.emplace_back(global_hashes[i]);
  for (std::size_t i = 0; i < page_hash_count; ++i)
    p.page_hashes_[page_hashes[i].page].emplace_back(page_hashes[i].source);
  return p;
}

Provider Provider::from_files(const std::vector<std::pair<std::string, std::string>>& files) {
  Provider p;
  // Holds path and compressed bytes in turn, as the backing store for the views in files_.
  auto owned = std::make_shared<std::vector<std::string>>();
  owned->reserve(files.size() * 2);
  for (const auto& [path, content] : files) {
    if (is_script_path(path)) p.global_hashes_.push_back(script_hash_source(content));
    if (path.size() > 5 && path.ends_with(".html"))
      for (std::string_view script : inline_scripts(content)) p.page_hashes_[path].push_back(script_hash_source(script));
    owned->push_back(path);
    owned->push_back(brotli_compress(content));
  }
  // Views are taken only now that the vector has its final size, as a reallocation would move the
  // strings under them. Two files make four strings, paired as (0, 1) and (2, 3).
  for (std::size_t i = 0; i < owned->size(); i += 2) p.files_.push_back({(*owned)[i], (*owned)[i + 1]});
  std::sort(p.files_.begin(), p.files_.end(), [](const PackedFile& a, const PackedFile& b) { return a.path < b.path; });
  std::sort(p.global_hashes_.begin(), p.global_hashes_.end());
  // Moving the pointer leaves the strings where they are, and copies of the provider share them,
  // so the views stay valid.
  p.owned_ = std::move(owned);
  return p;
}

const PackedFile* Provider::find(std::string_view path) const {
  auto it = std::lower_bound(files_.begin(), files_.end(), path,
                             [](const PackedFile& f, std::string_view p) { return f.path < p; });
  // lower_bound gives the first path not less than the one asked for, which may be a different
  // file, hence the second test.
  if (it == files_.end() || it->path != path) return nullptr;
  return &*it;
}

bool Provider::contains(std::string_view path) const { return find(path) != nullptr; }

std::optional<std::string> Provider::get(std::string_view path) const {
  const PackedFile* f = find(path);
  if (!f) return std::nullopt;
  return brotli_decompress(f->compressed);
}

std::vector<std::string> Provider::script_hashes(std::string_view page) const {
  std::vector<std::string> out = global_hashes_;
  if (auto it = page_hashes_.find(page); it != page_hashes_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
  return out;
}

}  // namespace assets
