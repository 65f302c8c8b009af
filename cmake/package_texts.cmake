# Writes the package's menu entry, man page, changelog, maintainer scripts and lintian overrides
# from the issue's facts (the file the issue compiler writes: the issue's number, month, year and
# heading). The package is korvane-N, N the issue's number; the files here keep their plain names
# and the install step names them for it. Run by the build whenever the facts change:
#   cmake -DFACTS=... -DSOURCE_DIR=... -DOUTPUT_DIR=... -DKORVANE_MAINTAINER=... -DKORVANE_PACKAGE_COMMIT=...
#         -P package_texts.cmake
include("${FACTS}")
set(KORVANE_PACKAGE_VERSION "${KORVANE_ISSUE_NUMBER}")
set(KORVANE_PACKAGE_NAME "korvane-${KORVANE_ISSUE_NUMBER}")
string(TOUPPER "${KORVANE_PACKAGE_NAME}" KORVANE_PACKAGE_NAME_UPPER)
# SOURCE_DATE_EPOCH, when set, fixes both dates (reproducible builds).
string(TIMESTAMP KORVANE_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP KORVANE_MAN_DATE "%Y-%m-%d" UTC)
configure_file("${SOURCE_DIR}/packaging/korvane.desktop.in" "${OUTPUT_DIR}/korvane.desktop" @ONLY)
configure_file("${SOURCE_DIR}/packaging/korvane.1.in" "${OUTPUT_DIR}/korvane.1" @ONLY)
configure_file("${SOURCE_DIR}/packaging/changelog.in" "${OUTPUT_DIR}/changelog" @ONLY)
configure_file("${SOURCE_DIR}/packaging/lintian-overrides.in" "${OUTPUT_DIR}/lintian-overrides" @ONLY)
foreach(script postinst prerm)
  configure_file("${SOURCE_DIR}/packaging/${script}.in" "${OUTPUT_DIR}/${script}" @ONLY FILE_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
# configure_file leaves an unchanged file as it was: the outputs are marked up to date here.
file(TOUCH "${OUTPUT_DIR}/korvane.desktop" "${OUTPUT_DIR}/korvane.1" "${OUTPUT_DIR}/changelog"
  "${OUTPUT_DIR}/lintian-overrides" "${OUTPUT_DIR}/postinst" "${OUTPUT_DIR}/prerm")
