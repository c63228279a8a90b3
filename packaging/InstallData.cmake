# Installs the build's read-only data folder whole into share/starblocks: every file under it, symbolic links
# followed, so the levels linked from the source tree and any data folder added beside them later arrive as
# plain files. Run by `cmake --install` (and by cpack) with SB_DATA_DIR set to the build's data folder.
if(NOT SB_DATA_DIR OR NOT IS_DIRECTORY "${SB_DATA_DIR}")
  message(FATAL_ERROR "The game data folder '${SB_DATA_DIR}' is missing: build the game first")
endif()
file(GLOB_RECURSE sb_data_files FOLLOW_SYMLINKS LIST_DIRECTORIES false RELATIVE "${SB_DATA_DIR}" "${SB_DATA_DIR}/*")
list(LENGTH sb_data_files sb_count)
message(STATUS "Installing the game data: ${sb_count} files into ${CMAKE_INSTALL_PREFIX}/share/starblocks")
foreach(rel IN LISTS sb_data_files)
  file(REAL_PATH "${SB_DATA_DIR}/${rel}" real)
  get_filename_component(sub "${rel}" DIRECTORY)
  get_filename_component(name "${rel}" NAME)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/starblocks/${sub}" TYPE FILE
       PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
       FILES "${real}" RENAME "${name}" MESSAGE_NEVER)
endforeach()
