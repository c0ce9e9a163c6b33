/*
 * Runs the logging helper LOGFILE_RUN in a child process for each run of the game, then checks
 * what log.txt holds. Each argument stands for one logging call. The prefix before the colon picks
 * the kind of call, and '|' separates the pieces of a multi-piece write. A fresh temporary working
 * folder for each test keeps an earlier test's log.txt out of the results.
 */
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs the logging helper (LOGFILE_RUN, one process per run of the game) in the working directory and
// answers its exit status.
int runLoggingProgram(const std::vector<std::string>& calls) {
    // fork and then execv start the helper as a new process, so the logger starts up just as it
    // would at the start of a game.
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(LOGFILE_RUN));
        for (const std::string& call : calls) {
            argv.push_back(const_cast<char*>(call.c_str()));
        }
        argv.push_back(nullptr);
        execv(LOGFILE_RUN, argv.data());
        // This line is reached only if execv fails. _exit skips the atexit handlers copied from
        // the test process, and 127 is the usual code for a command that could not be run.
        _exit(127);
    }
    int status = 0;
    // A failed fork, a failed wait or a child that ended on a signal all give -1, and no test
    // expects -1.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

class LogfileTest : public testing::Test {
protected:
    TempWorkingFolder scratch;
};

TEST_F(LogfileTest, EachRunStartsANewFile) {
    ASSERT_EQ(runLoggingProgram({"c:first run", "s:first run, stream"}), 0);
    ASSERT_EQ(runLoggingProgram({"s:second run", "c:second run, per call"}), 0);
    // Only the second run's lines remain, so each run starts the file over instead of appending to
    // it.
    EXPECT_EQ(readFile("log.txt"), "second run\nsecond run, per call\n");
}

TEST_F(LogfileTest, BothChannelsKeepCallOrder) {
    ASSERT_EQ(
        runLoggingProgram({"c:one", "s:two", "s:three", "c:four", "3:fi|v|e", "i:-6", "2:sev|en", "s:eight"}),
        0);
    // Both channels land in the file in call order. A number is written as text, and a two-piece
    // write joins its pieces just as a three-piece write does.
    EXPECT_EQ(readFile("log.txt"), "one\ntwo\nthree\nfour\nfive\n-6\nseven\neight\n");
}

TEST_F(LogfileTest, TextIsWrittenUnchanged) {
    ASSERT_EQ(runLoggingProgram({"c:100% %s %d", "s:%n%%", "3:a%|%b|c%", "s:ends in a line end\n"}), 0);
    // Percent signs are written as given, so the text is not used as a format. A trailing line end
    // is kept and is followed by the logger's own newline.
    EXPECT_EQ(readFile("log.txt"), "100% %s %d\n%n%%\na%%bc%\nends in a line end\n\n");
}

TEST_F(LogfileTest, ThreePieceWriteIsOneLine) {
    // Empty pieces still make one line, so the second call writes just a newline.
    ASSERT_EQ(runLoggingProgram({"3:Could not import |models/wolf.fbx|!", "3:||"}), 0);
    EXPECT_EQ(readFile("log.txt"), "Could not import models/wolf.fbx!\n\n");
}

TEST_F(LogfileTest, LinesThatCannotBeWrittenAreDropped) {
    // A non-empty directory named "log.txt" can be neither deleted nor opened as a file.
    std::filesystem::create_directory("log.txt");
    writeFile("log.txt/keep", "");
    // Exit status 0 shows that failing to open the file neither aborts the helper nor crashes it.
    EXPECT_EQ(runLoggingProgram({"c:lost", "s:lost", "3:a|b|c", "i:1"}), 0);
    EXPECT_TRUE(std::filesystem::is_directory("log.txt"));
}

} // namespace
