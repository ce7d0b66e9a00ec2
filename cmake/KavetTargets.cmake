# Helpers that keep each folder's CMakeLists.txt to a few lines, and the
# builds CI runs besides the plain one (ThreadSanitizer, the fuzz build).
#
# A top-level folder (platform, core, web_model, ...) holds sub-folders, one
# concern each. Every sub-folder is a static library named <folder>_<sub>;
# the folder itself is an INTERFACE library that links all of them.

option(KAVET_TSAN "Build with ThreadSanitizer (make test-tsan builds only the concurrent tests)" OFF)
if(KAVET_TSAN)
  if(KAVET_SANITIZE OR KAVET_FUZZ)
    message(FATAL_ERROR "KAVET_TSAN cannot be combined with KAVET_SANITIZE or KAVET_FUZZ")
  endif()
  # -Wno-tsan: Asio's standalone fences, which the sanitizer does not model, warn in every
  # file that includes it.
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -Wno-tsan)
  add_link_options(-fsanitize=thread)
endif()
if(KAVET_FUZZ)
  # Undefined behaviour stops the fuzzer like a crash. The one check left
  # recoverable is the one RapidJSON's own stack trips (a zero offset added
  # to its null buffer); scripts/run-fuzzers.sh suppresses that report by
  # file and makes every other report fatal (halt_on_error).
  add_compile_options(-fno-sanitize-recover=undefined -fsanitize-recover=pointer-overflow)
endif()

# The test binaries that run threads against each other: the ThreadSanitizer
# build (make test-tsan) builds and runs only these, labelled "concurrent".
set(KAVET_CONCURRENT_TESTS
    platform_dbx_tests
    platform_web_tests
    appserver_client_connection_tests
    appserver_client_command_channel_tests
    appserver_client_server_methods_tests
    tools_appserver_sim_tests
    gateway_request_handler_tests
    e2e_gateway_tests
    e2e_lock_isolation_tests
    e2e_new_connections_tests
    e2e_edge_table_tests)
add_custom_target(concurrent_tests)

# kavet_child_folders(<var>): the sub-folders of the current folder that have
# a CMakeLists.txt, in name order.
function(kavet_child_folders var)
  file(GLOB entries RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT entries)
  set(children "")
  foreach(entry ${entries})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${entry}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${entry}/CMakeLists.txt)
      list(APPEND children ${entry})
    endif()
  endforeach()
  set(${var} ${children} PARENT_SCOPE)
endfunction()

# kavet_add_subfolders(<folder>): adds every sub-folder that has a CMakeLists.txt
# and creates the INTERFACE library <folder> over the libraries they define.
function(kavet_add_subfolders folder)
  add_library(${folder} INTERFACE)
  kavet_child_folders(children)
  foreach(child ${children})
    add_subdirectory(${child})
    if(TARGET ${folder}_${child})
      target_link_libraries(${folder} INTERFACE ${folder}_${child})
    endif()
  endforeach()
endfunction()

# kavet_add_children(): adds every sub-folder that has a CMakeLists.txt (one
# program, tool or benchmark each), without a library over them.
function(kavet_add_children)
  kavet_child_folders(children)
  foreach(child ${children})
    add_subdirectory(${child})
  endforeach()
endfunction()

# A library's or test binary's source files compile in batches (a unity
# build): each batch is one file of the build folder that includes several of
# them, so the heavy headers (Beast, Asio, the standard library) are read once
# per batch instead of once per file; a cold build takes about half the CPU.
# The batch files include the sources by their path from the repository root,
# so a second clone finds them in the compiler cache. Names in a file's
# anonymous namespace must be unique within its target; a target whose files
# cannot share a batch says NO_UNITY. Turn it off (-DKAVET_UNITY=OFF) to work
# on one file with tools that need a compile command per source file.
option(KAVET_UNITY "Compile each library's sources in batches (unity build)" ON)
set(KAVET_UNITY_BATCH 8 CACHE STRING "Source files per batch of the unity build")
if(KAVET_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Included by a batch, a source file counts as a header to g++, which then
  # warns about a class of its own that holds a type of its anonymous namespace.
  add_compile_options(-Wno-subobject-linkage)
endif()

# kavet_compiled_sources(<name> <out-var> <no-unity> <sources...>): what a
# target compiles: the batch files of its C++ sources (other sources pass
# through), or the sources themselves without a unity build.
function(kavet_compiled_sources name out_var no_unity)
  list(LENGTH ARGN source_count)
  if(NOT KAVET_UNITY OR no_unity OR source_count LESS 2)
    set(${out_var} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  set(compiled "")
  set(includes "")
  foreach(source ${ARGN})
    get_filename_component(absolute ${source} ABSOLUTE)
    if(absolute MATCHES "\\.cpp$")
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${absolute})
      list(APPEND includes "#include \"${relative}\"\n")
    else()
      list(APPEND compiled ${source})
    endif()
  endforeach()
  list(LENGTH includes include_count)
  set(index 0)
  set(first 0)
  while(first LESS include_count)
    list(SUBLIST includes ${first} ${KAVET_UNITY_BATCH} batch)
    string(JOIN "" content ${batch})
    set(file ${CMAKE_CURRENT_BINARY_DIR}/unity/${name}_${index}.cpp)
    file(CONFIGURE OUTPUT ${file} CONTENT "${content}")
    list(APPEND compiled ${file})
    math(EXPR index "${index} + 1")
    math(EXPR first "${first} + ${KAVET_UNITY_BATCH}")
  endwhile()
  set(${out_var} ${compiled} PARENT_SCOPE)
endfunction()

# kavet_library(<name> SOURCES ... [LIBS ...] [NO_UNITY]): a static library
# whose headers are included from the repository root
# ("platform/rtl/exceptions.h").
function(kavet_library name)
  cmake_parse_arguments(ARG "NO_UNITY" "" "SOURCES;LIBS" ${ARGN})
  kavet_compiled_sources(${name} sources "${ARG_NO_UNITY}" ${ARG_SOURCES})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# kavet_test_flags(<target>): what sets a test's own code apart from the code
# it tests: it is not optimised (the libraries it tests are, as the build type
# says; optimising the tests' tables and assertions took a third of a cold
# build), and in the sanitizer build it carries no fuzzing coverage (no
# fuzzer runs it, and it costs the big table tests minutes to compile).
function(kavet_test_flags target)
  target_compile_options(${target} PRIVATE -O0)
  if(KAVET_FUZZ)
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
endfunction()

# kavet_test(<name> LABEL <folder> SOURCES ... [LIBS ...] [NO_UNITY]): a
# GoogleTest binary registered with CTest as one test, labelled by the folder
# it tests; its sources compile in batches as a library's do.
function(kavet_test name)
  cmake_parse_arguments(ARG "NO_UNITY" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  kavet_compiled_sources(${name} sources "${ARG_NO_UNITY}" ${ARG_SOURCES})
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  kavet_test_flags(${name})
  if(KAVET_PCH)
    target_precompile_headers(${name} REUSE_FROM kavet_test_pch)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(labels ${ARG_LABEL})
  if(name IN_LIST KAVET_CONCURRENT_TESTS)
    list(APPEND labels concurrent)
    add_dependencies(concurrent_tests ${name})
  endif()
  # ctest -j starts the costliest tests first; before it has timed a run, the
  # end-to-end tests (which start the programs) are taken as the slowest.
  set(cost 1)
  if(ARG_LABEL STREQUAL "e2e")
    set(cost 100)
  elseif(name IN_LIST KAVET_CONCURRENT_TESTS)
    set(cost 10)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT ${ARG_TIMEOUT} COST ${cost}
    ENVIRONMENT "KAVET_SOURCE_DIR=${PROJECT_SOURCE_DIR};KAVET_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# kavet_fuzzer(<name> SOURCES ... [LIBS ...]): a libFuzzer target, built only
# with -DKAVET_FUZZ=ON and clang.
function(kavet_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT KAVET_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  add_dependencies(fuzzers ${name})
endfunction()

# kavet_benchmark(<name> SOURCES ... [LIBS ...]): a Google Benchmark binary, run by hand.
function(kavet_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT KAVET_BENCH)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark Threads::Threads)
endfunction()

if(KAVET_FUZZ)
  # `cmake --build <dir> --target fuzzers` builds only the fuzzers and what they link.
  add_custom_target(fuzzers)
endif()

# GoogleTest's and GoogleMock's headers cost every test file seconds; they are
# compiled once, here, and every test binary reuses the result. The target
# holds only the flags every test binary has, so that the header stays valid
# for all of them. clang's header must not record the time it was made:
# ccache hands it to other clones, whose generated header is newer.
option(KAVET_PCH "Precompile GoogleTest's headers once for every test binary" ON)
if(KAVET_PCH)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/kavet_test_pch.cpp
    CONTENT "// Builds the test binaries' precompiled header.\n")
  add_library(kavet_test_pch OBJECT ${PROJECT_BINARY_DIR}/kavet_test_pch.cpp)
  target_link_libraries(kavet_test_pch PRIVATE GTest::gtest GTest::gmock Threads::Threads)
  target_precompile_headers(kavet_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  kavet_test_flags(kavet_test_pch)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(kavet_test_pch PRIVATE -Xclang -fno-pch-timestamp)
  endif()
endif()
