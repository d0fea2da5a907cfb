// The test programs' own check that every test leaves the process as it found it, run on tests that do not: each
// fails naming what it changed, and the test after it finds the process as it was.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <unistd.h>

namespace {

// Only the presence of this variable counts, not its value. The last test sets it in the
// environment of the child process it starts, and that is what lets the tests between do their
// damage.
const char* const ChildMark = "FWK_PROCESS_STATE_CHILD";

bool InChild()
{
    return qEnvironmentVariableIsSet(ChildMark);
}

} // namespace

// The child's tests, in this order; skipped in a normal run.
TEST(ProcessStateChild, DISABLED_A_RemovesItsWorkingFolder)
{
    // Without the mark the test skips itself, so running the disabled tests by hand does no harm
    // to the caller's working folder.
    if (!InChild())
        GTEST_SKIP();
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("weg")));
    // The process steps into the new folder and then deletes it, which leaves it with a working
    // folder that no longer exists.
    ASSERT_EQ(chdir("weg"), 0);
    ASSERT_TRUE(QDir(QDir::currentPath()).removeRecursively());
}

TEST(ProcessStateChild, DISABLED_B_LeavesAVariableAndTheLocaleChanged)
{
    if (!InChild())
        GTEST_SKIP();
    setenv("FWK_LEFT_BEHIND", "1", 1);
    // Dropping the mark is part of the trial: unless it is put back, the next test would skip
    // itself and the parent would not find its OK line.
    unsetenv(ChildMark);
    // The next test expects de_DE, so en_US here is sure to differ from it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(ProcessStateChild, DISABLED_C_FindsAllAsItWas)
{
    if (!InChild())
        GTEST_SKIP();
    EXPECT_TRUE(QDir::current().exists());
    EXPECT_FALSE(qEnvironmentVariableIsSet("FWK_LEFT_BEHIND"));
    EXPECT_EQ(QLocale().name(), QStringLiteral("de_DE"));
}

TEST(ProcessStateCheck, ATestThatChangesTheProcessFailsAndTheNextFindsItAsItWas)
{
    // The filter below already leaves this test out of the child; the skip keeps a process that
    // carries the mark from starting yet another one.
    if (InChild())
        GTEST_SKIP();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildMark), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(folder.path());
    // With both channels merged, one readAll returns all the child printed, wherever a failure
    // message went.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ProcessStateChild.*"),
                                                          QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_NE(child.exitCode(), 0);
    EXPECT_TRUE(output.contains(QStringLiteral("[  FAILED  ] ProcessStateChild.DISABLED_A_RemovesItsWorkingFolder")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("leaves the process in the working folder (removed)")));
    EXPECT_TRUE(output.contains(
        QStringLiteral("[  FAILED  ] ProcessStateChild.DISABLED_B_LeavesAVariableAndTheLocaleChanged")));
    EXPECT_TRUE(output.contains(QStringLiteral("now FWK_LEFT_BEHIND=1")));
    // The child reports the variable it lost by its old value, here FWK_PROCESS_STATE_CHILD=1.
    EXPECT_TRUE(output.contains(QStringLiteral("was %1=1").arg(QLatin1String(ChildMark))));
    EXPECT_TRUE(output.contains(QStringLiteral("changes the locale")));
    EXPECT_TRUE(output.contains(QStringLiteral("[       OK ] ProcessStateChild.DISABLED_C_FindsAllAsItWas")))
        << output.toStdString();
    // The child removed only the folder "weg" inside this one, so the folder itself must still
    // stand.
    EXPECT_TRUE(QDir(folder.path()).exists());
}
