# Installs the program and its files under the issue's own names (korvane-N, N from the facts file
# the issue compiler wrote), so each issue's package installs beside the others. Run by the install
# step (and so by CPack) with PACKAGE_GENERATED, ISSUE_FACTS, KORVANE_PROGRAM, KORVANE_ICON_SIZES
# and CMAKE_STRIP set.
include("${ISSUE_FACTS}")
set(name "korvane-${KORVANE_ISSUE_NUMBER}")
set(prefix "${CMAKE_INSTALL_PREFIX}")
file(INSTALL "${KORVANE_PROGRAM}" DESTINATION "${prefix}/bin" TYPE PROGRAM RENAME "${name}")
# Stripped as Debian strips: the symbols the program does not export, and the compilers' notes.
execute_process(COMMAND "${CMAKE_STRIP}" --strip-unneeded --remove-section=.comment
  "$ENV{DESTDIR}${prefix}/bin/${name}" COMMAND_ERROR_IS_FATAL ANY)
file(INSTALL "${PACKAGE_GENERATED}/korvane.desktop" DESTINATION "${prefix}/share/applications" RENAME "${name}.desktop")
foreach(size ${KORVANE_ICON_SIZES})
  file(INSTALL "${PACKAGE_GENERATED}/korvane-${size}.png" DESTINATION "${prefix}/share/icons/hicolor/${size}x${size}/apps"
    RENAME "${name}.png")
endforeach()
file(INSTALL "${PACKAGE_GENERATED}/korvane.1.gz" DESTINATION "${prefix}/share/man/man1" RENAME "${name}.1.gz")
file(INSTALL "${PACKAGE_GENERATED}/copyright" "${PACKAGE_GENERATED}/changelog.gz" DESTINATION "${prefix}/share/doc/${name}")
file(INSTALL "${PACKAGE_GENERATED}/lintian-overrides" DESTINATION "${prefix}/share/lintian/overrides" RENAME "${name}")
# A plain install (cmake --install) also gives the command korvane: a relative link to this issue's
# program beside it, bin/korvane -> korvane-N, unless it already leads to a later issue's program
# (as the alternatives system keeps the newest). The package makes no such link: its postinst
# leaves korvane to update-alternatives (CPack sets KORVANE_INSTALL_FOR_PACKAGE).
if(NOT KORVANE_INSTALL_FOR_PACKAGE)
  set(link "$ENV{DESTDIR}${prefix}/bin/korvane")
  set(keep FALSE)
  if(IS_SYMLINK "${link}")
    file(READ_SYMLINK "${link}" leads_to)
    if(leads_to MATCHES "^korvane-([0-9]+)$" AND CMAKE_MATCH_1 GREATER KORVANE_ISSUE_NUMBER
       AND EXISTS "$ENV{DESTDIR}${prefix}/bin/${leads_to}")
      set(keep TRUE)
    endif()
  endif()
  if(keep)
    message(STATUS "Kept: ${link} -> ${leads_to}")
  else()
    message(STATUS "Linking: ${link} -> ${name}")
    file(REMOVE "${link}")
    file(CREATE_LINK "${name}" "${link}" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${prefix}/bin/korvane")
  endif()
endif()
