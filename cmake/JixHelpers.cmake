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

# One test program per test folder: every *.cpp of the calling folder, linked
# with jixcore (or the libraries given after LIBS) and GoogleTest's main unless
# the folder brings its own main (OWN_MAIN). GUI links the shared offscreen
# window-layer environment of tests/support (GuiEnv.h), AUDIO the shared
# audio one (AudioTestSupport.h).
function(jix_test_dir)
  cmake_parse_arguments(T "OWN_MAIN;GUI;AUDIO" "NAME" "LIBS;SOURCES" ${ARGN})
  if(NOT T_NAME)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "_" T_NAME "test_${rel}")
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${T_NAME} ${srcs} ${T_SOURCES})
  if(NOT T_LIBS)
    set(T_LIBS jixcore)
  else()
    # A layer's tests name its headers from the tree's top, as jixcore's do.
    target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} jix_testsupport GTest::gtest GTest::gmock)
  jix_sanitizer_settings(${T_NAME})
  if(T_GUI)
    target_link_libraries(${T_NAME} PRIVATE jix_testgui)
  endif()
  if(T_AUDIO)
    target_link_libraries(${T_NAME} PRIVATE jix_testaudio)
  endif()
  if(NOT T_OWN_MAIN)
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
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
