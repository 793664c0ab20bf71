// A test that crashes says where. The signal and the call stack go to the
// error stream, and the test's own output is written line by line, so the
// assertions and messages before the crash are not lost in a buffer when
// the output is a pipe (as under ctest).

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

void write_text(const char* text) {
    ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

void report_crash(int signal_number) {
    write_text("\n*** The test process crashed: ");
    // strsignal is not safe here; the few signals caught are named by hand.
    switch (signal_number) {
        case SIGSEGV: write_text("SIGSEGV (bad memory access)"); break;
        case SIGBUS: write_text("SIGBUS"); break;
        case SIGILL: write_text("SIGILL"); break;
        case SIGFPE: write_text("SIGFPE"); break;
        default: write_text("SIGABRT"); break;
    }
    write_text(". Call stack:\n");
    void* frames[64];
    int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
    // The handler was reset on entry: the signal ends the process as before.
    ::raise(signal_number);
}

struct CrashReport {
    CrashReport() {
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        // The first call loads what backtrace needs, outside the handler.
        void* frame[1];
        ::backtrace(frame, 1);
        // Room of its own, so a stack that overflowed can still be reported.
        static char alternate[64 * 1024];
        stack_t stack{};
        stack.ss_sp = alternate;
        stack.ss_size = sizeof alternate;
        ::sigaltstack(&stack, nullptr);
        struct sigaction action {};
        action.sa_handler = report_crash;
        action.sa_flags = SA_RESETHAND | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (int signal_number : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) ::sigaction(signal_number, &action, nullptr);
    }
};

const CrashReport installed;

}  // namespace
