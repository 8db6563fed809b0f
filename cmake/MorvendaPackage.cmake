# Installation in FHS places and the Debian package built from it (cpack -G DEB, or the
# "package" target). Everything installed comes from packaging/ and the two programs.

include(GNUInstallDirs)

set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(generated_dir ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${generated_dir})

install(TARGETS morvenda morvenda-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${packaging_dir}/morvenda.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${packaging_dir}/com.dalvoren.Morvenda.metainfo.xml
               ${generated_dir}/com.dalvoren.Morvenda.metainfo.xml @ONLY)
install(FILES ${generated_dir}/com.dalvoren.Morvenda.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: the drawing itself, and bitmaps of it for the sizes menus ask for, rendered here.
install(FILES ${packaging_dir}/morvenda.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
find_program(MORVENDA_RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_outputs)
foreach(size 16 32 48 64 128 256)
  set(png ${generated_dir}/icons/${size}x${size}/morvenda.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${generated_dir}/icons/${size}x${size}
    COMMAND ${MORVENDA_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${packaging_dir}/morvenda.svg
    DEPENDS ${packaging_dir}/morvenda.svg
    COMMENT "Rendering the ${size}x${size} icon")
  list(APPEND icon_outputs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages and the package changelog, compressed as Debian wants them (-n: no time stamp, so
# the same sources give the same bytes).
find_program(MORVENDA_GZIP gzip REQUIRED)
set(doc_outputs)
foreach(page morvenda morvenda-cli)
  configure_file(${packaging_dir}/${page}.1.in ${generated_dir}/${page}.1 @ONLY)
  add_custom_command(OUTPUT ${generated_dir}/${page}.1.gz
    COMMAND ${MORVENDA_GZIP} -9 -n -c ${generated_dir}/${page}.1 > ${generated_dir}/${page}.1.gz
    DEPENDS ${generated_dir}/${page}.1
    COMMENT "Compressing the manual page ${page}(1)")
  list(APPEND doc_outputs ${generated_dir}/${page}.1.gz)
  install(FILES ${generated_dir}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
configure_file(${packaging_dir}/changelog.in ${generated_dir}/changelog @ONLY)
add_custom_command(OUTPUT ${generated_dir}/changelog.gz
  COMMAND ${MORVENDA_GZIP} -9 -n -c ${generated_dir}/changelog > ${generated_dir}/changelog.gz
  DEPENDS ${generated_dir}/changelog)
list(APPEND doc_outputs ${generated_dir}/changelog.gz)
install(FILES ${generated_dir}/changelog.gz ${packaging_dir}/copyright ${packaging_dir}/manual.html
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/morvenda)
# The manual in both languages with its pictures (scripts/manual-pictures.sh makes them).
install(DIRECTORY ${packaging_dir}/manual DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/morvenda)
# The programs look for their manual beside them (bin/../share/doc/morvenda); the build tree has it
# in the same place, so that Help works in a program run from there.
configure_file(${packaging_dir}/manual.html ${PROJECT_BINARY_DIR}/share/doc/morvenda/manual.html COPYONLY)
file(GLOB_RECURSE manual_files CONFIGURE_DEPENDS RELATIVE ${packaging_dir} ${packaging_dir}/manual/*)
foreach(file IN LISTS manual_files)
  configure_file(${packaging_dir}/${file} ${PROJECT_BINARY_DIR}/share/doc/morvenda/${file} COPYONLY)
endforeach()

# Part of "all", so that the programs' build (./run.sh) skips it but an install or package has it.
add_custom_target(morvenda-install-data ALL DEPENDS ${icon_outputs} ${doc_outputs})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvenda)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Dalvoren)
set(CPACK_PACKAGE_CONTACT "Morvenda developers <morvenda@dalvoren.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "weight ticket designer for truck weighbridges")
set(CPACK_PACKAGE_DESCRIPTION
    "Morvenda designs the printed weight tickets of a Kestrova truck weighbridge\n"
    "installation. It opens the installation's Firebird database and a visual\n"
    "report designer on the Arabic, right-to-left ticket with its data fields,\n"
    "custom field captions and QR code. Its command line companion morvenda-cli\n"
    "creates databases, renders and prints tickets through CUPS, and backs the\n"
    "database up and restores it.")
list(JOIN CPACK_PACKAGE_DESCRIPTION "" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGE_FILE_NAME "morvenda_${PROJECT_VERSION}_amd64")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the programs load or start at run time, which shlibdeps cannot see: the Firebird client
# (loaded by name) with the embedded engine for a local database file, gbak, Qt's Firebird driver
# and platform plugins, the faces the tickets ask for, and the toolkit's own translations of its
# standard buttons and dialogs for the Arabic interface. libcups comes through shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "adduser, libfbclient2, firebird3.0-server-core, firebird3.0-utils, libqt6sql6-ibase, qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation2, fonts-noto-core | fonts-dejavu-core")
# A station printing through its own scheduler: the scheduler with its filters and the drivers of
# label (Zebra, Dymo, Intellitech) and office (PostScript, PCL) printers ("cups" brings cups-daemon,
# cups-filters and those drivers). Stations printing to another station's scheduler do without.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups, cups-daemon, cups-filters")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "printer-driver-dymo, printer-driver-ptouch, printer-driver-hpcups")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${packaging_dir}/postinst ${packaging_dir}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
