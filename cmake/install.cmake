# What `make install` and the Debian package put in place: the program, its man page (built
# with scdoc from docs/korvani.1.scd), the shell completions (the built program's own
# `korvani completion bash|zsh|fish`) and the documentation. Not the
# sample service, which is for trying the program from a checkout.
#
# Components: `korvani` goes everywhere; `plain` only to `make install` (a man page as it is,
# zsh's site-functions); `deb` only into the package, where Debian wants the man page and the
# changelog compressed and zsh completions in vendor-completions.

include(GNUInstallDirs)

set(KORVANI_MAINTAINER "The korvani developers <dev@korvani.com>")
set(KORVANI_RELEASE_DATE "Tue, 15 Dec 2026 12:00:00 +0000")

find_program(SCDOC scdoc REQUIRED)
find_program(GZIP gzip REQUIRED)
configure_file(docs/korvani.1.scd korvani.1.scd @ONLY)
configure_file(packaging/changelog.in changelog @ONLY)
set(man ${CMAKE_CURRENT_BINARY_DIR}/korvani.1)
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog)
add_custom_command(
  OUTPUT ${man} ${man}.gz ${changelog}.gz
  COMMAND sh -c "'${SCDOC}' < korvani.1.scd > korvani.1"
  # -n: no name or time stamp in the archive, so the same source gives the same bytes.
  COMMAND ${GZIP} -9nkf korvani.1 changelog
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/korvani.1.scd ${changelog}
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
  COMMENT "Man page"
  VERBATIM)
add_custom_target(korvani-man ALL DEPENDS ${man} ${man}.gz ${changelog}.gz)

# The completion scripts, made from the command table by the program just built.
set(completions ${CMAKE_CURRENT_BINARY_DIR}/completions)
set(completion_files ${completions}/korvani.bash ${completions}/_korvani ${completions}/korvani.fish)
file(MAKE_DIRECTORY ${completions})
add_custom_command(
  OUTPUT ${completion_files}
  COMMAND sh -c "exec \"$0\" completion bash > korvani.bash" $<TARGET_FILE:korvani>
  COMMAND sh -c "exec \"$0\" completion zsh > _korvani" $<TARGET_FILE:korvani>
  COMMAND sh -c "exec \"$0\" completion fish > korvani.fish" $<TARGET_FILE:korvani>
  DEPENDS korvani
  WORKING_DIRECTORY ${completions}
  COMMENT "Shell completions"
  VERBATIM)
add_custom_target(korvani-completions ALL DEPENDS ${completion_files})

set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/korvani)
install(TARGETS korvani RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT korvani)
install(FILES ${completions}/korvani.bash RENAME korvani
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT korvani)
install(FILES ${completions}/korvani.fish
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d COMPONENT korvani)
install(FILES README.md packaging/copyright DESTINATION ${doc_dir} COMPONENT korvani)

install(FILES ${man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT plain)
install(FILES ${completions}/_korvani
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/site-functions COMPONENT plain)

install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${completions}/_korvani
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${changelog}.gz DESTINATION ${doc_dir} COMPONENT deb EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvani)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KORVANI_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "days and hours worked, from the Korvani service")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "korvani signs in to the Korvani workforce-management service and shows how\n"
       "many days and hours you actually worked in a period of your choice, as a\n"
       "table with statistics, or your profile. Its report command prints CSV or\n"
       "JSON for scripts and payroll checks.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL korvani deb)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl is opened at run time, so the scan of linked libraries cannot see it; the trust
# store is the system's.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 (>= 7.85.0), ca-certificates")
# Loads the bash completion when it is first needed.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS bash-completion)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
