#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace tavorline {

// The AI key's variable. Children are started without it: only curl needs
// the key, and it gets it on its standard input.
inline constexpr const char* kAiKeyVariable = "TAVORLINE_AI_API_KEY";

struct ProcessOutput {
    int exit_code = -1;          // -1 when the child was ended by a signal
    bool timed_out = false;      // the child was killed after the time limit
    std::string standard_output;
    std::string standard_error;
};

struct ProcessOptions {
    std::string standard_input;  // written to the child's standard input, then closed
    std::optional<std::chrono::milliseconds> timeout;
    std::size_t output_limit = 64u << 20;  // bytes kept of each output stream
};

// Runs a program found on PATH with an argument vector (never a shell) in
// our environment less the AI key, feeding its standard input and reading
// both outputs without deadlock.
// Fails only when the program cannot be started.
Result<ProcessOutput> run_process(const std::vector<std::string>& argv,
                                  const ProcessOptions& options = {});

// Starts a program detached from us, its outputs sent to /dev/null; does not
// wait for it. Used to hand a file or address to the desktop.
Result<void> spawn_detached(const std::vector<std::string>& argv);

}  // namespace tavorline
