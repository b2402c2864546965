// Linked into every program of a sanitizer build (YANCHUAN_SANITIZE): the
// sanitizer settings, built in so that they hold for every test program and
// for the programs a test starts with a cleared environment (e2e.sh).
// Any report ends the program with an abort. Leak checking is off, as Qt's
// D-Bus and fontconfig libraries leave allocations at exit that
// LeakSanitizer reports. Options in the environment still take precedence.
#define YANCHUAN_SANITIZER_HOOK                                                                                        \
    extern "C" __attribute__((visibility("default"), used, no_sanitize("address", "undefined")))

YANCHUAN_SANITIZER_HOOK const char *__asan_default_options()
{
    return "halt_on_error=1:abort_on_error=1:detect_leaks=0";
}

YANCHUAN_SANITIZER_HOOK const char *__ubsan_default_options()
{
    return "halt_on_error=1:abort_on_error=1:print_stacktrace=1";
}
