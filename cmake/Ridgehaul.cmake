# ridgehaul_pch_target(<target> <headers>...): a target of its own that builds a precompiled
# header from <headers> once, for others to reuse; they must then be compiled with the same flags
# (they are: all flags are global).
function(ridgehaul_pch_target target)
  set(source ${CMAKE_BINARY_DIR}/${target}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Compiles a shared precompiled header.\n")
  endif()
  add_library(${target} STATIC ${source})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_precompile_headers(${target} PRIVATE ${ARGN})
endfunction()

# The shared precompiled header (RIDGEHAUL_PCH), reused by every library, and the tests' own: the
# same headers and the test framework's, which every test file includes, parsed once instead of
# once per test file.
if(RIDGEHAUL_PCH)
  ridgehaul_pch_target(ridgehaul_pch ${CMAKE_SOURCE_DIR}/cmake/PrecompiledHeader.h)
  ridgehaul_pch_target(ridgehaul_test_pch ${CMAKE_SOURCE_DIR}/cmake/PrecompiledHeader.h
                       <gtest/gtest.h> <gmock/gmock.h>)
  target_link_libraries(ridgehaul_test_pch PRIVATE GTest::gtest GTest::gmock)
endif()

# ridgehaul_use_pch(<target> [TESTS]): compiles <target> with the shared precompiled header, or
# with the tests' one (TESTS: the target links the test framework).
function(ridgehaul_use_pch target)
  cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
  if(RIDGEHAUL_PCH AND ARG_TESTS)
    target_precompile_headers(${target} REUSE_FROM ridgehaul_test_pch)
  elseif(RIDGEHAUL_PCH)
    target_precompile_headers(${target} REUSE_FROM ridgehaul_pch)
  endif()
endfunction()

# ridgehaul_library(<target> [DEPS <targets>...])
# One library per folder: every .cpp of the current folder (recursively) is a source, and
# includes are by path from the repository root.
function(ridgehaul_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    ridgehaul_use_pch(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# ridgehaul_test(<folder-under-tests> DEPS <targets>...)
# One test executable per folder of tests/, discovered by ctest.
function(ridgehaul_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  # Compiled eight files at a time (a unity build): the test framework's and the engine's templates
  # are then instantiated once per batch, not once per file, which took a fifth off the whole
  # build's processor time. So two test files of one folder must not define the same name in
  # their anonymous namespaces. GCC's warning about types from such a namespace in an included file
  # is about headers and does not apply.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  ridgehaul_use_pch(${name} TESTS)
  # Test files are assertions and set-up that run once: at -O1 they compile in three quarters of the
  # time, and the code under test keeps the build's own optimisation.
  if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
    target_compile_options(${name} PRIVATE -O1)
  endif()
  # Screenshots of the tests go to a documents folder of the build, never the user's own.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
                       ENVIRONMENT "XDG_DOCUMENTS_DIR=${CMAKE_BINARY_DIR}/test-documents")
endfunction()
include(GoogleTest)
