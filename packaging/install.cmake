# Installation under any prefix (make install) and the Debian package (make deb).
#
# The program finds its files relative to its own folder (src/platform/install_layout.h),
# so the layout below is fixed and no prefix is compiled in:
#   bin/rondix, share/rondix/gfx/*.zip, share/doc/rondix/manual.html, lib/rondix/modules/.

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
find_program(GZIP_PROGRAM gzip REQUIRED)

# The manual page, written from the option table so it lists exactly the options there are.
add_executable(make_man tools/make_man.cc)
target_link_libraries(make_man PRIVATE rondix_cli)
set(man_page ${CMAKE_BINARY_DIR}/man/rondix.1)
add_custom_command(OUTPUT ${man_page} ${man_page}.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND make_man ${man_page}
  COMMAND ${GZIP_PROGRAM} -9nkf ${man_page}
  DEPENDS make_man
  COMMENT "Writing the manual page man/rondix.1")

# The program's icon at the usual sizes, drawn like the hand-drawn theme.
add_executable(make_icons tools/make_icons.cc src/ui/icon_art.cc src/ui/sketch.cc)
target_include_directories(make_icons PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(make_icons PRIVATE Qt6::Gui)
set(icon_sizes 16 24 32 48 64 128 256)
set(icon_files)
foreach(size IN LISTS icon_sizes)
  list(APPEND icon_files ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/rondix.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND make_icons ${CMAKE_BINARY_DIR}/icons
  DEPENDS make_icons
  COMMENT "Drawing the program icon icons/hicolor/*/apps/rondix.png")

# The manual beside the program in the build folder, where the Manual command finds it.
configure_file(docs/manual.html ${CMAKE_BINARY_DIR}/doc/manual.html COPYONLY)
configure_file(packaging/com.pelloran.rondix.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/com.pelloran.rondix.metainfo.xml @ONLY)
configure_file(packaging/changelog.Debian.in ${CMAKE_BINARY_DIR}/packaging/changelog.Debian @ONLY)
set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${GZIP_PROGRAM} -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog.Debian.in
  COMMENT "Compressing packaging/changelog.Debian")
add_custom_target(install_files ALL DEPENDS ${man_page}.gz ${icon_files} ${changelog})

install(TARGETS rondix RUNTIME DESTINATION bin)
install(TARGETS rondix-overlay rondix-desktop LIBRARY DESTINATION lib/rondix/modules)
install(FILES ${default_theme_zip} DESTINATION share/rondix/gfx)
install(FILES packaging/com.pelloran.rondix.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/com.pelloran.rondix.metainfo.xml
  DESTINATION share/metainfo)
foreach(size IN LISTS icon_sizes)
  install(FILES ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/rondix.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${man_page}.gz DESTINATION share/man/man1)
# The watch service for systemd's user manager, installed and not enabled. Its ExecStart names
# the program under the prefix the install goes to (make install's or the package's /usr).
install(CODE "
  file(READ \"${CMAKE_SOURCE_DIR}/packaging/rondix-watch@.service.in\" unit)
  string(REPLACE \"@RONDIX_PROGRAM@\" \"\${CMAKE_INSTALL_PREFIX}/bin/rondix\" unit \"\${unit}\")
  file(WRITE \"${CMAKE_BINARY_DIR}/packaging/rondix-watch@.service\" \"\${unit}\")")
install(FILES ${CMAKE_BINARY_DIR}/packaging/rondix-watch@.service DESTINATION lib/systemd/user)
install(FILES docs/manual.html packaging/copyright ${changelog} DESTINATION share/doc/rondix)

# An install into a scratch folder: the file list, the installed program converting and
# finding its theme, and the validators of the desktop entry, AppStream data and man page.
add_test(NAME install_layout
  COMMAND ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR})

# The Debian package: cpack -G DEB in the build folder (make deb).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rondix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Pelloran Software")
set(CPACK_PACKAGE_CONTACT "Pelloran Software <support@pelloran.com>")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.pelloran.com/rondix/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The offered watermark fonts need their stand-ins (Arial: Liberation Sans; Tahoma and
# Verdana: DejaVu Sans), and the default font is Arial, so both are dependencies; xdg-open
# for the manual and web links. Libraries come from shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "convert Truevision Targa (TGA) pictures to PNG
rondix (Pelloran TGA to PNG) converts TGA pictures into PNG files, one at a
time or whole folders of them on every processor core. On the way a picture
can be rotated, resized, flipped, colour-corrected, framed and stamped with a
text or a picture.
.
The same program is a console tool (rondix -i FILE) and a small desktop
application. It never destroys an older file and never leaves a partial one.")
include(CPack)
