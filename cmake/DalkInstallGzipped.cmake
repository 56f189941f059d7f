# dalk_install_gzipped(SOURCE DESTINATION)
# Copies SOURCE (NAME or NAME.in) into the build tree with @VAR@ references
# such as @PROJECT_VERSION@ filled in, compresses it in every build as
# Debian wants manual pages and changelogs (gzip -9n: no name, no time
# stamp) and installs NAME.gz into DESTINATION.
function(dalk_install_gzipped source destination)
  get_filename_component(name ${source} NAME)
  string(REGEX REPLACE "\\.in$" "" name ${name})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name})
  configure_file(${source} ${out} @ONLY)
  add_custom_command(OUTPUT ${out}.gz
    COMMAND gzip -9 -n -k -f ${name}
    DEPENDS ${out}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    VERBATIM)
  add_custom_target(gzip-${name} ALL DEPENDS ${out}.gz)
  install(FILES ${out}.gz DESTINATION ${destination})
endfunction()
