# Helpers that keep each folder's CMakeLists.txt to a few lines.
#
# A top-level folder (platform, core, web_model, ...) holds sub-folders, one
# concern each. Every sub-folder is a static library named <folder>_<sub>;
# the folder itself is an INTERFACE library that links all of them.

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

# kavet_library(<name> SOURCES ... [LIBS ...]): a static library whose headers
# are included from the repository root ("platform/rtl/exceptions.h").
function(kavet_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# kavet_test(<name> LABEL <folder> SOURCES ... [LIBS ...]): a GoogleTest binary
# registered with CTest as one test, labelled by the folder it tests.
function(kavet_test name)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABEL}" TIMEOUT ${ARG_TIMEOUT}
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
