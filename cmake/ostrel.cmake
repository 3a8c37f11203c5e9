# Shared build settings and the helpers every module uses.
add_library(ostrel_options INTERFACE)
target_compile_options(ostrel_options INTERFACE
  -Wall -Wextra -Wpedantic -Wno-missing-field-initializers
  $<$<COMPILE_LANGUAGE:CXX>:-Wno-changes-meaning>)
target_compile_definitions(ostrel_options INTERFACE
  ASIO_STANDALONE ASIO_SEPARATE_COMPILATION ASIO_NO_DEPRECATED)
if(OSTREL_SANITIZE)
  target_compile_options(ostrel_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # The launcher's own code keeps every check but three: null, alignment and pointer-overflow,
  # which guard each pointer use and pointer step. They make more than three quarters of the 66,566
  # check records of one module batch; without them its compile takes 30 s of CPU, not 43, and a
  # test program such as test_launch is 83 MB, not 181, and links in less than half the time.
  # What they would report is reported anyway or does no harm where the tests run: a null pointer
  # used is AddressSanitizer's SEGV with its stack, a step outside an object and the access after it
  # are its overflow report, and on x86-64 a misaligned read still reads the right bytes. The checks that find what nothing else does stay on: vptr (a call or cast through the
  # wrong dynamic type), integer overflow and shifts, bounds, enum and bool values, unreachable code.
  # The tests' own code (the test programs, the fakes, the test support) also drops vptr: what it
  # would catch in a test body, a wrong or null pointer, AddressSanitizer reports there anyway.
  # It also leaves its globals unguarded: AddressSanitizer pads and registers every global at each
  # start, and most of a test object's globals are the records UBSan keeps for its check sites, so
  # each of the ~800 test processes starts faster.
  # The benchmark programs are compiled and linked in this build, never run, so they carry no checks.
  set(light -fno-sanitize=null,alignment,vptr,pointer-overflow --param=asan-globals=0)
  target_compile_options(ostrel_options INTERFACE
    "$<$<PATH:IS_PREFIX,${CMAKE_SOURCE_DIR}/src,$<TARGET_PROPERTY:SOURCE_DIR>>:-fno-sanitize=null,alignment,pointer-overflow>"
    "$<$<PATH:IS_PREFIX,${CMAKE_SOURCE_DIR}/tests,$<TARGET_PROPERTY:SOURCE_DIR>>:${light}>"
    "$<$<PATH:IS_PREFIX,${CMAKE_SOURCE_DIR}/bench,$<TARGET_PROPERTY:SOURCE_DIR>>:-fno-sanitize=all>")
  target_link_options(ostrel_options INTERFACE -fsanitize=address,undefined)
endif()
# ThreadSanitizer (the tsan build of the test programs that run work on several threads); it
# cannot be combined with AddressSanitizer.
option(OSTREL_TSAN "Build with ThreadSanitizer" OFF)
if(OSTREL_TSAN)
  if(OSTREL_SANITIZE)
    message(FATAL_ERROR "OSTREL_TSAN and OSTREL_SANITIZE exclude each other")
  endif()
  # Asio's fenced blocks use std::atomic_thread_fence, which ThreadSanitizer does not model; the
  # scheduler's own locks order the handlers, so GCC's warning about each fence is noise here.
  target_compile_options(ostrel_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer -Wno-tsan)
  target_link_options(ostrel_options INTERFACE -fsanitize=thread)
endif()
# The sanitizer programs are fixed-address executables, not position-independent ones: each of the
# millions of sanitizer check records then needs no relocation, so a program is about a third
# smaller, links in about half the time and starts in half the time (every test case is a process
# of its own). The launcher players get stays position-independent.
if(OSTREL_SANITIZE OR OSTREL_TSAN)
  add_compile_options(-fno-pie)
  add_link_options(-no-pie)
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

# Batches (OSTREL_BATCH, the test and fuzz builds): each module and test program compiles its C++
# sources in groups of eight, one file including the others, so the heavy headers are parsed once
# per group. CMake's own unity build writes absolute paths into those files, which makes every
# checkout's objects miss the shared compiler cache; these name the sources relative to the
# build folder instead. A source marked SKIP_UNITY_BUILD_INCLUSION (it keeps a helper of the same
# name as another's) compiles alone.
option(OSTREL_BATCH "Compile each target's sources in batches" OFF)
set(OSTREL_BATCH_SIZE 8)
if(OSTREL_BATCH)
  # An included source counts as a header to GCC, which then warns about every coroutine frame
  # holding a type of the source's own anonymous namespace; in a batch that is by design.
  target_compile_options(ostrel_options INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endif()
function(ostrel_batch_sources target)
  get_target_property(sources ${target} SOURCES)
  set(kept "")
  set(batched "")
  foreach(src IN LISTS sources)
    get_filename_component(path "${src}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_source_file_property(skip "${src}" SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(generated "${src}" GENERATED)
    string(FIND "${path}" "${CMAKE_SOURCE_DIR}/" at)
    if(NOT path MATCHES "\\.cpp$" OR skip OR generated OR NOT at EQUAL 0)
      list(APPEND kept "${src}")
    else()
      list(APPEND batched "${path}")
    endif()
  endforeach()
  list(LENGTH batched count)
  if(count LESS 2)
    return()
  endif()
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/batches")
  set(index 0)
  set(content "")
  set(in_batch 0)
  foreach(path IN LISTS batched)
    file(RELATIVE_PATH rel "${dir}" "${path}")
    string(APPEND content "#include \"${rel}\"\n")
    math(EXPR in_batch "${in_batch} + 1")
    if(in_batch EQUAL OSTREL_BATCH_SIZE)
      file(CONFIGURE OUTPUT "${dir}/${target}_${index}.cpp" CONTENT "${content}" @ONLY)
      list(APPEND kept "${dir}/${target}_${index}.cpp")
      math(EXPR index "${index} + 1")
      set(content "")
      set(in_batch 0)
    endif()
  endforeach()
  if(in_batch GREATER 0)
    file(CONFIGURE OUTPUT "${dir}/${target}_${index}.cpp" CONTENT "${content}" @ONLY)
    list(APPEND kept "${dir}/${target}_${index}.cpp")
  endif()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept})
endfunction()
# Batches are made at the end of the folder, after its CMakeLists marked the sources that stay apart.
macro(ostrel_batch_later target)
  if(OSTREL_BATCH)
    cmake_language(DEFER CALL ostrel_batch_sources ${target})
  endif()
endmacro()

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
  ostrel_batch_later(ostrel_${name})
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
  ostrel_batch_later(test_${name})
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS test_${name}
               ENVIRONMENT "OSTREL_SOURCE_DIR=${CMAKE_SOURCE_DIR};OSTREL_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()
