# Hardening and reproducibility flags for every target of the build.
#
# Optimised builds (Release, RelWithDebInfo, MinSizeRel) are hardened as
# Debian builds its own packages: the flags `dpkg-buildflags` gives with every
# hardening feature on (DEB_BUILD_MAINT_OPTIONS=hardening=+all): the strong
# stack protector, format string checks, full RELRO and immediate binding.
# Stack clash protection and control-flow protection (CET) are added where
# the compiler takes them and dpkg-buildflags does not give them itself (its
# Debian 12 version does not yet). Its optimisation, debug information and
# path mapping are left to the build type and to the mapping below.
#
# _FORTIFY_SOURCE=2 goes only to optimised builds without sanitizers: glibc
# warns about it without optimisation, the sanitizers intercept the same
# calls, and CI builds treat warnings as errors. It is undefined first, so a
# compiler that defines it by default (Ubuntu's) is not warned about a
# redefinition.
#
# Every build maps the source and build folders out of what it writes (file
# names in debug information and __FILE__), so the program's bytes, and with
# them its build id, do not depend on where the tree was checked out.

include(CheckCXXCompilerFlag)

set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")

find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS)
  # The flags of dpkg-buildflags' variables (CPPFLAGS, CXXFLAGS, LDFLAGS)
  # given after `out`, as a list.
  function(sketchpad_debian_flags out)
    set(flags "")
    foreach(variable IN LISTS ARGN)
      execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                              ${DPKG_BUILDFLAGS} --get ${variable}
        OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${variable} failed (${status})")
      endif()
      separate_arguments(value UNIX_COMMAND "${value}")
      list(APPEND flags ${value})
    endforeach()
    # The build type chooses optimisation and debug information; the path
    # mapping below replaces dpkg's (which maps the current folder only);
    # _FORTIFY_SOURCE is added apart.
    list(FILTER flags EXCLUDE REGEX "^(-O.*|-g.*|-f(file|debug|macro)-prefix-map=.*|-D_FORTIFY_SOURCE.*|-U_FORTIFY_SOURCE)$")
    set(${out} ${flags} PARENT_SCOPE)
  endfunction()
  sketchpad_debian_flags(hardening_compile CPPFLAGS CXXFLAGS)
  sketchpad_debian_flags(hardening_link LDFLAGS)
  foreach(flag -fstack-clash-protection -fcf-protection)
    if(NOT flag IN_LIST hardening_compile AND NOT "${hardening_compile}" MATCHES "${flag}=")
      string(MAKE_C_IDENTIFIER "SKETCHPAD_HAS${flag}" supported)
      check_cxx_compiler_flag(${flag} ${supported})
      if(${supported})
        list(APPEND hardening_compile ${flag})
      endif()
    endif()
  endforeach()
else()
  message(STATUS "dpkg-buildflags not found (dpkg-dev): optimised builds are not hardened")
  set(hardening_compile "")
  set(hardening_link "")
endif()

foreach(flag IN LISTS hardening_compile)
  add_compile_options($<${optimised}:${flag}>)
endforeach()
foreach(flag IN LISTS hardening_link)
  add_link_options($<${optimised}:${flag}>)
endforeach()
if(NOT SKETCHPAD_SANITIZE AND NOT SKETCHPAD_FUZZ)
  add_compile_options($<${optimised}:-U_FORTIFY_SOURCE> $<${optimised}:-D_FORTIFY_SOURCE=2>)
endif()
list(JOIN hardening_compile " " compile_text)
list(JOIN hardening_link " " link_text)
message(STATUS "Hardening of optimised builds: ${compile_text} ${link_text}")

# The source folder becomes ".", the build folder its path relative to the
# source folder when it lies inside it, else "build". Of several matching
# maps the compiler takes the last one given, so the build folder's comes
# second: it is the longer prefix when it lies inside the sources.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
if(NOT PROJECT_BINARY_DIR STREQUAL PROJECT_SOURCE_DIR)
  file(RELATIVE_PATH build_in_source ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  if(build_in_source MATCHES "^\\.\\.")
    set(build_in_source build)
  endif()
  add_compile_options(-ffile-prefix-map=${PROJECT_BINARY_DIR}=${build_in_source})
endif()
