# Shared build settings and the helpers every module uses.
add_library(ostrel_options INTERFACE)
target_compile_options(ostrel_options INTERFACE
  -Wall -Wextra -Wpedantic -Wno-missing-field-initializers
  $<$<COMPILE_LANGUAGE:CXX>:-Wno-changes-meaning>)
target_compile_definitions(ostrel_options INTERFACE
  ASIO_STANDALONE ASIO_SEPARATE_COMPILATION ASIO_NO_DEPRECATED)
if(OSTREL_SANITIZE)
  target_compile_options(ostrel_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(ostrel_options INTERFACE -fsanitize=address,undefined)
endif()

# The test and fuzz builds link about a hundred large sanitizer programs; lld links them in under
# half the CPU of the default linker. On only where lld is installed.
option(OSTREL_LLD "Link with lld when it is installed" OFF)
if(OSTREL_LLD)
  find_program(OSTREL_LLD_PROGRAM ld.lld)
  if(OSTREL_LLD_PROGRAM)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# ostrel_module(NAME SOURCES ... DEPS ...): a static library ostrel_NAME, declared in src/NAME.
set(OSTREL_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)
function(ostrel_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_library(ostrel_${name} STATIC ${M_SOURCES})
  target_link_libraries(ostrel_${name} PUBLIC ostrel_options ${M_DEPS})
  # Its headers, as "name/header.hpp", reach only the targets that link it: a folder of its own
  # holding one link to the module's source folder.
  set(include_dir ${OSTREL_INCLUDE_ROOT}/${name})
  file(MAKE_DIRECTORY ${include_dir})
  file(REMOVE ${include_dir}/${name})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_dir}/${name} SYMBOLIC)
  target_include_directories(ostrel_${name} PUBLIC ${include_dir})
  ostrel_use_pch(ostrel_${name} ostrel_pch ${M_DEPS})
endfunction()

# ostrel_test(NAME SOURCES ... DEPS ...): a GoogleTest program whose cases CTest lists one by one.
function(ostrel_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(test_${name} ${T_SOURCES})
  target_link_libraries(test_${name} PRIVATE ostrel_options ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # The header-only helpers (block_on.hpp, test_state.hpp; support/call.hpp …) for every test
  # program; linking ostrel_test_support adds the program's own home.
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/fakes
    ${CMAKE_BINARY_DIR}/include/test_support)
  ostrel_use_pch(test_${name} ostrel_test_pch ${T_DEPS})
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "OSTREL_SOURCE_DIR=${CMAKE_SOURCE_DIR};OSTREL_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()
