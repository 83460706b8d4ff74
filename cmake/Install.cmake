# Installation (program, desktop entry, icons in the hicolor theme, manual
# page, AppStream metadata, copyright and changelog) and the Debian package
# made from it with CPack. Included from the top-level CMakeLists.txt after
# src/, so the program target already exists when this build has one, and
# before tests/, which check what is installed.
#
#   cmake --install <build> [--prefix /usr]     (DESTDIR is honoured)
#   cd <build> && cpack -G DEB
#
# scripts/release.sh makes the package and the source archive of a release
# (the archive with `git archive`: the committed files, in a fixed order and
# with fixed modes and times, which CPack's source generator does not give).

include(GNUInstallDirs)

# Folders made by the installation get these modes whatever the umask of the
# one who installs or packages.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The package's maintainer, named in its control file and in the changelog's
# entry for this version. A packager gives their own:
#   cmake -B build -DSKETCHPAD_PACKAGE_MAINTAINER="Name <address>"
set(SKETCHPAD_PACKAGE_MAINTAINER "Sketch pad maintainers <maintainers@sketchpad.invalid>"
    CACHE STRING "Maintainer of the Debian package: Name <address>")

if(TARGET sketchpad)
  install(TARGETS sketchpad RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(CMAKE_STRIP AND NOT WIN32)
    # A stripping install (CPack, cmake --install --strip) runs plain `strip`,
    # which keeps the compiler's .comment section; drop it as Debian's own
    # tools do.
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:sketchpad>\")
      endif()")
  endif()
endif()

# Desktop integration follows the freedesktop.org layout, which only Linux and
# the BSDs read; Windows builds carry their icon in the executable instead.
# A build of the drawing surface alone has no program to integrate.
if(UNIX AND NOT APPLE AND TARGET sketchpad)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/sketchpad.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(side 16 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/sketchpad-${side}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps
            RENAME sketchpad.png)
  endforeach()
  # For the sizes in between; the drawn PNGs above win where a size matches.
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/sketchpad.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  include(${CMAKE_CURRENT_LIST_DIR}/Documents.cmake)
endif()

# --- Debian package --------------------------------------------------------

# cpack installs what is built, as `cmake --install` does, instead of first
# building every target of the tree (tests, benchmarks) on its own.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sketchpad)
set(CPACK_PACKAGE_VENDOR "Sketch pad maintainers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CONTACT ${SKETCHPAD_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small raster sketch pad for the desktop")
# Debian wants the long description in lines of at most 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "One window with a black 608 x 496 picture to draw on with the mouse: a\n"
  "freehand pen, straight lines, rectangles and ellipses, a pen colour, a fill\n"
  "colour, a pen width, an eraser and a button that clears the picture.\n"
  "Nothing is loaded or saved. The captions are Slovak.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SKETCHPAD_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# dpkg-shlibdeps (dpkg-dev) finds the libraries the program links (Qt 6 widgets,
# the C++ runtime, ...). What Qt loads at run time it cannot see: the platform
# plugins that open the window, and the window's font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-tlwg-purisa")
# Qt's Wayland plugin, so that a Wayland session runs the program natively.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# The installed size counted as dpkg counts it, not from the file system.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageSize.cmake)

# Values reach the generated CPack configuration as written here, without a
# second round of unescaping (the description's newlines).
set(CPACK_VERBATIM_VARIABLES ON)

include(CPack)
