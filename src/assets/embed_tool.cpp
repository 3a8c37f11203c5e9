// Build-time tool: compresses every file under the web UI's build folder with Brotli and writes a
// C++ source holding the file table and the script hashes.
//   ostrel-embed-assets <ui folder> <output .cpp> <stamp file>
// The output is replaced only when its text changes (the stamp is always touched), so a UI build
// with the same content does not recompile the launcher.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "assets/pack.hpp"

namespace fs = std::filesystem;

namespace {

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A C++ string literal for plain ASCII text (paths and hashes).
std::string literal(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

struct Entry {
  std::string path;  // "/index.html"
  std::string compressed;
  std::size_t size;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: ostrel-embed-assets <ui folder> <output .cpp> <stamp file>\n";
    return 2;
  }
  try {
    fs::path root = argv[1];
    std::vector<Entry> entries;
    std::vector<std::string> global_hashes;
    std::map<std::string, std::vector<std::string>> page_hashes;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
      if (!item.is_regular_file()) continue;
      std::string rel = fs::relative(item.path(), root).generic_string();
      std::string path = "/" + rel;
      std::string content = read_all(item.path());
      if (assets::is_script_path(path)) global_hashes.push_back(assets::script_hash_source(content));
      if (path.size() > 5 && path.substr(path.size() - 5) == ".html") {
        for (std::string_view script : assets::inline_scripts(content))
          page_hashes[path].push_back(assets::script_hash_source(script));
      }
      entries.push_back({path, assets::brotli_compress(content), content.size()});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
    std::sort(global_hashes.begin(), global_hashes.end());

    std::ostringstream out;
    out << "// Generated at build time from the web UI's files. Do not edit.\n"
        << "#include \"assets/embedded_table.hpp\"\n\nnamespace assets::generated {\n\nnamespace {\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
      out << "const unsigned char data_" << i << "[] = {";
      const std::string& c = entries[i].compressed;
      for (std::size_t k = 0; k < c.size(); ++k) {
        if (k % 24 == 0) out << "\n";
        out << static_cast<unsigned>(static_cast<unsigned char>(c[k])) << ",";
      }
      out << "\n};\n";
    }
    out << "}  // namespace\n\nextern const TableFile files[] = {\n";
    for (std::size_t i = 0; i < entries.size(); ++i)
      out << "  {" << literal(entries[i].path) << ", data_" << i << ", sizeof data_" << i << ", "
          << entries[i].size << "},\n";
    if (entries.empty()) out << "  {nullptr, nullptr, 0, 0},\n";
    out << "};\nextern const std::size_t file_count = " << entries.size() << ";\n\n";
    out << "extern const char* const global_hashes[] = {\n";
    for (const auto& h : global_hashes) out << "  " << literal(h) << ",\n";
    if (global_hashes.empty()) out << "  nullptr,\n";
    out << "};\nextern const std::size_t global_hash_count = " << global_hashes.size() << ";\n\n";
    std::size_t page_count = 0;
    out << "extern const TablePageHash page_hashes[] = {\n";
    for (const auto& [page, list] : page_hashes)
      for (const auto& h : list) {
        out << "  {" << literal(page) << ", " << literal(h) << "},\n";
        ++page_count;
      }
    if (page_count == 0) out << "  {nullptr, nullptr},\n";
    out << "};\nextern const std::size_t page_hash_count = " << page_count << ";\n\n}  // namespace assets::generated\n";

    fs::path target = argv[2];
    std::string text = out.str();
    std::error_code ec;
    { std::ofstream stamp(argv[3], std::ios::trunc); }
    if (fs::exists(target, ec) && read_all(target) == text) return 0;
    fs::path tmp = target;
    tmp += ".tmp";
    {
      std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
      f << text;
      if (!f) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, target);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "ostrel-embed-assets: " << e.what() << "\n";
    return 1;
  }
}
