// Standalone Asio's TLS implementation, compiled once for the fake services.
#include <asio/ssl/impl/src.hpp>
