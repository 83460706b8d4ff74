# Installs the build into a scratch DESTDIR with prefix /usr and checks that
# exactly the expected files land where a Linux desktop looks for them.
#   -DBUILD_DIR=  the build tree    -DSTAGE=   scratch folder (emptied)
#   -DSOURCE_DIR= the source tree   -DPROGRAM= the program's file, "" if none

set(prefix usr)
file(REMOVE_RECURSE ${STAGE})

if(PROGRAM AND NOT EXISTS ${PROGRAM})
  message("SKIPPED: the program is not built yet (${PROGRAM})")
  return()
endif()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE} ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /${prefix}
  RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${log}")
endif()

set(icons ${prefix}/share/icons/hicolor)
set(docs ${prefix}/share/doc/sketchpad)
set(manual ${prefix}/share/man/man1/sketchpad.1.gz)
set(expected
  ${prefix}/share/applications/sketchpad.desktop
  ${prefix}/share/metainfo/sketchpad.metainfo.xml
  ${docs}/copyright ${docs}/changelog.gz ${manual}
  ${icons}/scalable/apps/sketchpad.svg)
foreach(side 16 32 48 64 128 256)
  list(APPEND expected ${icons}/${side}x${side}/apps/sketchpad.png)
endforeach()
if(PROGRAM)
  list(APPEND expected ${prefix}/bin/sketchpad)
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${STAGE} ${STAGE}/*)
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  string(REPLACE ";" "\n  " installed_lines "${installed}")
  string(REPLACE ";" "\n  " expected_lines "${expected}")
  message(FATAL_ERROR "installed:\n  ${installed_lines}\nexpected:\n  ${expected_lines}")
endif()

# Each hicolor folder must hold the picture of its own size, 8-bit RGBA
# (PNG header: width and height at 16 and 20, depth and colour type at 24).
foreach(side 16 32 48 64 128 256)
  set(png ${STAGE}/${icons}/${side}x${side}/apps/sketchpad.png)
  file(READ ${png} header LIMIT 26 HEX)
  string(SUBSTRING "${header}" 32 20 fields)
  math(EXPR want_hex "${side}" OUTPUT_FORMAT HEXADECIMAL)
  string(REGEX REPLACE "^0x" "" want_hex ${want_hex})
  string(LENGTH "${want_hex}" digits)
  math(EXPR pad "8 - ${digits}")
  string(REPEAT "0" ${pad} zeros)
  set(want "${zeros}${want_hex}${zeros}${want_hex}0806")
  if(NOT fields STREQUAL want)
    message(FATAL_ERROR "${png}: header fields ${fields}, want ${want} (${side} x ${side}, 8-bit RGBA)")
  endif()
endforeach()

# Compressed as gzip -n -9 does: no file name or time stored (FLG and MTIME
# zero), the slowest, smallest setting (XFL 2). A stored time would change
# the package's bytes with every build.
foreach(gz ${docs}/changelog.gz ${manual})
  file(READ ${STAGE}/${gz} header LIMIT 9 HEX)
  if(NOT header STREQUAL "1f8b08000000000002")
    message(FATAL_ERROR "${gz}: gzip header ${header}, want 1f8b08000000000002 (gzip -n -9)")
  endif()
endforeach()

foreach(pair "resources/sketchpad.desktop=${prefix}/share/applications/sketchpad.desktop"
             "resources/debian/copyright=${docs}/copyright"
             "resources/icons/sketchpad.svg=${icons}/scalable/apps/sketchpad.svg")
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 source)
  list(GET pair 1 target)
  file(SHA256 ${SOURCE_DIR}/${source} want)
  file(SHA256 ${STAGE}/${target} got)
  if(NOT want STREQUAL got)
    message(FATAL_ERROR "${target} differs from ${source}")
  endif()
endforeach()

# The desktop entry must start the installed program and name the installed icon.
file(STRINGS ${STAGE}/${prefix}/share/applications/sketchpad.desktop exec REGEX "^Exec=")
file(STRINGS ${STAGE}/${prefix}/share/applications/sketchpad.desktop icon REGEX "^Icon=")
string(REGEX REPLACE "^Exec=([^ ]*).*" "\\1" exec "${exec}")
string(REGEX REPLACE "^Icon=" "" icon "${icon}")
if(NOT EXISTS ${STAGE}/${icons}/48x48/apps/${icon}.png)
  message(FATAL_ERROR "Icon=${icon} names no installed icon")
endif()
if(PROGRAM)
  if(NOT EXISTS ${STAGE}/${prefix}/bin/${exec})
    message(FATAL_ERROR "Exec=${exec} names no installed program")
  endif()
  execute_process(COMMAND test -x ${STAGE}/${prefix}/bin/${exec} RESULT_VARIABLE not_executable)
  if(not_executable)
    message(FATAL_ERROR "${prefix}/bin/${exec} is not executable")
  endif()
endif()

file(REMOVE_RECURSE ${STAGE})
if(NOT PROGRAM)
  message("SKIPPED: data files install correctly; this build has no program target to install")
endif()
