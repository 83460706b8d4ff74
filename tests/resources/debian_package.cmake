# Builds the Debian package into a scratch folder and checks its control
# fields, its declared dependencies and its file list.
#   -DBUILD_DIR= -DSTAGE= -DVERSION= -DPROGRAM= ("" if none) -DCPACK= -DDPKG_DEB=

file(REMOVE_RECURSE ${STAGE})
if(NOT PROGRAM OR NOT EXISTS ${PROGRAM})
  message("SKIPPED: the package is checked once the program is built")
  return()
endif()

execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${STAGE}
  WORKING_DIRECTORY ${BUILD_DIR} RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
file(GLOB debs ${STAGE}/*.deb)
list(LENGTH debs count)
if(NOT status EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack failed (${status}, ${count} packages):\n${log}")
endif()

function(field name out)
  execute_process(COMMAND ${DPKG_DEB} --field ${debs} ${name} OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

foreach(check "Package=sketchpad" "Version=${VERSION}" "Section=graphics")
  string(REPLACE "=" ";" check ${check})
  list(GET check 0 name)
  list(GET check 1 want)
  field(${name} got)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "${name}: '${got}', want '${want}'")
  endif()
endforeach()

field(Maintainer maintainer)
field(Description description)
if(maintainer STREQUAL "" OR NOT description MATCHES "\n .")
  message(FATAL_ERROR "Maintainer '${maintainer}' or long Description missing:\n${description}")
endif()

# Found by dpkg-shlibdeps from the program's links, then the two it cannot see.
field(Depends depends)
foreach(want "libqt6widgets6" "libstdc\\+\\+6" "libc6" "qt6-qpa-plugins" "fonts-tlwg-purisa")
  if(NOT depends MATCHES "(^|, )${want}( |,|$)")
    message(FATAL_ERROR "Depends lacks ${want}: ${depends}")
  endif()
endforeach()

execute_process(COMMAND ${DPKG_DEB} --contents ${debs} OUTPUT_VARIABLE listing)
set(want_files ./usr/bin/sketchpad ./usr/share/applications/sketchpad.desktop
    ./usr/share/icons/hicolor/scalable/apps/sketchpad.svg)
foreach(side 16 32 48 64 128 256)
  list(APPEND want_files ./usr/share/icons/hicolor/${side}x${side}/apps/sketchpad.png)
endforeach()
foreach(file IN LISTS want_files)
  string(REPLACE "+" "\\+" pattern ${file})
  string(REPLACE "." "\\." pattern ${pattern})
  if(NOT listing MATCHES " ${pattern}\n")
    message(FATAL_ERROR "package lacks ${file}:\n${listing}")
  endif()
endforeach()
if(NOT listing MATCHES "-rwxr-xr-x root/root [^\n]* \\./usr/bin/sketchpad\n")
  message(FATAL_ERROR "./usr/bin/sketchpad is not an executable owned by root:\n${listing}")
endif()

file(REMOVE_RECURSE ${STAGE})
