# What `cmake --install` puts where (GNUInstallDirs, so a prefix of /usr gives the Debian
# layout), the icons drawn at build time, and the .deb that CPack makes (`make package`).
#   <bin>/kelvora                                   the game
#   <data>/kelvora/                                 songs.json, tiles/, privacy_policy.html
#   <data>/applications/com.kelvora.game.desktop    the desktop entry (category Game)
#   <data>/metainfo/com.kelvora.game.metainfo.xml   the AppStream description
#   <data>/icons/hicolor/<n>x<n>/apps/kelvora.png   16 to 512 px, drawn by kelvora_icon_tool
#   <man>/man6/kelvora.6.gz                         the manual page

# The icon is drawn from shapes on the CPU, so building it needs no display or GPU.
add_executable(kelvora_icon_tool packaging/icon/icon_main.cpp packaging/icon/icon_canvas.cpp
  packaging/icon/kelvora_icon.cpp)
target_include_directories(kelvora_icon_tool PRIVATE ${CMAKE_SOURCE_DIR} /usr/include/stb)
set(KELVORA_ICON_SIZES 16 24 32 48 64 128 256 512)
set(KELVORA_ICON_FILES)
foreach(size ${KELVORA_ICON_SIZES})
  list(APPEND KELVORA_ICON_FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/kelvora.png)
endforeach()
add_custom_command(OUTPUT ${KELVORA_ICON_FILES}
  COMMAND kelvora_icon_tool ${CMAKE_BINARY_DIR}/icons
  DEPENDS kelvora_icon_tool
  COMMENT "Drawing the icons")

find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/kelvora.6.gz
  COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/kelvora.6 > ${CMAKE_BINARY_DIR}/kelvora.6.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/kelvora.6
  COMMENT "Compressing the manual page")
add_custom_target(kelvora_icons ALL DEPENDS ${KELVORA_ICON_FILES} ${CMAKE_BINARY_DIR}/kelvora.6.gz)

install(TARGETS kelvora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES content/songs.json content/privacy_policy.html DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvora)
install(DIRECTORY content/tiles DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvora FILES_MATCHING PATTERN "*.json")
install(FILES packaging/com.kelvora.game.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/com.kelvora.game.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_BINARY_DIR}/kelvora.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The .deb: dpkg-shlibdeps names the Debian packages of every library the binary links; what
# the game opens at run time is named by hand: the SoundFont, the font, and the GL and EGL
# dispatch libraries that SDL and libepoxy load (no package they come in depends on them).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvora)
set(CPACK_PACKAGE_VENDOR "The Kelvora developers")
set(CPACK_PACKAGE_CONTACT "The Kelvora developers <kelvora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D rhythm runner: steer a runner down a neon track to the beat")
set(CPACK_PACKAGE_DESCRIPTION "Tap to start: your runner dashes down a neon track while a song plays, a little
faster as the song goes on. Drag to steer, break cubes for points, hit the markers to build combos and
dodge the edges. Thirty songs, characters to unlock, and your own MIDI, WAV or Ogg Vorbis songs.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "timgm6mb-soundfont | fluid-soundfont-gm, fonts-dejavu-core, libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
