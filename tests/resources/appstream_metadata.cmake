# Validates the AppStream metadata where software centres read it: beside the
# desktop entry it launches, in the layout that `cmake --install` makes. The
# component ID is not reverse-DNS, as the project owns no domain to derive
# one from; that one warning is expected and passes, any other issue fails.
#   -DMETAINFO= the generated metainfo file   -DDESKTOP= the desktop entry
#   -DSTAGE=    scratch folder (emptied)

find_program(APPSTREAMCLI appstreamcli)
if(NOT APPSTREAMCLI)
  message("SKIPPED: appstreamcli is not installed (scripts/deps.sh installs appstream)")
  return()
endif()

file(REMOVE_RECURSE ${STAGE})
file(COPY ${METAINFO} DESTINATION ${STAGE}/usr/share/metainfo)
file(COPY ${DESKTOP} DESTINATION ${STAGE}/usr/share/applications)
execute_process(
  COMMAND ${APPSTREAMCLI} validate-tree --no-net --pedantic --override=cid-desktopapp-is-not-rdns=pedantic ${STAGE}
  RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
message("${report}")
file(REMOVE_RECURSE ${STAGE})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate-tree failed (${status})")
endif()
