# The checks of the command line that every edition of the program passes (the desktop's and
# korvane.exe under Wine). The caller defines run_plain ARGS..., which runs the program without a
# display, prints its status and leaves its stdout and stderr in $E2E_TMP/out and $E2E_TMP/err.
#
#   source tests/e2e/command_line_lib.sh
#   check_help_and_version           # --help, -h, --version: 0, on stdout, in GNU's form
#   check_bad_options OPTION...      # each: 2 and one line on stderr that names it

check_help_and_version() {
  local option status
  for option in --help -h --version; do
    status=$(run_plain "$option")
    [[ $status == 0 ]] || e2e_fail "$option ended with $status"
    [[ -s "$E2E_TMP/out" && ! -s "$E2E_TMP/err" ]] || e2e_fail "$option printed nothing, or on stderr: $(cat "$E2E_TMP/err")"
  done
  run_plain --help >/dev/null
  grep -q -- '--skip-intro' "$E2E_TMP/out" || e2e_fail "--help lists no options: $(head -3 "$E2E_TMP/out")"
  run_plain --version >/dev/null
  # GNU's form: "name (package) version" alone on the first line, the build and the licence after it.
  head -n1 "$E2E_TMP/out" | grep -Eqx 'korvane \(KORVANE\) [0-9]+' || e2e_fail "--version begins: $(head -n1 "$E2E_TMP/out")"
  grep -Eq 'built from commit [0-9a-f]{12}\.$' "$E2E_TMP/out" || e2e_fail "--version names no commit: $(cat "$E2E_TMP/out")"
  grep -q '^Copyright' "$E2E_TMP/out" && grep -q '^Report faults to <.*@.*>\.$' "$E2E_TMP/out" ||
    e2e_fail "--version lacks the copyright or where faults go: $(cat "$E2E_TMP/out")"
}

check_bad_options() {
  local bad status want
  for bad in "$@"; do
    status=$(run_plain "$bad")
    [[ $status == 2 ]] || e2e_fail "$bad ended with $status, expected 2"
    [[ $(wc -l <"$E2E_TMP/err") == 1 ]] || e2e_fail "$bad: not one line: $(cat "$E2E_TMP/err")"
    want=${bad#--}; want=${want#*=}
    grep -qF -- "$want" "$E2E_TMP/err" || e2e_fail "$bad: the message does not name it: $(cat "$E2E_TMP/err")"
    [[ ! -s "$E2E_TMP/out" ]] || e2e_fail "$bad printed on stdout"
  done
}
