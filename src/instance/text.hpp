// The text and file helpers the instance code uses, under its own namespace.
#pragma once
#include "util/text.hpp"

namespace instance {

using util::read_regular_file;
using util::trim_unicode_space;
using util::valid_utf8;

}  // namespace instance
