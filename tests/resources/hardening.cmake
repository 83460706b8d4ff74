# Runs Debian's hardening-check (devscripts) on the program as the package
# that the debian_package test built holds it, and prints its report. It must
# find the program position independent, with the stack protector, read-only
# relocations and immediate binding; builds without optimisation are not
# hardened and are skipped.
#
# Two of its checks cannot pass here, whatever the build does:
#  - fortified libc calls: the only libc calls _FORTIFY_SOURCE could check
#    (memcpy, memmove, memset) copy and fill buffers whose sizes are known
#    only at run time, so the compiler keeps them unchecked and the report
#    says "no, only unprotected functions found" although the program is
#    built with _FORTIFY_SOURCE=2;
#  - control-flow protection: the program is compiled for it, but the linker
#    marks it only when every object linked in is marked, and the C library's
#    start files are not where dpkg-buildflags does not ask for branch
#    protection itself (Debian 12). It is checked where dpkg asks for it.
#   -DPACKAGE_DIR= the folder holding the package   -DSTAGE= scratch folder
#   -DOPTIMISED= 1 for an optimised build

if(NOT OPTIMISED)
  message("SKIPPED: only optimised builds are hardened")
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/package_check.cmake)
sketchpad_package_check(HARDENING_CHECK hardening-check devscripts)

file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND dpkg-deb -x ${debs} ${STAGE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed (${status})")
endif()

set(options --nofortify)
execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                        dpkg-buildflags --query-features hardening
  OUTPUT_VARIABLE features)
if(NOT features MATCHES "Feature: branch\nEnabled: yes")
  list(APPEND options --nocfprotection)
endif()
execute_process(COMMAND ${HARDENING_CHECK} ${options} ${STAGE}/usr/bin/sketchpad
  RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
list(JOIN options " " shown)
message("hardening-check ${shown}:\n${report}")
file(REMOVE_RECURSE ${STAGE})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "hardening-check finds a feature missing (above)")
endif()
