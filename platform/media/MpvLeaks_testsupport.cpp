// libmpv starts SDL for its own input and keeps a few bytes of it for the process's life.
extern "C" const char* __lsan_default_suppressions(); // NOLINT(bugprone-reserved-identifier)
extern "C" const char* __lsan_default_suppressions() // NOLINT(bugprone-reserved-identifier)
{
    return "leak:libSDL2\n";
}
