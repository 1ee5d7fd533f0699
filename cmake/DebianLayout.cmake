# Run by CPack in the package's staging tree, after the install rules and before the package is
# made: what Debian's policy asks beyond a plain install. The copyright file in the
# machine-readable format, made from the licence; the changelog, made from CHANGELOG.md; the
# manual pages, the README and the changelog compressed (gzip -n, so the package does not change
# with the time it was built); and the compiler's notes (.comment) taken out of the programs and
# the module, as Debian's own packages have them.
include(${CMAKE_CURRENT_LIST_DIR}/DebianChangelog.cmake)

set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(docdir ${root}/${CPACK_ORIVANE_DOCDIR})
if(NOT EXISTS ${docdir}/LICENSE)
  message(FATAL_ERROR "the staging tree has no ${docdir}/LICENSE")
endif()

# The licence's "Copyright (c) YEARS HOLDER" line names the holder; the text after it is the
# licence, which Debian calls Expat. A continuation line of the format is indented by one blank,
# and an empty line of the text is written " .".
file(STRINGS ${docdir}/LICENSE license)
set(holder "")
set(body "")
foreach(line IN LISTS license)
  if(holder STREQUAL "")
    if(line MATCHES "^Copyright \\(c\\) (.+)$")
      set(holder ${CMAKE_MATCH_1})
    endif()
  elseif(line STREQUAL "")
    string(APPEND body " .\n")
  else()
    string(APPEND body " ${line}\n")
  endif()
endforeach()
string(REGEX REPLACE "^ \\.\n" "" body "${body}")
if(holder STREQUAL "" OR body STREQUAL "")
  message(FATAL_ERROR "${docdir}/LICENSE has no \"Copyright (c) ...\" line followed by the licence")
endif()
file(WRITE ${docdir}/copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: Orivane\n"
  "Upstream-Contact: ${CPACK_DEBIAN_PACKAGE_MAINTAINER}\n"
  "\n"
  "Files: *\n"
  "Copyright: ${holder}\n"
  "License: Expat\n"
  "${body}")
file(REMOVE ${docdir}/LICENSE)

DebianChangelog(${CPACK_ORIVANE_SOURCE_DIR}/CHANGELOG.md ${CPACK_PACKAGE_VERSION}
  "${CPACK_DEBIAN_PACKAGE_MAINTAINER}" ${docdir}/changelog)

file(GLOB pages ${root}/${CPACK_ORIVANE_MANDIR}/man1/*.1)
if(NOT pages)
  message(FATAL_ERROR "the staging tree has no manual pages in ${root}/${CPACK_ORIVANE_MANDIR}/man1")
endif()
foreach(file IN LISTS pages ITEMS ${docdir}/README.md ${docdir}/changelog)
  execute_process(COMMAND gzip -9n ${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(GLOB programs ${root}/bin/* ${root}/lib/orivane/*.so)
foreach(program IN LISTS programs)
  execute_process(COMMAND objcopy --remove-section=.comment ${program} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
