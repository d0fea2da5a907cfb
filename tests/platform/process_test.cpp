// Process liveness: a running child is alive; once it has ended, whether reaped or not, it is not.
#include "platform/process.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <sys/wait.h>
#include <unistd.h>

TEST(ProcessAlive, FollowsTheChildFromStartToEnd)
{
    EXPECT_FALSE(ProcessAlive(0));
    EXPECT_TRUE(ProcessAlive(QCoreApplication::applicationPid()));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    EXPECT_TRUE(ProcessAlive(child));
    ::kill(child, SIGTERM);
    // Ended but not yet reaped: a zombie does not count as running.
    for (int i = 0; i < 200 && ProcessAlive(child); ++i)
        ::usleep(10000);
    EXPECT_FALSE(ProcessAlive(child));
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_FALSE(ProcessAlive(child));
}
