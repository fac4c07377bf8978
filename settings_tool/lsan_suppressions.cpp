// Built only with the sanitizers: fontconfig keeps its font cache until exit, which
// LeakSanitizer reports as leaks that are not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
