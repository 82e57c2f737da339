# The Debian package (scripts/package.sh): cpack -G DEB over what `cmake --install`
# installs, under /usr, with Depends from dpkg-shlibdeps plus the fonts, which are
# no shared libraries. The build option adds the package's own documents.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrune)
set(CPACK_PACKAGE_VENDOR "Kestrune maintainers")
set(CPACK_PACKAGE_CONTACT "Kestrune maintainers <maintainers@users.noreply.c-seed-5047bdc5.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find-the-odd-one puzzle page maker")
# Debian's extended description: lines of at most 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Kestrune covers a square page with a grid of one short text in which
exactly one cell holds a look-alike, one め among many ぬ, say, and saves
it as a baseline JPEG for a handheld console's photo viewer. The command
kestrune-batch makes many such pages at once, with answer keys, printable
worksheets (PDF) and rankings of look-alike pairs.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The page glyphs and the window font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-unifont, fonts-ipafont-gothic")
# Debian keeps manual pages compressed.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/compress-manual-pages.cmake)

option(KESTRUNE_DEBIAN_PACKAGE "Install the Debian package's copyright and changelog too" OFF)

if(KESTRUNE_DEBIAN_PACKAGE)
  set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/kestrune)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/../resources/debian/copyright DESTINATION ${doc_dir})

  # A package version without a Debian revision is a native package, whose
  # changelog is changelog.gz; gzip -n keeps the package the same from build to build.
  execute_process(COMMAND date -u -R -d ${KESTRUNE_RELEASE_DATE} OUTPUT_VARIABLE KESTRUNE_RELEASE_TIME
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(changelog ${CMAKE_BINARY_DIR}/debian/changelog)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/../resources/debian/changelog.in ${changelog} @ONLY)
  add_custom_command(OUTPUT ${changelog}.gz
                     COMMAND gzip -9 -n -c ${changelog} > ${changelog}.gz
                     DEPENDS ${changelog})
  add_custom_target(kestrune_debian_changelog ALL DEPENDS ${changelog}.gz)
  install(FILES ${changelog}.gz DESTINATION ${doc_dir} RENAME changelog.gz)
endif()

include(CPack)
