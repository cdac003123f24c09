# check_package.cmake: builds the Debian package of a build with cpack and checks what it carries:
# the programs, the libraries, the desktop pieces and the man pages in their folders, a Depends
# line computed from the libraries, and programs and libraries whose every library resolves from
# the package's own folders (the RPATHs), with no LD_LIBRARY_PATH.
#
#   cmake -DCPACK_CONFIG=<build>/CPackConfig.cmake -DWORK_DIR=<folder> -DDPKG_DEB=<dpkg-deb>
#         -DPRIVATE_LIBRARIES=<a.so,b.so> -DSTORE_LIBRARY=<libvoriobt.so> -DWITH_INSTALLER=<0|1>
#         -DWITH_DIST=<0|1>
#         -P check_package.cmake
cmake_minimum_required(VERSION 3.25)

set(failures "")
macro(fail text)
  string(APPEND failures "  ${text}\n")
endmacro()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(
  COMMAND cpack -G DEB --config ${CPACK_CONFIG} -B ${WORK_DIR}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB packages ${WORK_DIR}/orvana_*.deb)
list(LENGTH packages count)
if(NOT result EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack did not make one orvana_*.deb (exit ${result}):\n${output}")
endif()
list(GET packages 0 package)
message(STATUS "package: ${package}")

# The file list: every path the program needs at run time.
execute_process(COMMAND ${DPKG_DEB} -c ${package} RESULT_VARIABLE result OUTPUT_VARIABLE listing)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -c failed on ${package}")
endif()
set(expected
  usr/bin/vormain
  usr/bin/vordemo
  usr/lib/${STORE_LIBRARY}
  usr/share/applications/orvana.desktop
  usr/share/icons/hicolor/scalable/apps/orvana.svg
  usr/share/metainfo/org.kestrune.Orvana.metainfo.xml
  usr/share/man/man1/vormain.1
  usr/share/man/man1/vordemo.1
  usr/share/orvana/reports/CHKREG.RPT
  usr/share/orvana/demo/SEC0300.DAT
  usr/share/orvana/demo/CAT0300.DAT)
string(REPLACE "," ";" private_libraries "${PRIVATE_LIBRARIES}")
foreach(library ${private_libraries})
  list(APPEND expected usr/lib/orvana/${library})
endforeach()
if(WITH_INSTALLER)
  list(APPEND expected usr/bin/vorinst usr/share/man/man1/vorinst.1)
endif()
if(WITH_DIST)
  # The installer's distribution folder: what vorinst copies, the program first of all.
  list(APPEND expected usr/share/orvana/dist/vormain)
endif()
foreach(path ${expected})
  string(REGEX REPLACE "([.+])" "\\\\\\1" pattern "${path}")
  if(NOT listing MATCHES " \\./${pattern}( |\n|$)")
    fail("missing from the package: /${path}")
  endif()
endforeach()

# The control fields: the dependencies come from dpkg-shlibdeps.
execute_process(COMMAND ${DPKG_DEB} -I ${package} RESULT_VARIABLE result OUTPUT_VARIABLE info)
if(NOT info MATCHES "\n Depends: ([^\n]*)")
  fail("no Depends line in the control fields")
else()
  set(depends "${CMAKE_MATCH_1}")
  message(STATUS "Depends: ${depends}")
  foreach(dependency libc6 libstdc\\+\\+6 libqt6widgets6 libqt6printsupport6 libsqlite3-0 libsodium
                     qt6-qpa-plugins)
    if(NOT depends MATCHES "(^|, )${dependency}")
      fail("Depends does not name ${dependency}: ${depends}")
    endif()
  endforeach()
endif()
foreach(field "Package: orvana" "Section: " "Maintainer: " "Homepage: " "Description: ")
  if(NOT info MATCHES "\n ${field}")
    fail("control field missing: ${field}")
  endif()
endforeach()

# The RPATHs: unpacked anywhere, each program and library finds all of its libraries.
set(root ${WORK_DIR}/root)
execute_process(COMMAND ${DPKG_DEB} -x ${package} ${root} RESULT_VARIABLE result)
find_program(LDD ldd)
if(result EQUAL 0 AND LDD)
  file(GLOB binaries ${root}/usr/bin/* ${root}/usr/lib/*.so ${root}/usr/lib/orvana/*.so)
  foreach(binary ${binaries})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${LDD} ${binary}
                    OUTPUT_VARIABLE resolved ERROR_VARIABLE resolved)
    if(resolved MATCHES "([^\n\t ]+) => not found")
      fail("${binary} does not find ${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()

if(failures)
  message(FATAL_ERROR "the package ${package} is incomplete:\n${failures}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "the package carries the programs, libraries and desktop files")
