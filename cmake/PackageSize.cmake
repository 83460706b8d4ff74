# Run by cpack after it made the Debian package (CPACK_POST_BUILD_SCRIPTS):
# gives the package the Installed-Size that dpkg-gencontrol would give it,
# each file's size in KiB rounded up and 1 KiB for each folder. CPack adds
# the folders' sizes as the file system reports them instead (4 KiB each on
# ext4, a few bytes on tmpfs), so the same package built on another file
# system would differ.
#
# The package is unpacked as it is and packed again with dpkg-deb, which
# takes SOURCE_DATE_EPOCH for its times like CPack; only the one field of
# the control file changes.

find_program(DPKG_DEB dpkg-deb REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(root ${deb}.root)
  file(REMOVE_RECURSE ${root})
  execute_process(COMMAND ${DPKG_DEB} --raw-extract ${deb} ${root} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb --raw-extract ${deb} failed (${status})")
  endif()

  set(kib 0)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
  foreach(entry IN LISTS entries)
    if(entry MATCHES "^DEBIAN(/|$)")
      continue()
    endif()
    if(IS_DIRECTORY ${root}/${entry} OR IS_SYMLINK ${root}/${entry})
      math(EXPR kib "${kib} + 1")
    else()
      file(SIZE ${root}/${entry} bytes)
      math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
    endif()
  endforeach()

  file(READ ${root}/DEBIAN/control control)
  string(REGEX REPLACE "(^|\n)Installed-Size: [0-9]+\n" "\\1Installed-Size: ${kib}\n" control "${control}")
  file(WRITE ${root}/DEBIAN/control "${control}")
  # Unpacked under any umask, the package keeps Debian's modes: folders and
  # programs 755, other files 644.
  execute_process(COMMAND chmod -R u=rwX,go=rX ${root})
  execute_process(COMMAND ${DPKG_DEB} --root-owner-group -Zgzip --build ${root} ${deb}
    RESULT_VARIABLE status OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb --build ${deb} failed (${status})")
  endif()
  file(REMOVE_RECURSE ${root})
endforeach()
