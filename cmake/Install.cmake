# What `cmake --install` puts where, the desktop's icon theme pictures and the Debian package.
# Included by the top CMakeLists.txt once the program and its help file are defined.

# One id names the desktop entry, the software centre metadata and the icon.
set(FUDEMOKO_APP_ID "jp.fudemoko.Fudemoko")
set(FUDEMOKO_HOMEPAGE "https://fudemoko.jp/" CACHE STRING "The project's web page")
set(FUDEMOKO_SCREENSHOT_URL "${FUDEMOKO_HOMEPAGE}screenshots/" CACHE STRING
  "Where the software centre finds the pictures of docs/screenshots/")
set(FUDEMOKO_MAINTAINER "The Fudemoko developers <maintainers@fudemoko.jp>" CACHE STRING
  "Maintainer of the Debian package, also named in its changelog")
set(FUDEMOKO_DEBIAN_RELEASE 1)
# Release day, fixed so that the package comes out the same on every build.
set(FUDEMOKO_RELEASE_DATE "2026-12-13")
set(FUDEMOKO_CHANGELOG_DATE "Sun, 13 Dec 2026 00:00:00 +0000")
# No licence has been chosen for the program; until then it is all rights reserved.
set(FUDEMOKO_PROJECT_LICENSE "LicenseRef-proprietary")
set(FUDEMOKO_DEBIAN_LICENSE "proprietary")

find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(GZIP gzip REQUIRED)

# ---- the program icon in every size of the icon theme, from the 32x32 picture ----
set(FUDEMOKO_ICON_SIZES 16 32 48 64 128 256)
set(theme_dir ${CMAKE_BINARY_DIR}/icons/hicolor)
set(theme_icons "")
foreach(size ${FUDEMOKO_ICON_SIZES})
  list(APPEND theme_icons ${theme_dir}/${size}x${size}/apps/${FUDEMOKO_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${theme_icons}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/make-icons.py --theme
    ${CMAKE_SOURCE_DIR}/resources/icons/fudemoko.xpm ${theme_dir} ${FUDEMOKO_APP_ID}
  DEPENDS ${CMAKE_SOURCE_DIR}/resources/icons/fudemoko.xpm ${CMAKE_SOURCE_DIR}/scripts/make-icons.py
  COMMENT "Drawing the program icon in the icon theme's sizes")
# The windows use the same pictures: ProgramIcon() takes every size under :/icons/hicolor.
qt_add_resources(fudemoko_platform "theme_icons" PREFIX "/" BASE ${CMAKE_BINARY_DIR} FILES ${theme_icons})

# ---- software centre metadata and the Debian documents ----
set(metainfo ${CMAKE_BINARY_DIR}/${FUDEMOKO_APP_ID}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/resources/desktop/fudemoko.metainfo.xml.in ${metainfo} @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/resources/debian/copyright.in
  ${CMAKE_BINARY_DIR}/debian/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/resources/debian/changelog.in
  ${CMAKE_BINARY_DIR}/debian/changelog.Debian @ONLY)
# The changelog and the manual page go compressed; -n keeps the name and time out of the
# file, so it is the same on every build.
set(changelog_gz ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${GZIP} -9n -c ${CMAKE_BINARY_DIR}/debian/changelog.Debian > ${changelog_gz}
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.Debian)
set(manpage_gz ${CMAKE_BINARY_DIR}/man/fudemoko.1.gz)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man)
add_custom_command(OUTPUT ${manpage_gz}
  COMMAND ${GZIP} -9n -c ${CMAKE_SOURCE_DIR}/resources/man/fudemoko.1 > ${manpage_gz}
  DEPENDS ${CMAKE_SOURCE_DIR}/resources/man/fudemoko.1)
add_custom_target(desktop_files ALL DEPENDS ${theme_icons} ${changelog_gz} ${manpage_gz})

# ---- install rules: the package takes everything installed here, programs included ----
# Directories made by the install are 0755 whatever the umask, as a package needs them.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS fudemoko RUNTIME DESTINATION bin)
# The help viewer program, which the editor starts; FUDEMOKO_LIBEXEC_DIR points here.
install(TARGETS fudemoko-help RUNTIME DESTINATION libexec/fudemoko)
# FUDEMOKO_DATA_DIR points here.
install(FILES ${HELP_FILE} DESTINATION share/fudemoko)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/fudemoko.desktop
  DESTINATION share/applications RENAME ${FUDEMOKO_APP_ID}.desktop)
install(FILES ${metainfo} DESTINATION share/metainfo)
foreach(size ${FUDEMOKO_ICON_SIZES})
  install(FILES ${theme_dir}/${size}x${size}/apps/${FUDEMOKO_APP_ID}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${manpage_gz} DESTINATION share/man/man1)
install(FILES ${CMAKE_BINARY_DIR}/debian/copyright ${changelog_gz} DESTINATION share/doc/fudemoko)

# ---- the Debian package (scripts/package) ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fudemoko)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Fudemoko developers")
set(CPACK_PACKAGE_CONTACT ${FUDEMOKO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simple Japanese text editor for young children")
set(CPACK_PACKAGE_DESCRIPTION [[
Fudemoko is a text editor for young Japanese children. Every word on
screen is simple Japanese, mostly hiragana, and every toolbar button has
a big, bold picture. A child types texts in one or more document windows,
saves and opens plain text files, cuts, copies and pastes, finds and
replaces words, looks at a print preview and prints, with the file name
and page numbers if asked.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${FUDEMOKO_DEBIAN_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${FUDEMOKO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${FUDEMOKO_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Libraries come from the scan of every installed program; what Qt loads at run time without
# linking it (the platform plugins, the Japanese translations) and the fonts are added here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-ipafont-mincho, fonts-ipafont-gothic, fonts-liberation, qt6-translations-l10n, qt6-qpa-plugins")
# The program looks for its help file under the prefix it was built for, so a package of a
# build for another prefix than /usr would not find it (see cmake/CPackProject.cmake).
set(CPACK_FUDEMOKO_BUILT_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/CPackProject.cmake)
include(CPack)
