# SPDX-License-Identifier: GPL-3.0-or-later
# Installation the Linux way, and the packages: a Debian package of the program and the CLI,
# and a zip of the Windows build (quillona.exe, the program with its Win32 windows, and the CLI).
include(GNUInstallDirs)

if(WIN32)
  install(TARGETS quillona quillona-cli RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "quillona-${PROJECT_VERSION}-windows-x64")
  include(CPack)
  return()
endif()

install(TARGETS quillona-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The man page is made by the build from data/quillona-cli.1.in (src/cli).
install(FILES ${QUILLONA_CLI_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(TARGET quillona)
  install(TARGETS quillona RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/data/quillona.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/src/ui/resources/help.html
          DESTINATION ${CMAKE_INSTALL_DATADIR}/quillona)
  # The icon at the theme's usual sizes, drawn from the program's own SVG at build time.
  set(icon_sizes 16 22 24 32 48 64 128 256)
  set(icon_folder ${CMAKE_BINARY_DIR}/icons)
  find_package(Qt6 COMPONENTS Gui REQUIRED)
  add_executable(render_icons ${PROJECT_SOURCE_DIR}/data/render_icons.cpp)
  target_link_libraries(render_icons PRIVATE Qt6::Gui)
  set(icon_files)
  foreach(size ${icon_sizes})
    list(APPEND icon_files ${icon_folder}/${size}.png)
  endforeach()
  add_custom_command(OUTPUT ${icon_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_folder}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:render_icons> ${PROJECT_SOURCE_DIR}/src/ui/resources/app.svg ${icon_folder}
            ${icon_sizes}
    DEPENDS render_icons ${PROJECT_SOURCE_DIR}/src/ui/resources/app.svg
    COMMENT "Drawing the program's icon")
  add_custom_target(quillona_icons ALL DEPENDS ${icon_files})
  foreach(size ${icon_sizes})
    install(FILES ${icon_folder}/${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME quillona.png)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/src/ui/resources/app.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME quillona.svg)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillona)
set(CPACK_PACKAGE_VENDOR "Quillona")
set(CPACK_PACKAGE_CONTACT "Quillona developers <dev@quillona.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keeper and launcher of connection accounts")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillona keeps one user's connection accounts in one list (Remote Desktop hosts, web\n"
    "addresses and messenger logins) and starts any of them with one action. The accounts\n"
    "live in one enciphered file. The interface is Simplified Chinese. Includes quillona-cli,\n"
    "which drives every operation from a terminal.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://quillona.example.org/")
set(CPACK_PACKAGE_FILE_NAME "quillona_${PROJECT_VERSION}_amd64")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
# The libraries the programs link (Qt 6, ICU, OpenSSL, SQLite, ...) as dpkg-shlibdeps finds
# them; beside them what is loaded, not linked: Qt's platform and SVG plugins.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "freerdp2-x11, fonts-wqy-microhei | fonts-noto-cjk, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wine")
include(CPack)
