#include <gtest/gtest.h>

#include <csignal>

#include "platform/process.h"

using namespace tavorline;

TEST(RunProcess, FeedsAndReadsLargeStreamsWithoutDeadlock) {
    ProcessOptions options;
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
