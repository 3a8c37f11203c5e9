# Precompiled headers: the heavy third-party headers (standalone Asio, nlohmann/json, fmt, libcurl
# and, for the test programs, GoogleTest) and the standard headers every module uses are parsed
# once per build instead of once per source file. GCC takes a precompiled header only under the
# options and definitions it was made with, so two holder targets make one each: ostrel_pch with
# the options of the modules, ostrel_test_pch with those of the test programs. Modules and test
# programs reuse them (REUSE_FROM). A source file whose options differ still compiles: GCC then
# reads the headers as text (-Winvalid-pch says so).
# Off by default (-DOSTREL_PCH=ON to use it): on the sanitizer build of the tests it saved about a
# tenth of a clean build without ccache, while objects grew (they carry the debug information of
# the precompiled headers) on a disk the builds share. GCC only: clang (the fuzz build) goes without.
option(OSTREL_PCH "Precompile the heavy third-party headers (GCC)" OFF)
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(OSTREL_PCH OFF)
endif()

set(OSTREL_PCH_HEADERS
  <algorithm> <atomic> <chrono> <cstdint> <filesystem> <functional> <map> <memory> <mutex> <optional>
  <string> <string_view> <thread> <unordered_map> <utility> <variant> <vector>
  <asio/any_io_executor.hpp> <asio/awaitable.hpp> <asio/co_spawn.hpp> <asio/detached.hpp>
  <asio/io_context.hpp> <asio/post.hpp> <asio/redirect_error.hpp> <asio/steady_timer.hpp>
  <asio/this_coro.hpp> <asio/thread_pool.hpp> <asio/use_awaitable.hpp>
  <nlohmann/json.hpp> <fmt/format.h> <curl/curl.h>)

# ostrel_pch_holder(NAME HEADERS... ): an object library of one empty source that makes the
# precompiled header for C++ (C sources of a reusing target go without).
function(ostrel_pch_holder name)
  add_library(${name} OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch_holder.cpp)
  foreach(header ${ARGN})
    target_precompile_headers(${name} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
  endforeach()
endfunction()

if(OSTREL_PCH)
  # ccache caches a source that uses a precompiled header only when it may take the header's
  # definitions and times as they are, and with the preprocessed form naming the header instead
  # of holding its text.
  if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  endif()
  target_compile_options(ostrel_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
  ostrel_pch_holder(ostrel_pch ${OSTREL_PCH_HEADERS})
  target_link_libraries(ostrel_pch PRIVATE ostrel_options nlohmann_json::nlohmann_json fmt::fmt CURL::libcurl)
  if(OSTREL_TESTS)
    ostrel_pch_holder(ostrel_test_pch ${OSTREL_PCH_HEADERS} <gtest/gtest.h>)
    target_link_libraries(ostrel_test_pch PRIVATE ostrel_options nlohmann_json::nlohmann_json fmt::fmt CURL::libcurl
      GTest::gtest)
  endif()
endif()

# ostrel_use_pch(TARGET HOLDER DEPS...): TARGET reuses the holder's precompiled header when there
# is one. Not for what links the window: its GTK flags define _REENTRANT, under which GCC refuses it.
function(ostrel_use_pch target holder)
  if(NOT OSTREL_PCH OR NOT TARGET ${holder} OR "ostrel_shell" IN_LIST ARGN OR "PkgConfig::WEBKIT" IN_LIST ARGN)
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${holder})
endfunction()
