# Helpers shared by every folder's CMakeLists.txt.

# Adds every direct child folder of DIR that has a CMakeLists.txt, so a new
# layer, test folder or benchmark folder needs no edit of a shared file.
function(jix_add_child_dirs dir)
  file(GLOB children LIST_DIRECTORIES true "${dir}/*")
  list(SORT children)
  foreach(child ${children})
    get_filename_component(name ${child} NAME)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt
       AND NOT name STREQUAL "support" AND NOT name STREQUAL "platform")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Registers a platform library so that jixcore links it.
function(jix_platform_library target)
  set_property(GLOBAL APPEND PROPERTY JIX_PLATFORM_LIBS ${target})
endfunction()

# The standard library headers that most sources include, parsed once per
# target into a precompiled header instead of once in every source. (The
# core has none: through one, GCC 12 reports the false -Warray-bounds
# findings in the standard library's string code that it keeps quiet
# about without.)
set(JIX_STD_HEADERS <algorithm> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
    <functional> <map> <memory> <mutex> <optional> <set> <sstream> <string> <thread> <vector>)
function(jix_precompiled_headers target)
  target_precompile_headers(${target} PRIVATE ${JIX_STD_HEADERS} ${ARGN})
endfunction()

# Test code is compiled for debugging (-Og) in the optimised build types:
# with full debug information it compiles in two thirds of the time that -O2
# takes, and what it tests, the core and the layers, stays optimised. All
# test code shares one precompiled header (GoogleTest and the standard
# headers, made by jix_testpch in tests/support), so it is compiled alike
# (position-independent, as the Qt libraries ask of the code that uses them).
function(jix_test_code target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-Og> -fPIC)
  if(NOT target STREQUAL "jix_testpch")
    target_precompile_headers(${target} REUSE_FROM jix_testpch)
  endif()
endfunction()

# How long a test may run, in seconds, before CTest ends it as failed: so
# that a test that hangs fails in minutes rather than after CTest's default
# of 25. The bound holds on a loaded machine of two cores; a sanitizer build
# runs its tests several times slower and gets as many times longer.
set(JIX_TEST_TIMEOUT 240)
function(jix_test_timeout out seconds)
  if(JIX_SANITIZE STREQUAL "thread")
    math(EXPR seconds "${seconds} * 6")
  elseif(JIX_SANITIZE STREQUAL "address")
    math(EXPR seconds "${seconds} * 3")
  endif()
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()

# Every test starts in one folder of the build, test-cwd/, which the first
# test empties and the last one checks: it fails, naming them, when any test
# has left something there. What a test writes belongs in its temporary
# home; a file that lands in the folder a test was started in is one that
# the program, run there by a user, would leave where it does not belong.
set(JIX_TEST_CWD ${CMAKE_BINARY_DIR}/test-cwd)
function(jix_test_folder_check)
  file(MAKE_DIRECTORY ${JIX_TEST_CWD})
  add_test(NAME test-cwd.emptied
           COMMAND ${CMAKE_COMMAND} -DMODE=empty -DDIR=${JIX_TEST_CWD} -P ${CMAKE_SOURCE_DIR}/cmake/TestFolder.cmake)
  add_test(NAME test-cwd.left-empty
           COMMAND ${CMAKE_COMMAND} -DMODE=check -DDIR=${JIX_TEST_CWD} -P ${CMAKE_SOURCE_DIR}/cmake/TestFolder.cmake)
  set_tests_properties(test-cwd.emptied PROPERTIES FIXTURES_SETUP jix_test_cwd TIMEOUT 60)
  set_tests_properties(test-cwd.left-empty PROPERTIES FIXTURES_CLEANUP jix_test_cwd TIMEOUT 60)
endfunction()
# The properties that start a test in that folder (after test-cwd.emptied,
# before test-cwd.left-empty); gtest_discover_tests takes the folder as its
# own WORKING_DIRECTORY and the fixture among its PROPERTIES.
set(JIX_TEST_IN_CWD WORKING_DIRECTORY ${JIX_TEST_CWD} FIXTURES_REQUIRED jix_test_cwd)

# One test program per test folder: every *.cpp of the calling folder, linked
# with jixcore (or the libraries given after LIBS) and GoogleTest's main unless
# the folder brings its own main (OWN_MAIN). GUI links the shared offscreen
# window-layer environment of tests/support (GuiEnv.h), AUDIO the shared
# audio one (AudioTestSupport.h). SHARED names sources of the folder that
# other folders' test programs use too: they are compiled once, into an
# object library <name>_shared that those programs link (its folder's
# headers come with it). TIMEOUT is the bound of each of its tests in
# seconds, JIX_TEST_TIMEOUT unless given.
function(jix_test_dir)
  cmake_parse_arguments(T "OWN_MAIN;GUI;AUDIO" "NAME;TIMEOUT" "LIBS;SOURCES;SHARED" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT ${JIX_TEST_TIMEOUT})
  endif()
  jix_test_timeout(T_TIMEOUT ${T_TIMEOUT})
  if(NOT T_NAME)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "_" T_NAME "test_${rel}")
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(T_SHARED)
    list(TRANSFORM T_SHARED PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    list(REMOVE_ITEM srcs ${T_SHARED})
  endif()
  add_executable(${T_NAME} ${srcs} ${T_SOURCES})
  jix_test_code(${T_NAME})
  if(NOT T_LIBS)
    set(T_LIBS jixcore)
  else()
    # A layer's tests name its headers from the tree's top, as jixcore's do.
    target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} jix_testsupport GTest::gtest GTest::gmock)
  jix_sanitizer_settings(${T_NAME})
  if(TARGET jix_sanitizer_findings)
    target_link_libraries(${T_NAME} PRIVATE jix_sanitizer_findings)
  endif()
  if(T_GUI)
    target_link_libraries(${T_NAME} PRIVATE jix_testgui)
  endif()
  if(T_AUDIO)
    target_link_libraries(${T_NAME} PRIVATE jix_testaudio)
  endif()
  if(T_SHARED)
    add_library(${T_NAME}_shared OBJECT ${T_SHARED})
    jix_test_code(${T_NAME}_shared)
    target_include_directories(${T_NAME}_shared PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} PRIVATE ${CMAKE_SOURCE_DIR})
    get_target_property(libs ${T_NAME} LINK_LIBRARIES)
    target_link_libraries(${T_NAME}_shared PUBLIC ${libs})
    target_link_libraries(${T_NAME} PRIVATE ${T_NAME}_shared)
  endif()
  if(NOT T_OWN_MAIN)
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  # CTest names a parameterised test by its GoogleTest name alone, without
  # the printed parameter, so that names stay short and the same from run to
  # run. The disabled tests are left out: each is a part that another test of
  # its program runs in a process of its own, or a check run only when asked,
  # never a test on its own.
  gtest_discover_tests(${T_NAME}
    NO_PRETTY_VALUES
    TEST_FILTER "-*DISABLED_*"
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${JIX_TEST_CWD}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${T_TIMEOUT} FIXTURES_REQUIRED jix_test_cwd
    DISCOVERY_TIMEOUT 60)
  jix_jack_test_properties(${T_NAME} ${T_TIMEOUT})
endfunction()

# The tests that run a JACK server of their own (tests/support/JackServer.h)
# take turns at it, one on the machine at a time. Within one CTest run a
# resource lock keeps them from waiting for each other; a run beside another
# suite's may still wait for the turn, for up to five minutes, so their bound
# is their own time-out plus that wait. They are known by their names.
set(JIX_JACK_TEST_NAMES "Jack|GoTiming")
set(JIX_JACK_TURN_WAIT 300)
function(jix_jack_test_properties target timeout)
  math(EXPR jack_timeout "${timeout} + ${JIX_JACK_TURN_WAIT}")
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_jack_tests.cmake)
  file(WRITE ${script}
    "foreach(t IN LISTS ${target}_TESTS)\n"
    "  if(t MATCHES \"${JIX_JACK_TEST_NAMES}\")\n"
    "    set_tests_properties(\"\${t}\" PROPERTIES TIMEOUT ${jack_timeout} RESOURCE_LOCK jix_jack_server)\n"
    "  endif()\n"
    "endforeach()\n")
  # Included by CTest after the discovered tests, whose names it reads.
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# One benchmark program per bench folder.
function(jix_bench_dir)
  cmake_parse_arguments(B "" "NAME" "LIBS" ${ARGN})
  if(NOT B_NAME)
    get_filename_component(d ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(B_NAME "bench_${d}")
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${B_NAME} ${srcs})
  if(NOT B_LIBS)
    set(B_LIBS jixcore)
  else()
    target_include_directories(${B_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  endif()
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  jix_sanitizer_settings(${B_NAME})
endfunction()

# Compile definitions that carry a folder of this build (the program's path,
# the build or source folder), given only to the sources of the calling
# folder that name them: on every command line of a target they would make a
# build of a clone in another folder compile the whole target again instead
# of taking it from the compiler cache. DEFINITIONS are NAME=value pairs.
function(jix_path_definitions target)
  get_target_property(srcs ${target} SOURCES)
  foreach(def ${ARGN})
    string(REGEX MATCH "^[A-Za-z_][A-Za-z0-9_]*" name "${def}")
    foreach(src ${srcs})
      if(NOT IS_ABSOLUTE "${src}")
        set(src ${CMAKE_CURRENT_SOURCE_DIR}/${src})
      endif()
      file(STRINGS ${src} uses REGEX "${name}")
      if(uses)
        set_property(SOURCE ${src} APPEND PROPERTY COMPILE_DEFINITIONS "${def}")
      endif()
    endforeach()
  endforeach()
endfunction()

# A libFuzzer target: SOURCE defines LLVMFuzzerTestOneInput (and may define
# LLVMFuzzerInitialize), linked with LIBS. The fuzzing configuration builds
# it as the program fuzz_<name>; every other configuration compiles it into
# fuzz_replay (jix_fuzz_replay_program), which feeds it files the way
# libFuzzer feeds it a corpus, against that configuration's own core.
function(jix_fuzz_target name source)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  if(NOT IS_ABSOLUTE ${source})
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  endif()
  if(JIX_FUZZ)
    add_executable(fuzz_${name} ${source})
    target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS})
    target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/support)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  else()
    # The entry points take names of their own, so that every target fits
    # into one program.
    add_library(jix_fuzz_${name} OBJECT ${source})
    target_link_libraries(jix_fuzz_${name} PUBLIC ${F_LIBS})
    target_include_directories(jix_fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/support)
    target_compile_definitions(jix_fuzz_${name} PRIVATE LLVMFuzzerTestOneInput=jixFuzzRun_${name}
                               LLVMFuzzerInitialize=jixFuzzInit_${name})
    set_property(GLOBAL APPEND PROPERTY JIX_FUZZ_TARGETS ${name})
  endif()
endfunction()

# fuzz_replay <target> [-max_len=N] <files or folders>: every fuzz target
# of this configuration in one program (see tests/support/FuzzReplay.cpp).
function(jix_fuzz_replay_program)
  get_property(names GLOBAL PROPERTY JIX_FUZZ_TARGETS)
  set(table "")
  foreach(name ${names})
    string(APPEND table "JIX_FUZZ_TARGET(${name})\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/tests/FuzzTargets.inc CONTENT "${table}")
  add_executable(fuzz_replay ${CMAKE_SOURCE_DIR}/tests/support/FuzzReplay.cpp)
  target_include_directories(fuzz_replay PRIVATE ${CMAKE_BINARY_DIR}/tests)
  set_target_properties(fuzz_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  foreach(name ${names})
    target_link_libraries(fuzz_replay PRIVATE jix_fuzz_${name})
  endforeach()
  jix_sanitizer_settings(fuzz_replay)
endfunction()
