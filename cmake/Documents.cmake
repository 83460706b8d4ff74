# The documents a distribution expects beside the program: the copyright
# file (machine-readable, DEP-5) as it is in resources/debian, and these,
# made at configure time into <build>/documents and installed from there:
#
#   changelog.gz            Debian format, the top entry for this version
#   sketchpad.1.gz          the manual page
#   sketchpad.metainfo.xml  AppStream metadata for software centres
#
# The version (project()) and SKETCHPAD_RELEASE_DATE, both set in the
# top-level CMakeLists.txt, are filled in here, so they are written in one
# place only. gzip -n -9 leaves the file's name and time out of the
# compressed copy: the same sources give the same bytes.
#
# Included from cmake/Install.cmake, after SKETCHPAD_PACKAGE_MAINTAINER.

# "Tue, 15 Dec 2026 12:00:00 +0000" for "2026-12-15": the date form of the
# changelog's trailer line. The weekday is Sakamoto's (0 is Sunday).
function(sketchpad_rfc2822_date iso out)
  if(NOT iso MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "release date '${iso}' is not of the form YYYY-MM-DD")
  endif()
  set(year ${CMAKE_MATCH_1})
  math(EXPR month "${CMAKE_MATCH_2}")
  set(day ${CMAKE_MATCH_3})
  if(month LESS 1 OR month GREATER 12 OR day LESS 1 OR day GREATER 31)
    message(FATAL_ERROR "release date '${iso}' has no such month or day")
  endif()
  math(EXPR index "${month} - 1")
  set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  list(GET month_offsets ${index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${index} month_name)
  set(${out} "${weekday_name}, ${day} ${month_name} ${year} 12:00:00 +0000" PARENT_SCOPE)
endfunction()

set(SKETCHPAD_DOCUMENTS_DIR ${PROJECT_BINARY_DIR}/documents)
set(doc_dir ${SKETCHPAD_DOCUMENTS_DIR})
sketchpad_rfc2822_date(${SKETCHPAD_RELEASE_DATE} SKETCHPAD_RELEASE_DATE_RFC2822)

configure_file(${PROJECT_SOURCE_DIR}/resources/debian/changelog.in ${doc_dir}/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/sketchpad.1.in ${doc_dir}/sketchpad.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/sketchpad.metainfo.xml.in ${doc_dir}/sketchpad.metainfo.xml @ONLY)

# configure_file leaves an output alone when its text is unchanged, so a
# compressed copy is made again only when its source really changed.
find_program(GZIP_PROGRAM gzip REQUIRED)
foreach(doc changelog sketchpad.1)
  if(${doc_dir}/${doc} IS_NEWER_THAN ${doc_dir}/${doc}.gz)
    execute_process(COMMAND ${GZIP_PROGRAM} -n -9 -c ${doc_dir}/${doc}
      OUTPUT_FILE ${doc_dir}/${doc}.gz RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      file(REMOVE ${doc_dir}/${doc}.gz)
      message(FATAL_ERROR "gzip of ${doc} failed (${status})")
    endif()
  endif()
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright ${doc_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${doc_dir}/sketchpad.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${doc_dir}/sketchpad.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
