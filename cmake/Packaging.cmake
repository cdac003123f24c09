# Packaging.cmake: the install rules of the desktop pieces and the settings of the Debian package
# that `cpack -G DEB` makes from a build.
#
# Included last from the root CMakeLists.txt, once every program and library target exists. The
# program, the demo-data maker and the libraries install themselves where they are built; this file
# adds what a desktop user needs around them and describes the package:
#
#   bin/                     vormain, vordemo, and vorinst when the installer is built
#   lib/                     libvoriobt.so (the record store)
#   lib/orvana/              the program's libraries, the report engine libvorrpe.so among them
#   share/orvana/reports/    the standard report layouts (NAME.RPT, installed by reportengine/)
#   share/orvana/demo/       the eight data files of a demonstration set made at build time
#   share/orvana/dist/       what vorinst copies into an installation directory, when it is built
#   share/applications/      orvana.desktop
#   share/icons/hicolor/scalable/apps/orvana.svg
#   share/metainfo/          org.kestrune.Orvana.metainfo.xml
#   share/man/man1/          vormain.1, vordemo.1, vorinst.1
#
# The help pages need no install rule: they are compiled into libvorresources.

set(ORVANA_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/orvana)
set(ORVANA_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# The installer's man page, when the installer is part of this build (installer/ installs the
# program itself).
if(TARGET vorinst)
  install(FILES ${ORVANA_PACKAGING_DIR}/vorinst.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The installer's distribution folder: installer/'s target vorinst_dist fills
# ${PROJECT_BINARY_DIR}/dist (or the folder it names in the global property
# ORVANA_DIST_STAGING_DIR); the package carries that folder as it stands, so the installed vorinst
# finds in share/orvana/dist exactly what it copies.
get_property(ORVANA_DIST_STAGING_DIR GLOBAL PROPERTY ORVANA_DIST_STAGING_DIR)
if(NOT ORVANA_DIST_STAGING_DIR)
  set(ORVANA_DIST_STAGING_DIR ${PROJECT_BINARY_DIR}/dist)
endif()
if(TARGET vorinst AND TARGET vorinst_dist)
  install(DIRECTORY ${ORVANA_DIST_STAGING_DIR}/ DESTINATION ${ORVANA_SHARE_DIR}/dist
          USE_SOURCE_PERMISSIONS)
endif()

# The demonstration data files, made by vordemo in the build tree. Only the eight data files are
# carried: its settings file names the build tree's folders, and the layouts are installed already.
if(TARGET vordemo)
  set(ORVANA_DEMO_DIR ${PROJECT_BINARY_DIR}/packaging/demo)
  set(ORVANA_DEMO_STAMP ${PROJECT_BINARY_DIR}/packaging/demo.stamp)
  add_custom_command(
    OUTPUT ${ORVANA_DEMO_STAMP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${ORVANA_DEMO_DIR}
    COMMAND $<TARGET_FILE:vordemo> ${ORVANA_DEMO_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${ORVANA_DEMO_STAMP}
    DEPENDS vordemo
    COMMENT "Writing the demonstration data set for the package"
    VERBATIM)
  add_custom_target(orvana_demo_files ALL DEPENDS ${ORVANA_DEMO_STAMP})
  install(DIRECTORY ${ORVANA_DEMO_DIR}/ DESTINATION ${ORVANA_SHARE_DIR}/demo
          FILES_MATCHING PATTERN "*.DAT"
          PATTERN "backup" EXCLUDE
          PATTERN "reports" EXCLUDE)
  install(FILES ${ORVANA_PACKAGING_DIR}/vordemo.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The desktop entry, its icon, the software centre's description and the main program's manual.
if(TARGET vormain)
  install(FILES ${ORVANA_PACKAGING_DIR}/orvana.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/orvana.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${ORVANA_PACKAGING_DIR}/org.kestrune.Orvana.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${ORVANA_PACKAGING_DIR}/vormain.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The package.
set(ORVANA_PACKAGE_HOMEPAGE "https://www.kestrune.com/orvana"
    CACHE STRING "Home page named by the package")
set(ORVANA_PACKAGE_MAINTAINER "Kestrune <orvana@kestrune.com>"
    CACHE STRING "Maintainer named by the package")

set(CPACK_PACKAGE_NAME orvana)
set(CPACK_PACKAGE_VENDOR Kestrune)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ORVANA_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_HOMEPAGE_URL ${ORVANA_PACKAGE_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bill paying and check register")
# No semicolon in the text: CMake would read it as a list separator.
set(CPACK_PACKAGE_DESCRIPTION
    "The Orvana keeps budget categories, the companies that send bills and the bank accounts \
they are paid from. It enters bills as they arrive, selects the ones due and prints the checks, \
keeps the check register of each account and reconciles it with the bank statement, and follows \
month and year totals per category, company and account.")
# The Debian layout: programs in /usr/bin whatever prefix the build was configured with.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ORVANA_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ORVANA_PACKAGE_HOMEPAGE})
# The libraries' dependencies come from dpkg-shlibdeps; the X11 and Wayland platform plugins are
# loaded by Qt at run time, so no library names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# dpkg-shlibdeps resolves the program's own libraries (which no other package provides) in the
# folders they are built in.
set(ORVANA_PACKAGE_LIBRARY_DIRS "")
foreach(library voriobt vorpostings vorresources vorshell vorutil vorrpe)
  if(TARGET ${library})
    get_target_property(type ${library} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      get_target_property(folder ${library} BINARY_DIR)
      list(APPEND ORVANA_PACKAGE_LIBRARY_DIRS ${folder})
    endif()
  endif()
endforeach()
foreach(folder ${ORVANA_WINDOW_FOLDERS})
  if(TARGET vor${folder})
    list(APPEND ORVANA_PACKAGE_LIBRARY_DIRS ${PROJECT_BINARY_DIR}/${folder})
  endif()
endforeach()
list(REMOVE_DUPLICATES ORVANA_PACKAGE_LIBRARY_DIRS)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${ORVANA_PACKAGE_LIBRARY_DIRS})

set(CPACK_GENERATOR DEB)
include(CPack)
