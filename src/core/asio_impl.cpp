// The one translation unit that compiles standalone Asio's implementation.
#include <asio/impl/src.hpp>
