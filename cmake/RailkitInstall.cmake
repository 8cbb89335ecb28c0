# Installation on Linux (cmake --install) and the Debian package (cpack, see scripts/package-debian):
# the two programs, the desktop entry, the file types, the icons, the manual pages and the bash
# completion. Included once from the root CMakeLists.txt after every target is defined.
if(NOT UNIX OR APPLE OR CMAKE_CROSSCOMPILING)
    return()
endif()

include(GNUInstallDirs)

set(_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(_generated ${PROJECT_BINARY_DIR}/packaging)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The programs. The window is built only where Qt 6 Widgets is found.
if(TARGET railkit-cli)
    install(TARGETS railkit-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET railkit)
    install(TARGETS railkit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    set(RAILKIT_WINDOW_INSTALLED ON CACHE INTERNAL "the window is among the installed programs")
else()
    set(RAILKIT_WINDOW_INSTALLED OFF CACHE INTERNAL "the window is among the installed programs")
    message(STATUS "The window is not built: it is not installed")
endif()

# The desktop entry and the two file types (the shared MIME-info package).
install(FILES ${_packaging}/linux/railkit.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_packaging}/linux/railkit.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# The AppStream metainfo, so that software centres list the package; its release is the project's
# version, dated as the changelog's newest entry.
file(STRINGS ${_packaging}/debian/changelog _signature REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX MATCH "([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9])" _date "${_signature}")
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND _months "${CMAKE_MATCH_2}" _month)
math(EXPR _month "${_month} + 1")
if(_month LESS 10)
    set(_month "0${_month}")
endif()
set(_day "${CMAKE_MATCH_1}")
if(_day LESS 10)
    set(_day "0${_day}")
endif()
set(RAILKIT_RELEASE_DATE "${CMAKE_MATCH_3}-${_month}-${_day}")
configure_file(${_packaging}/linux/org.example.railkit.metainfo.xml.in
    ${_generated}/org.example.railkit.metainfo.xml @ONLY)
install(FILES ${_generated}/org.example.railkit.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icons in the hicolor theme: the program under apps, the file types under mimetypes, as PNG
# pictures of the usual sizes that tools/icons draws at build time from the program's own
# pictures. (The pictures are drawn pixel by pixel, so there is no scalable SVG of them.)
if(NOT STB_INCLUDE_DIR)
    message(WARNING "stb_image_write.h (libstb-dev) not found: no icons are installed")
else()
    install(DIRECTORY ${RAILKIT_ICON_DIR}/hicolor/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
endif()

# Manual pages (version from the project) and the changelog, compressed as Debian keeps them.
find_program(GZIP gzip REQUIRED)
set(_compressed)
# railkit-cli's page is written from its command table, around the prose of its template.
configure_file(${_packaging}/linux/railkit.1.in ${_generated}/railkit.1 @ONLY)
add_custom_command(OUTPUT ${_generated}/railkit-cli.1
    COMMAND railkit-cli-docs man ${_packaging}/linux/railkit-cli.1.in ${PROJECT_VERSION}
            ${_generated}/railkit-cli.1
    DEPENDS railkit-cli-docs ${_packaging}/linux/railkit-cli.1.in
    COMMENT "Writing the manual page railkit-cli(1) from the command table" VERBATIM)
add_custom_command(OUTPUT ${_generated}/railkit-cli.bash-completion
    COMMAND railkit-cli-docs completion ${_generated}/railkit-cli.bash-completion
    DEPENDS railkit-cli-docs
    COMMENT "Writing the bash completion of railkit-cli from the command table" VERBATIM)
foreach(page railkit-cli railkit)
    add_custom_command(OUTPUT ${_generated}/${page}.1.gz
        COMMAND ${GZIP} -9 -n -c ${_generated}/${page}.1 > ${_generated}/${page}.1.gz
        DEPENDS ${_generated}/${page}.1 ${_packaging}/linux/${page}.1.in
        COMMENT "Compressing the manual page ${page}(1)")
    list(APPEND _compressed ${_generated}/${page}.1.gz)
    install(FILES ${_generated}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_command(OUTPUT ${_generated}/changelog.gz
    COMMAND ${GZIP} -9 -n -c ${_packaging}/debian/changelog > ${_generated}/changelog.gz
    DEPENDS ${_packaging}/debian/changelog
    COMMENT "Compressing the changelog")
list(APPEND _compressed ${_generated}/changelog.gz)
add_custom_target(railkit_install_files ALL
    DEPENDS ${_compressed} ${_generated}/railkit-cli.bash-completion)
add_dependencies(railkit_install_files ${RAILKIT_ICONS_TARGET})

install(FILES ${_generated}/railkit-cli.bash-completion
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME railkit-cli)
install(FILES ${_packaging}/debian/copyright ${_generated}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: railkit_<version>_amd64.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME railkit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "NoLimits Rail-Kit developers")
set(CPACK_PACKAGE_CONTACT "NoLimits Rail-Kit developers <railkit@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tools for NoLimits roller coaster tracks and elements")
set(CPACK_PACKAGE_DESCRIPTION
    "NoLimits Rail-Kit opens one NoLimits track (.nltrack) or element (.nlelem),\n"
    "shows its plan and side views and its overview report, and rewrites it with\n"
    "tools: remove data, move, scale, rotate, mirror, tunnels, shuttle, backwards,\n"
    "node smoother, 3DS renamer, element reverse and rotate. It also organizes the\n"
    "simulator's environment folders and registers the track file type in the\n"
    "simulator's registry (under Wine, the prefix's registry).\n"
    "\n"
    "The package holds the Qt window (railkit) and the command line (railkit-cli).")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://railkit.example.org/")
# Qt 6, the C++ runtime and the C library, as dpkg-shlibdeps finds them in the programs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's fonts stand in for Arial and Courier New; the desktop's databases are brought up to
# date by the triggers of shared-mime-info, desktop-file-utils and the icon cache on the folders
# the package fills.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-liberation, shared-mime-info, desktop-file-utils, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wine")
include(CPack)
