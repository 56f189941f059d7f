# dalk_install_manpage(SOURCE section)
# Fills the project's version into the manual page SOURCE (NAME.SECTION.in,
# @PROJECT_VERSION@), compresses it as Debian wants manual pages (gzip -9n)
# in every build and installs NAME.SECTION.gz into the manual's section.
function(dalk_install_manpage source section)
  get_filename_component(name ${source} NAME)
  string(REGEX REPLACE "\\.in$" "" page ${name})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${page})
  configure_file(${source} ${out} @ONLY)
  add_custom_command(OUTPUT ${out}.gz
    COMMAND gzip -9 -n -k -f ${page}
    DEPENDS ${out}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    VERBATIM)
  add_custom_target(manpage-${page} ALL DEPENDS ${out}.gz)
  install(FILES ${out}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
