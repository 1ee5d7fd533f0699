# Run by CPack once the package is made. CPack's DEB generator adds a postinst and a postrm that
# run ldconfig whenever a shared object lies under /usr/lib, and has no setting to leave them out.
# The drawing module is private, in /usr/lib/orivane, where ldconfig looks for nothing, and the
# scripts would keep the package known to dpkg (state rc) after apt remove: they are taken out
# here, and the package is built again from the same files with dpkg-deb. Scripts that do anything
# else are a change this step does not know, and fail the package.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  set(tree ${CPACK_TOPLEVEL_DIRECTORY}/without-scripts)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  foreach(script IN ITEMS postinst postrm preinst prerm)
    if(EXISTS ${tree}/DEBIAN/${script})
      file(READ ${tree}/DEBIAN/${script} text)
      string(REGEX REPLACE "#[^\n]*\n|set -e\n|if \\[ \"\\$1\" = \"[a-z]+\" \\]; then\n|fi\n|[ \t\n]"
        "" rest "${text}")
      if(NOT rest STREQUAL "ldconfig")
        message(FATAL_ERROR "${deb}: its ${script} does more than run ldconfig:\n${text}")
      endif()
      file(REMOVE ${tree}/DEBIAN/${script})
    endif()
  endforeach()
  execute_process(COMMAND dpkg-deb --root-owner-group --build ${tree} ${deb}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
