# Runs Debian's package checker on the package that the debian_package test
# built, with every tag shown (pedantic, informational and experimental
# ones too): the package passes only when lintian has nothing to say. A
# sanitized build is not fortified (the sanitizers intercept the same libc
# calls), so there lintian's note of that is left out.
#   -DPACKAGE_DIR= the folder holding the package   -DSANITIZED= 1 for a sanitized build

include(${CMAKE_CURRENT_LIST_DIR}/package_check.cmake)
sketchpad_package_check(LINTIAN lintian lintian)

set(options "")
if(SANITIZED)
  list(APPEND options --suppress-tags hardening-no-fortify-functions)
endif()
execute_process(COMMAND ${LINTIAN} --fail-on error,warning,info,pedantic,experimental,override --display-info --pedantic
                        --display-experimental --show-overrides ${options} ${debs}
  RESULT_VARIABLE status OUTPUT_VARIABLE tags ERROR_VARIABLE errors)
message("${tags}")
if(NOT status EQUAL 0 OR NOT tags STREQUAL "")
  message(FATAL_ERROR "lintian (status ${status}) has something to say (above) ${errors}")
endif()
