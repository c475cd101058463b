# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged files before it packs them (CPACK_PRE_BUILD_SCRIPTS), as Debian's dh_fixperms:
# every directory 0755, whatever the umask of the build was (install() leaves directories to it).
file(GLOB_RECURSE dirs LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(dir IN LISTS dirs ITEMS "${CPACK_TEMPORARY_DIRECTORY}")
  if(IS_DIRECTORY "${dir}" AND NOT IS_SYMLINK "${dir}")
    file(CHMOD "${dir}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                              WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
