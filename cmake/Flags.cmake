# Flags for every target of the project.
#
# -ffp-contract=off and no -ffast-math: the libraries fix the order and the
# precision of their floating-point steps, so the compiler may neither fuse
# a multiply into an add nor reassociate.
add_compile_options(-ffp-contract=off -Wall -Wextra)

find_package(OpenMP REQUIRED)
link_libraries(OpenMP::OpenMP_CXX)
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:${OpenMP_CXX_FLAGS}>
                    $<$<COMPILE_LANGUAGE:C>:${OpenMP_C_FLAGS}>)

# float-cast-overflow is not part of GCC's "undefined": a float converted to
# an integer that cannot hold it is checked by name, with both compilers.
if(MASQUER_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# Fuzzing: every target is compiled with libFuzzer's coverage hooks, so the
# libraries a fuzz entry reaches guide the search; only the entries link
# libFuzzer itself (tests/fuzz).
if(MASQUER_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "MASQUER_FUZZ needs Clang (use the fuzz preset)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=fuzzer-no-link)
endif()

# masquer_test_paths(<target>): the one way a test program finds its files,
# compiled in so that it runs the same from CTest and by hand:
# MASQUER_SOURCE_DIR (the source tree), MASQUER_BINARY_DIR (the build tree,
# for scratch files) and MASQUER_DATA_DIR (the generated data folder).
function(masquer_test_paths target)
  target_compile_definitions(${target} PRIVATE
    MASQUER_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    MASQUER_BINARY_DIR="${PROJECT_BINARY_DIR}"
    MASQUER_DATA_DIR="${MASQUER_DATA_DIR}")
endfunction()

# masquer_add_test(<name> SOURCES ... LIBS ...): one GoogleTest executable,
# registered with CTest test by test.
include(GoogleTest)
function(masquer_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  masquer_test_paths(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt: an
# area's tests, benchmarks or tool join the build once their folder exists.
function(masquer_add_subfolders)
  file(GLOB entries LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir IN LISTS entries)
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
