/*
 * Each call is one blocking run of the executable, bounded to 60 seconds, with its output returned
 * for the test to check.
 */
#pragma once

// Runs the built executable with arguments and standard input.

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/process.h"

namespace tavorline::testing {

inline ProcessOutput run_tavorline(const std::vector<std::string>& args, const std::string& input = "") {
    std::vector<std::string> argv = {TAVORLINE_EXECUTABLE};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessOptions options;
    options.standard_input = input;
    options.timeout = std::chrono::seconds(60);
    auto result = run_process(argv, options);
    // A run that gives no result fails the test here but does not stop it; the caller goes on with
    // a default ProcessOutput.
    EXPECT_TRUE(result.ok());
    return result.ok() ? *result : ProcessOutput{};
}

}  // namespace tavorline::testing
