# Writes the program's resource script from its template with the issue's number, the commit and
# the year, touching it only when they changed.
#   cmake -DTEMPLATE=... -DOUTPUT=... -DPROGRAM=... -DICON=... -DMANIFEST=... -P resources.cmake
include("${CMAKE_CURRENT_LIST_DIR}/program_facts.cmake")
korvane_program_facts("${PROGRAM}" KORVANE_ISSUE_NUMBER KORVANE_COMMIT)
string(TIMESTAMP KORVANE_YEAR "%Y" UTC)
set(KORVANE_ICON "${ICON}")
set(KORVANE_MANIFEST "${MANIFEST}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
