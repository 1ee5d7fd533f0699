# Run by CPack in the package's staging tree, after the install rules and before the package is
# made: what Debian's policy asks beyond a plain install. The licence is the package's copyright
# file, and manual pages are compressed (gzip -n, so the package does not change with the time it
# was built).
set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(docdir ${root}/${CPACK_ORIVANE_DOCDIR})
if(NOT EXISTS ${docdir}/LICENSE)
  message(FATAL_ERROR "the staging tree has no ${docdir}/LICENSE")
endif()
file(RENAME ${docdir}/LICENSE ${docdir}/copyright)
file(GLOB pages ${root}/${CPACK_ORIVANE_MANDIR}/man1/*.1)
if(NOT pages)
  message(FATAL_ERROR "the staging tree has no manual pages in ${root}/${CPACK_ORIVANE_MANDIR}/man1")
endif()
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9n ${page} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
