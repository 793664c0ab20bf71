/*
 * Starts child programs with posix_spawnp in two ways: run_process connects pipes to the three
 * standard streams and waits for the end, while spawn_detached gives the child a session of its
 * own and leaves the reaping to a thread. Both build the argument and environment arrays with the
 * same helpers. run_process writes and reads in a single poll loop, which runs until both outputs
 * are closed, the time is up or poll fails; the child is then reaped and the signal mask put back.
 */
#include "platform/process.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <thread>

#include <fmt/format.h>

extern char** environ;

namespace tavorline {

namespace {

// Both ends are close-on-exec, so the child keeps just the copies that dup2 puts on 0, 1 and 2.
// Closing an end sets it to -1, which lets the destructor run after explicit closes without
// closing a reused number.
struct Pipe {
    int read_end = -1;
    int write_end = -1;
    bool open() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        read_end = fds[0];
        write_end = fds[1];
        return true;
    }
    void close_read() { if (read_end >= 0) ::close(read_end); read_end = -1; }
    void close_write() { if (write_end >= 0) ::close(write_end); write_end = -1; }
    ~Pipe() { close_read(); close_write(); }
};

// The pointers refer to the caller's strings, which must outlive the array and stay unchanged. The
// closing null is how exec finds the end.
std::vector<char*> make_argv(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// Our environment without the AI key: only curl needs it, and it gets it on
// its standard input, so no child (nor anything a child starts) inherits it.
std::vector<char*> child_environment() {
    std::vector<char*> entries;
    const std::string_view withheld = kAiKeyVariable;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string_view text(*entry);
        // The "=" test keeps variables whose names merely begin the same, such as the key's name
        // followed by "_FILE". The size test makes the index valid.
        if (text.size() > withheld.size() && text.starts_with(withheld) && text[withheld.size()] == '=') continue;
        entries.push_back(*entry);
    }
    entries.push_back(nullptr);
    return entries;
}

// Children start with the default handling of the signals this process
// ignores for itself (a closed pipe, a file size limit).
struct SpawnAttributes {
    posix_spawnattr_t attributes;
    explicit SpawnAttributes(short flags) {
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGXFSZ);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        // The signal set has no effect unless POSIX_SPAWN_SETSIGDEF is among the flags.
        posix_spawnattr_setflags(&attributes, static_cast<short>(flags | POSIX_SPAWN_SETSIGDEF));
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
};

}  // namespace

Result<ProcessOutput> run_process(const std::vector<std::string>& argv, const ProcessOptions& options) {
    if (argv.empty()) return make_error("No program to run");
    Pipe in, out, err;
    // Pipes opened before a failing one are closed by their destructors.
    if (!in.open() || !out.open() || !err.open()) {
        return make_error(fmt::format("Could not start {}: {}", argv[0], std::strerror(errno)));
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read_end, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write_end, 1);
    posix_spawn_file_actions_adddup2(&actions, err.write_end, 2);

    std::vector<char*> args = make_argv(argv);
    std::vector<char*> environment = child_environment();
    SpawnAttributes attributes(0);
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno.
    int spawn_error = posix_spawnp(&pid, args[0], &actions, &attributes.attributes, args.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawn_error != 0) {
        return make_error(fmt::format("Could not start {}: {}", argv[0], std::strerror(spawn_error)));
    }
    // The parent has to drop its copies of the child's ends. With a write end still open here,
    // read would not report the end of the output and the loop would not finish.
    in.close_read();
    out.close_write();
    err.close_write();

    // A child that exits without reading its input must not kill us. The
    // signal a write to its closed pipe raises goes to this thread only, so it
    // is blocked here (other threads keep their own handling) and taken off
    // again below.
    sigset_t pipe_signal, previous_mask;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous_mask);

    ProcessOutput result;
    std::size_t written = 0;
    const std::string& input = options.standard_input;
    // With no input the child sees end of file at once. Otherwise the pipe is made non-blocking:
    // poll promises only some room, and a blocking write of a large input could wait on a child
    // that is itself waiting for its output to be read.
    if (input.empty()) in.close_write();
    else fcntl(in.write_end, F_SETFL, fcntl(in.write_end, F_GETFL) | O_NONBLOCK);

    auto deadline = options.timeout
        ? std::optional(std::chrono::steady_clock::now() + *options.timeout) : std::nullopt;
    char buffer[65536];
    // Unsent input does not keep the loop going; once both outputs are closed it is dropped.
    while (out.read_end >= 0 || err.read_end >= 0) {
        pollfd fds[3];
        int count = 0;
        // Slots are places in this round's array, and -1 means not polled. They shift as streams
        // close: once standard output is done, standard error moves from slot 1 to slot 0.
        int out_slot = -1, err_slot = -1, in_slot = -1;
        if (out.read_end >= 0) { out_slot = count; fds[count++] = {out.read_end, POLLIN, 0}; }
        if (err.read_end >= 0) { err_slot = count; fds[count++] = {err.read_end, POLLIN, 0}; }
        if (in.write_end >= 0) { in_slot = count; fds[count++] = {in.write_end, POLLOUT, 0}; }
        int wait_ms = -1;
        if (deadline) {
            // Rounded down to whole milliseconds, so with 0.6 ms left the count is 0 and the time
            // is up.
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                *deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                kill(pid, SIGKILL);
                result.timed_out = true;
                break;
            }
            wait_ms = static_cast<int>(left.count());
        }
        int ready = poll(fds, static_cast<nfds_t>(count), wait_ms);
        if (ready < 0) {
            if (errno == EINTR) continue;
            kill(pid, SIGKILL);
            break;
        }
        auto drain = [&](int slot, Pipe& pipe, std::string& sink) {
            // POLLHUP can arrive without POLLIN when the writer is gone. The read then returns 0,
            // and that closes this end and lets the loop finish.
            if (slot < 0 || !(fds[slot].revents & (POLLIN | POLLHUP | POLLERR))) return;
            ssize_t n = ::read(pipe.read_end, buffer, sizeof buffer);
            if (n > 0) {
                // With a limit of 100 and 90 bytes kept, a read of 65 adds 10. The rest is dropped
                // but still read, since a child facing a full pipe would block.
                std::size_t room = options.output_limit - std::min(options.output_limit, sink.size());
                sink.append(buffer, std::min<std::size_t>(room, static_cast<std::size_t>(n)));
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                pipe.close_read();
            }
        };
        drain(out_slot, out, result.standard_output);
        drain(err_slot, err, result.standard_error);
        if (in_slot >= 0 && (fds[in_slot].revents & (POLLOUT | POLLERR | POLLHUP))) {
            // A write may take only part of the input, so the next one goes on from `written`.
            ssize_t n = ::write(in.write_end, input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            if (n < 0 && errno != EAGAIN && errno != EINTR) in.close_write();
            if (written >= input.size()) in.close_write();
        }
    }
    // A child that closed its outputs but still reads its input needs this end of file, or the
    // waitpid below could wait for it without end.
    in.close_write();

    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    const timespec no_wait{0, 0};
    // A SIGPIPE still pending would be delivered as soon as the old mask is back, so it is taken
    // off first, without waiting.
    while (sigtimedwait(&pipe_signal, nullptr, &no_wait) > 0) {}
    pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

Result<void> spawn_detached(const std::vector<std::string>& argv) {
    if (argv.empty()) return make_error("No program to run");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These opens run in the child and replace the streams it would share with this process.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    SpawnAttributes attributes(POSIX_SPAWN_SETSID);
    std::vector<char*> args = make_argv(argv);
    std::vector<char*> environment = child_environment();
    pid_t pid = 0;
    int spawn_error = posix_spawnp(&pid, args[0], &actions, &attributes.attributes, args.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawn_error != 0) {
        return make_error(fmt::format("Could not start {}: {}", argv[0], std::strerror(spawn_error)));
    }
    // Reap it in the background so that it does not linger as a zombie.
    std::thread([pid] { int status; waitpid(pid, &status, 0); }).detach();
    return {};
}

}  // namespace tavorline
