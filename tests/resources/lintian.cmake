# Runs Debian's package checker on the package that the debian_package test
# built: no errors and no warnings pass; informational and pedantic tags are
# listed in the output but pass.
#   -DPACKAGE_DIR= the folder holding the package

find_program(LINTIAN lintian)
if(NOT LINTIAN)
  message("SKIPPED: lintian is not installed (scripts/deps.sh installs it)")
  return()
endif()
file(GLOB debs ${PACKAGE_DIR}/*.deb)
if(NOT debs)
  message("SKIPPED: no package in ${PACKAGE_DIR} (the debian_package test builds it)")
  return()
endif()

execute_process(COMMAND ${LINTIAN} --fail-on error,warning --display-info --pedantic ${debs}
  RESULT_VARIABLE status OUTPUT_VARIABLE tags ERROR_VARIABLE errors)
message("${tags}")
if(NOT status EQUAL 0 OR tags MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "lintian (status ${status}) finds errors or warnings (above) ${errors}")
endif()
