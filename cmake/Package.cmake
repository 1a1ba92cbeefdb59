# The Debian package (CPack): the programs, the distribution tree that ZorWSet installs from (with the
# outside programs in QZorW/Programy), ZorWSet's menu entry and icon, and the manual page of the batch
# tool. Built by scripts/package.sh.
include(GNUInstallDirs)

foreach(program ZorW ZorWSet ZorWEdit zorw-batch zorw-kvadra)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
# The distribution: the installer finds it beside its program (../share/zorw), make-demo through
# ZORW_DIST=/usr/share/zorw.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/dist/QZorW ${PROJECT_SOURCE_DIR}/dist/tables ${PROJECT_SOURCE_DIR}/dist/pelor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zorw USE_SOURCE_PERMISSIONS
        PATTERN ".*" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/zorwset.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/zorwset.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
set(zorw_man ${PROJECT_BINARY_DIR}/zorw-batch.1.gz)
add_custom_command(OUTPUT ${zorw_man}
                   COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/zorw-batch.1 > ${zorw_man}
                   DEPENDS ${PROJECT_SOURCE_DIR}/packaging/zorw-batch.1)
add_custom_target(zorw_man_page ALL DEPENDS ${zorw_man})
install(FILES ${zorw_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorw)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "ZorW developers <zorw@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Material stock accounting of a store (ZorW, ZorWSet, zorw-batch)")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the libraries found by dpkg-shlibdeps: the Qt platform plugins, Qt's Czech texts, the fonts
# the reports substitute, the desktop's opener and the text conversion of the print console.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, libxlsxwriter4, fonts-liberation2, fonts-dejavu-core, xdg-utils, xdg-user-dirs, libc-bin")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libreoffice-writer, ghostscript, cups-client, zenity | kdialog")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gimp, eog, vlc")
include(CPack)
