/*
 * Runs real programs through run_process and open_with_shell to check streams, exit codes, time
 * limits and the environment that children get. A result that is not ok means the program could
 * not be started; a nonzero exit or a timeout still gives an ok result that carries the details.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "platform/desktop_open.h"
#include "platform/process.h"

#include <filesystem>
#include <thread>

#include "../support/fake_program.h"

using namespace tavorline;

TEST(RunProcess, FeedsAndReadsLargeStreamsWithoutDeadlock) {
    ProcessOptions options;
    // 4 MiB is far more than a pipe normally holds. cat stops reading when its output is not
    // drained, so writing all the input before reading would hang both sides.
    options.standard_input = std::string(4u << 20, 'x');
    auto echoed = run_process({"cat"}, options);
    ASSERT_TRUE(echoed.ok()) << echoed.error();
    EXPECT_EQ(echoed->exit_code, 0);
    EXPECT_EQ(echoed->standard_output.size(), options.standard_input.size());

    auto both = run_process({"sh", "-c", "echo out; echo err >&2; exit 3"});
    ASSERT_TRUE(both.ok());
    EXPECT_EQ(both->exit_code, 3);
    EXPECT_EQ(both->standard_output, "out\n");
    EXPECT_EQ(both->standard_error, "err\n");
}

TEST(RunProcess, AChildThatIgnoresItsInputDoesNotKillUs) {
    ProcessOptions options;
    options.standard_input = std::string(4u << 20, 'x');
    // `true` exits without reading, so the write meets a closed pipe, where the default action of
    // SIGPIPE would end the test program.
    auto result = run_process({"true"}, options);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->exit_code, 0);

    // The process-wide handling of the broken-pipe signal is left as it was.
    struct sigaction current {};
    sigaction(SIGPIPE, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

TEST(RunProcess, FailuresAndTimeouts) {
    auto missing = run_process({"tavorline-no-such-program"});
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("Could not start tavorline-no-such-program"), std::string::npos);

    ProcessOptions options;
    options.timeout = std::chrono::milliseconds(100);
    auto slow = run_process({"sleep", "5"}, options);
    ASSERT_TRUE(slow.ok());
    EXPECT_TRUE(slow->timed_out);
}

// No child inherits the AI key: neither the programs we wait for nor the
// desktop opener (and the browser it starts).
TEST(RunProcess, ChildrenStartWithoutTheAiKey) {
    ::setenv(kAiKeyVariable, "sk-secret-for-test", 1);
    ::setenv("TAVORLINE_AI_API_KEY_NOT", "kept", 1);
    auto listed = run_process({"env"});
    ASSERT_TRUE(listed.ok());
    EXPECT_EQ(listed->standard_output.find("sk-secret-for-test"), std::string::npos);
    // This variable must survive: the environment is filtered, not emptied.
    EXPECT_NE(listed->standard_output.find("TAVORLINE_AI_API_KEY_NOT=kept"), std::string::npos);

    // The script writes under a temporary name and then renames, so the wait below cannot see a
    // half-written record.
    tavorline::testing::FakeProgram opener("xdg-open", "env > \"$0.record.tmp\" && mv \"$0.record.tmp\" \"$0.record\"\n");
    std::string record = opener.file("xdg-open.record");
    open_with_shell("https://example.invalid/");
    // Polls for up to 500 × 10 ms, about 5 seconds.
    for (int attempt = 0; attempt < 500 && !std::filesystem::exists(record); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string environment = tavorline::testing::read_file(record);
    // Finding PATH shows that a real environment was recorded; with an empty record the next two
    // checks would pass for nothing.
    EXPECT_NE(environment.find("PATH="), std::string::npos);
    EXPECT_EQ(environment.find("sk-secret-for-test"), std::string::npos);
    EXPECT_EQ(environment.find(std::string(kAiKeyVariable) + "="), std::string::npos);
    ::unsetenv(kAiKeyVariable);
    ::unsetenv("TAVORLINE_AI_API_KEY_NOT");
}
