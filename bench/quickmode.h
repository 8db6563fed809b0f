#pragma once
// The quick mode every benchmark shares. `--quick` anywhere on the command line runs the benchmark
// end to end on small sizes for one round and does not judge its targets: CTest runs every
// benchmark so (label "bench") to notice one that no longer runs. Without it the benchmark makes
// its full, measured run.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

// True when `--quick` is among the arguments. Takes it out, so that the positional arguments
// (rounds, sizes) keep their places; call it before the application object sees argc and argv.
// A quick run keeps its temporary files (databases above all) in memory, in /dev/shm, unless TMPDIR
// names a folder: it shows that the benchmark runs, and on a busy disk the engine's synchronous
// writes while it creates a database would take most of its time.
inline bool takeQuickOption(int& argc, char** argv)
{
    bool quick = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    const char* given = std::getenv("TMPDIR");
    if (quick && (given == nullptr || *given == '\0') && ::access("/dev/shm", W_OK | X_OK) == 0) {
        ::setenv("TMPDIR", "/dev/shm", 1);
    }
    return quick;
}

// The exit code of a run that got to its end: a full run fails when a target was missed; the small
// sizes of a quick run say nothing about the targets, so it passes.
inline int exitCode(bool quick, bool targetsMet)
{
    if (quick) {
        std::printf("quick run: small sizes, one round, targets not checked\n");
        return 0;
    }
    return targetsMet ? 0 : 1;
}

} // namespace bench
