// ThreadSanitizer's settings for the players' tests, built into korvane-player-tests-tsan: stop at
// the first report, and one suppression: libsidplayfp is not built with the sanitizer, so the
// ordering of its own work (a chip built on a set-up thread, then used by the audio thread) is
// invisible to it.
extern "C" const char* __tsan_default_options() { return "halt_on_error=1:second_deadlock_stack=1"; }

extern "C" const char* __tsan_default_suppressions() { return "race:*libsidplayfp*\n"; }
