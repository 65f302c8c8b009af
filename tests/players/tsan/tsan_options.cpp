// ThreadSanitizer's settings for the players' tests, built into korvane-player-tests-tsan: stop at
// the first report, and one suppression. libsidplayfp is not built with the sanitizer, so the
// ordering of its own work is invisible to it: at the end of the process the library's exit-time
// destructors free what a (detached, finished) set-up thread built, which it reports as a race.
extern "C" const char* __tsan_default_options() { return "halt_on_error=1:second_deadlock_stack=1"; }

extern "C" const char* __tsan_default_suppressions() { return "race:*libsidplayfp*\n"; }
