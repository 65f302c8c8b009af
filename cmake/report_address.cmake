# Where faults are reported: the address --version and --help name, and the packages' maintainer.
set(KORVANE_REPORT_ADDRESS "korvane@users.noreply.example.org")
