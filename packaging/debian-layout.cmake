# Run by cpack on the staged tree before it makes the .deb: Debian keeps a
# game's command in /usr/games (lintian's package-section-games-but-contains-
# no-game otherwise), and its policy wants links inside /usr relative. The
# launcher finds its data from its own folder, which is as deep as bin/.
set(_usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${_usr}/${CPACK_RAINLAP_LAUNCHER}")
  message(FATAL_ERROR "no launcher at ${_usr}/${CPACK_RAINLAP_LAUNCHER} to move to games/")
endif()
file(MAKE_DIRECTORY "${_usr}/games")
file(RENAME "${_usr}/${CPACK_RAINLAP_LAUNCHER}" "${_usr}/games/rainlap")
get_filename_component(_bin "${_usr}/${CPACK_RAINLAP_LAUNCHER}" DIRECTORY)
file(GLOB _left "${_bin}/*")
if(NOT _left)
  file(REMOVE_RECURSE "${_bin}")
endif()

set(_link "${_usr}/${CPACK_RAINLAP_FONT_LINK}")
get_filename_component(_link_dir "${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_RAINLAP_FONT_LINK}" DIRECTORY)
file(RELATIVE_PATH _target "${_link_dir}" "${CPACK_RAINLAP_FONT_SOURCE}")
file(REMOVE "${_link}")
file(CREATE_LINK "${_target}" "${_link}" SYMBOLIC)
