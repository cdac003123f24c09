# stage_dist.cmake: fills the distribution folder DIST. ELF and FILES are "|"-separated
# "source>name" pairs; VORDEMO writes the demo set into WORK, whose eight data files go to demo/,
# and a new data set (one administrator who sets a password at the first sign-on, the standard
# report definitions) into WORK-new, whose eight data files go to new/.
file(REMOVE_RECURSE ${DIST})
file(MAKE_DIRECTORY ${DIST}/demo ${DIST}/new)
string(REPLACE "|" ";" elf_pairs "${ELF}")
string(REPLACE "|" ";" file_pairs "${FILES}")
foreach(pair IN LISTS elf_pairs file_pairs)
  string(REPLACE ">" ";" halves "${pair}")
  list(GET halves 0 source)
  list(GET halves 1 name)
  file(COPY_FILE ${source} ${DIST}/${name})
endforeach()
# The build's search paths name the build tree; the copies find their neighbours beside them.
foreach(pair IN LISTS elf_pairs)
  string(REPLACE ">" ";" halves "${pair}")
  list(GET halves 1 name)
  file(READ_ELF ${DIST}/${name} RUNPATH runpath RPATH rpath CAPTURE_ERROR error)
  if(runpath OR rpath)
    file(RPATH_SET FILE ${DIST}/${name} NEW_RPATH "$ORIGIN")
  endif()
  file(CHMOD ${DIST}/${name} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${VORDEMO} ${WORK} RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "vordemo could not write the demo data set into ${WORK}")
endif()
foreach(name SEC0300.DAT BNK0300.DAT CAT0300.DAT FRM0300.DAT HST0300.DAT INV0300.DAT RPT0300.DAT
    VEN0300.DAT)
  file(COPY_FILE ${WORK}/${name} ${DIST}/demo/${name})
endforeach()
file(REMOVE_RECURSE ${WORK}-new)
execute_process(COMMAND ${VORDEMO} --new ${WORK}-new RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "vordemo could not write a new data set into ${WORK}-new")
endif()
foreach(name SEC0300.DAT BNK0300.DAT CAT0300.DAT FRM0300.DAT HST0300.DAT INV0300.DAT RPT0300.DAT
    VEN0300.DAT)
  file(COPY_FILE ${WORK}-new/${name} ${DIST}/new/${name})
endforeach()
file(REMOVE_RECURSE ${WORK}-new)
