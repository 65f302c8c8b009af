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
