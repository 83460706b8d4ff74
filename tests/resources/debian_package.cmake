# Builds the Debian package into a scratch folder and checks its control
# fields, its declared dependencies, its file list and its documents: the
# version and release date in the changelog, the manual page and the AppStream
# metadata, the maintainer in the control file and the changelog, the
# project's licence in the copyright file. The package stays in STAGE for the
# tests that need it (lintian, package_runs).
#   -DBUILD_DIR= -DSOURCE_DIR= -DSTAGE= -DVERSION= -DRELEASE_DATE= -DMAINTAINER=
#   -DPROGRAM= ("" if none) -DCPACK= -DDPKG_DEB=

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
if(NOT maintainer STREQUAL MAINTAINER)
  message(FATAL_ERROR "Maintainer: '${maintainer}', want '${MAINTAINER}'")
endif()
field(Description description)
if(NOT description MATCHES "\n .")
  message(FATAL_ERROR "long Description missing:\n${description}")
endif()

# Found by dpkg-shlibdeps from the program's links, then the two it cannot see.
field(Depends depends)
foreach(want "libqt6widgets6" "libstdc\\+\\+6" "libc6" "qt6-qpa-plugins" "fonts-tlwg-purisa")
  if(NOT depends MATCHES "(^|, )${want}( |,|$)")
    message(FATAL_ERROR "Depends lacks ${want}: ${depends}")
  endif()
endforeach()

# Under a Wayland session the program runs natively where Qt's plugin is there.
field(Recommends recommends)
if(NOT recommends STREQUAL "qt6-wayland")
  message(FATAL_ERROR "Recommends: '${recommends}', want 'qt6-wayland'")
endif()

execute_process(COMMAND ${DPKG_DEB} --contents ${debs} OUTPUT_VARIABLE listing)
set(want_files ./usr/bin/sketchpad ./usr/share/applications/sketchpad.desktop
    ./usr/share/metainfo/sketchpad.metainfo.xml ./usr/share/man/man1/sketchpad.1.gz
    ./usr/share/doc/sketchpad/copyright ./usr/share/doc/sketchpad/changelog.gz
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

# Installed-Size as dpkg counts it: each file in KiB rounded up, a folder 1.
# (Counting what the file system says of a folder would make the package
# depend on the file system it was built on.)
set(kib 0)
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^d.* \\./.+/$")
    math(EXPR kib "${kib} + 1")
  elseif(line MATCHES "^-[^ ]+ [^ ]+ +([0-9]+) ")
    math(EXPR kib "${kib} + (${CMAKE_MATCH_1} + 1023) / 1024")
  endif()
endforeach()
field(Installed-Size size)
if(NOT size EQUAL kib)
  message(FATAL_ERROR "Installed-Size: ${size}, want ${kib} (KiB of the files, 1 for each folder)")
endif()

# The documents, as the package holds them.
set(root ${STAGE}/root)
execute_process(COMMAND ${DPKG_DEB} -x ${debs} ${root} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed (${status})")
endif()
find_program(GZIP gzip REQUIRED)
find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog REQUIRED)
function(gunzip gz out)
  execute_process(COMMAND ${GZIP} -dc ${root}/${gz} OUTPUT_FILE ${STAGE}/${out} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${gz} is not gzip data")
  endif()
endfunction()

gunzip(usr/share/doc/sketchpad/changelog.gz changelog)
foreach(check "Source=sketchpad" "Version=${VERSION}" "Maintainer=${MAINTAINER}")
  string(REGEX MATCH "^([^=]*)=(.*)$" check "${check}")
  execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l ${STAGE}/changelog -S ${CMAKE_MATCH_1}
    OUTPUT_VARIABLE got OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT got STREQUAL CMAKE_MATCH_2)
    message(FATAL_ERROR "changelog ${CMAKE_MATCH_1}: '${got}', want '${CMAKE_MATCH_2}' ${errors}")
  endif()
endforeach()

gunzip(usr/share/man/man1/sketchpad.1.gz sketchpad.1)
file(STRINGS ${STAGE}/sketchpad.1 title REGEX "^\\.TH ")
if(NOT title STREQUAL ".TH SKETCHPAD 1 ${RELEASE_DATE} \"sketchpad ${VERSION}\" \"User Commands\"")
  message(FATAL_ERROR "manual page title line: ${title}")
endif()

file(READ ${root}/usr/share/metainfo/sketchpad.metainfo.xml metainfo)
string(REGEX MATCHALL "<release [^>]*>" releases "${metainfo}")
list(GET releases 0 newest)
if(NOT newest STREQUAL "<release version=\"${VERSION}\" date=\"${RELEASE_DATE}\">")
  message(FATAL_ERROR "newest release in the metadata: ${newest}")
endif()

# The copyright file's licence is LICENSE's, word for word: its holder, and
# the Expat text (indented by one space, empty lines as " .").
file(READ ${SOURCE_DIR}/LICENSE license)
file(READ ${root}/usr/share/doc/sketchpad/copyright copyright)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" holder "${license}")
set(holder ${CMAKE_MATCH_1})
string(REGEX MATCH "\nPermission .*" license_text "${license}")
string(REGEX MATCH "\nLicense: Expat\n( [^\n]*\n)+$" expat "${copyright}")
string(REGEX REPLACE "^\nLicense: Expat\n" "\n" expat "${expat}")
string(REGEX REPLACE "\n \\.\n" "\n\n" expat "${expat}")
string(REGEX REPLACE "\n " "\n" expat "${expat}")
if(NOT expat STREQUAL license_text)
  message(FATAL_ERROR "the copyright file's Expat text differs from LICENSE:\n${expat}")
endif()
if(NOT copyright MATCHES "\nFiles: \\*\nCopyright: ${holder}\nLicense: Expat\n")
  message(FATAL_ERROR "the copyright file does not give every file to '${holder}' under Expat")
endif()
file(REMOVE_RECURSE ${root} ${STAGE}/changelog ${STAGE}/sketchpad.1)
