# The folder every test starts in (see jix_test_folder_check), run by CTest
# as a script: MODE empty leaves DIR there and empty; MODE check fails,
# naming them, when the tests left anything in it.
if(MODE STREQUAL "empty")
  # The folder itself stays: the test programs list their tests in it.
  file(MAKE_DIRECTORY "${DIR}")
  file(GLOB left "${DIR}/*" "${DIR}/.*")
  if(left)
    file(REMOVE_RECURSE ${left})
  endif()
elseif(MODE STREQUAL "check")
  file(GLOB left RELATIVE "${DIR}" "${DIR}/*" "${DIR}/.*")
  if(left)
    list(SORT left)
    list(JOIN left "\n  " names)
    message(FATAL_ERROR "tests wrote into the folder they were started in, ${DIR}, "
                        "where nothing of theirs belongs (their files go into their temporary home):\n  ${names}")
  endif()
else()
  message(FATAL_ERROR "MODE is empty or check")
endif()
