// Build-time tool: turns a file into a C++ source holding its bytes, so data files (the mod
// catalogue, the in-game mod jar) travel inside the executable.
//   ostrel_embed <input file or "-" for none> <output .cpp> <namespace> <function>
// The source defines `std::string_view <namespace>::<function>()` returning the bytes.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: ostrel_embed <input|-> <output.cpp> <namespace> <function>\n";
    return 2;
  }
  std::string input = argv[1], output = argv[2], ns = argv[3], fn = argv[4];
  std::string bytes;
  if (input != "-") {
    std::ifstream in(input, std::ios::binary);
    if (!in) {
      std::cerr << "ostrel_embed: cannot read " << input << "\n";
      return 1;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::ostringstream out;
  out << "// Generated at build time from " << (input == "-" ? std::string("nothing") : input)
      << "; do not edit.\n#include <string_view>\n\nnamespace " << ns << " {\n\nstd::string_view " << fn
      << "() {\n  static const char data[] =\n";
  // Printable ASCII stays as it is; everything else becomes a three-digit octal escape, which can
  // never swallow the character after it.
  const std::size_t per_line = 96;
  out << "      \"";
  std::size_t col = 0;
  for (unsigned char c : bytes) {
    if (col >= per_line) {
      out << "\"\n      \"";
      col = 0;
    }
    if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"' && c != '?') {
      out << static_cast<char>(c);
      ++col;
    } else {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\%03o", c);
      out << esc;
      col += 4;
    }
  }
  out << "\";\n  return std::string_view(data, sizeof(data) - 1);\n}\n\n}  // namespace " << ns << "\n";
  std::string text = out.str();
  // Rewrite only when the content changed, so dependants don't rebuild needlessly.
  {
    std::ifstream old(output, std::ios::binary);
    if (old) {
      std::string prev((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
      if (prev == text) return 0;
    }
  }
  std::ofstream o(output, std::ios::binary | std::ios::trunc);
  o << text;
  if (!o) {
    std::cerr << "ostrel_embed: cannot write " << output << "\n";
    return 1;
  }
  return 0;
}
