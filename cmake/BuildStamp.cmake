# Writes OUT with the build moment: the moment of the commit the tree is at
# (SOURCE_DATE_EPOCH when the environment sets one, as a package build does).
# The file is rewritten only when that moment changes, so a build of an
# unchanged tree compiles and links nothing. A tree that is not a git
# checkout keeps the moment of its first build.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND EXISTS ${SOURCE_DIR}/.git)
  find_program(GIT_PROGRAM git)
  if(GIT_PROGRAM)
    execute_process(COMMAND ${GIT_PROGRAM} -C ${SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_result ERROR_QUIET)
    if(git_result EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
      set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
    endif()
  endif()
endif()
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND EXISTS ${OUT})
  return()
endif()
# string(TIMESTAMP) takes SOURCE_DATE_EPOCH when it is set, the clock when not.
string(TIMESTAMP stamp "%Y/%m/%d %H:%M" UTC)
string(TIMESTAMP date "%Y%m%d" UTC)
set(text "// Generated at build time; do not edit.\nextern const char kJixBuildDateTime[] = \"${stamp}\";\nextern const int kJixBuildDate = ${date};\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE ${OUT} "${text}")
endif()
