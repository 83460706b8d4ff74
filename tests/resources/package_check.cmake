# For the scripts that check the package the debian_package test built:
# finds the checker `program` (from Debian's package `from`) into `var` and
# the package in PACKAGE_DIR into `debs`, and reports the check skipped
# (returning from the including script) where either is missing.
macro(sketchpad_package_check var program from)
  find_program(${var} ${program})
  if(NOT ${var})
    message("SKIPPED: ${program} is not installed (scripts/deps.sh installs ${from})")
    return()
  endif()
  file(GLOB debs ${PACKAGE_DIR}/*.deb)
  if(NOT debs)
    message("SKIPPED: no package in ${PACKAGE_DIR} (the debian_package test builds it)")
    return()
  endif()
endmacro()
