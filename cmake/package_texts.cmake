# Writes the package's menu entry, man page and changelog from the issue's facts (the file the
# issue compiler writes: the issue's number, month, year and heading). Run by the build whenever
# the facts change:
#   cmake -DFACTS=... -DSOURCE_DIR=... -DOUTPUT_DIR=... -DKORVANE_MAINTAINER=... -DKORVANE_PACKAGE_COMMIT=...
#         -P package_texts.cmake
include("${FACTS}")
set(KORVANE_PACKAGE_VERSION "${KORVANE_ISSUE_NUMBER}")
# SOURCE_DATE_EPOCH, when set, fixes both dates (reproducible builds).
string(TIMESTAMP KORVANE_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP KORVANE_MAN_DATE "%Y-%m-%d" UTC)
configure_file("${SOURCE_DIR}/packaging/korvane.desktop.in" "${OUTPUT_DIR}/korvane.desktop" @ONLY)
configure_file("${SOURCE_DIR}/packaging/korvane.1.in" "${OUTPUT_DIR}/korvane.1" @ONLY)
configure_file("${SOURCE_DIR}/packaging/changelog.in" "${OUTPUT_DIR}/changelog" @ONLY)
# configure_file leaves an unchanged file as it was: the outputs are marked up to date here.
file(TOUCH "${OUTPUT_DIR}/korvane.desktop" "${OUTPUT_DIR}/korvane.1" "${OUTPUT_DIR}/changelog")
