// Test entry point: the suite's own fonts, an offscreen Qt application and a check that each test leaves the process.
#include "platform/language.h"

#include <gtest/gtest.h>

#ifdef FWK_TEST_WIDGETS
#include "tests/common/window_fit.h"

#include <QApplication>
#include <QTest>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

#include <QDir>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Results never depend on the fonts the machine happens to have: fontconfig reads the suite's own
// configuration (tests/fonts/suite.conf), set before anything asks it. A test that checks other fonts runs
// this program again with FWK_TEST_FONTS naming another configuration of that folder, or "machine" for the
// machine's own.
void chooseFonts()
{
    const char* chosen = std::getenv("FWK_TEST_FONTS");
    const std::string name = chosen && *chosen ? chosen : "suite";
    if (name == "machine") {
        unsetenv("FONTCONFIG_FILE");
        unsetenv("FONTCONFIG_PATH");
        return;
    }
    if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") != std::string::npos)
        return;
    setenv("FONTCONFIG_PATH", FWK_TEST_FONTS_DIR, 1);
    setenv("FONTCONFIG_FILE", (std::string(FWK_TEST_FONTS_DIR) + "/" + name + ".conf").c_str(), 1);
}

// Every test leaves the process as it found it: its working folder (still there), its environment, its
// temporary folder and its locale. A test that changes one of them fails, naming what changed, and the state is
// put back so that the tests after it run as they would alone.
class TProcessStateCheck : public ::testing::EmptyTestEventListener {
public:
private:
    // Set once for the whole program by a library when it first starts, not by one test for itself: the web
    // engine switched its sandbox off (by the help viewer's tests, as root) and told Mesa of its textures.
    static bool SetForTheProgram(const std::string& entry)
    {
        return entry.rfind("QTWEBENGINE_DISABLE_SANDBOX=", 0) == 0 || entry.rfind("force_s3tc_enable=", 0) == 0;
    }
    static std::string WorkingFolder()
    {
        std::string path(4096, '\0');
        if (!getcwd(path.data(), path.size()))
            return errno == ENOENT ? std::string("(removed)") : std::string("(unknown)");
        path.resize(std::strlen(path.c_str()));
        return path;
    }
    static std::set<std::string> Environment()
    {
        std::set<std::string> entries;
        for (char** entry = environ; *entry; ++entry)
            entries.insert(*entry);
        return entries;
    }
    static std::string CLocale()
    {
        const char* c = std::setlocale(LC_ALL, nullptr);
        return c ? c : "";
    }

    void OnTestStart(const ::testing::TestInfo&) override
    {
        FFolder = WorkingFolder();
        FEnvironment = Environment();
        FTemporary = QDir::tempPath().toStdString();
        FCLocale = CLocale();
        FLocale = QLocale();
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const std::string folder = WorkingFolder();
        if (folder != FFolder) {
            ADD_FAILURE() << "The test leaves the process in the working folder " << folder << " instead of " << FFolder
                          << ": it removed the folder, or changed into another without coming back.";
            // A removed folder is made again, empty, so that the tests after this one do not fail with it.
            if (FFolder.front() == '/')
                QDir().mkpath(QString::fromStdString(FFolder));
            if (chdir(FFolder.c_str()) != 0)
                ADD_FAILURE() << "The working folder " << FFolder << " cannot be entered again.";
        }
        const std::set<std::string> now = Environment();
        std::vector<std::string> gone, added;
        std::set_difference(FEnvironment.begin(), FEnvironment.end(), now.begin(), now.end(), std::back_inserter(gone));
        std::set_difference(now.begin(), now.end(), FEnvironment.begin(), FEnvironment.end(),
                            std::back_inserter(added));
        added.erase(std::remove_if(added.begin(), added.end(), SetForTheProgram), added.end());
        if (!gone.empty() || !added.empty()) {
            std::string changes;
            for (const std::string& entry : gone)
                changes += "\n  was " + entry;
            for (const std::string& entry : added)
                changes += "\n  now " + entry;
            ADD_FAILURE() << "The test changes the environment and leaves it so:" << changes;
            for (const std::string& entry : added)
                unsetenv(entry.substr(0, entry.find('=')).c_str());
            for (const std::string& entry : gone) {
                const size_t equals = entry.find('=');
                setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
            }
        }
        // Checked after the environment is put back, which holds TMPDIR.
        if (!QDir(QString::fromStdString(FTemporary)).exists()) {
            ADD_FAILURE() << "The test removes the temporary folder " << FTemporary << ".";
            QDir().mkpath(QString::fromStdString(FTemporary));
        } else if (QDir::tempPath().toStdString() != FTemporary) {
            ADD_FAILURE() << "The temporary folder is " << QDir::tempPath().toStdString() << " after the test, "
                          << FTemporary << " before.";
        }
        if (CLocale() != FCLocale || QLocale() != FLocale) {
            ADD_FAILURE() << "The test changes the locale from " << FCLocale << " / " << FLocale.name().toStdString()
                          << " to " << CLocale() << " / " << QLocale().name().toStdString() << ".";
            std::setlocale(LC_ALL, FCLocale.c_str());
            QLocale::setDefault(FLocale);
        }
    }

    std::string FFolder;
    std::set<std::string> FEnvironment;
    std::string FTemporary;
    std::string FCLocale;
    QLocale FLocale;
};

#ifdef FWK_TEST_WIDGETS
// QTest remembers the buttons it pressed and sends its later moves as drags while one is held. A test that ends
// with a button held (a press without its release) fails, and the next test starts with none.
class TReleasedMouseCheck : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        Qt::MouseButtons& held = QTestPrivate::qtestMouseButtons;
        if (held == Qt::NoButton)
            return;
        ADD_FAILURE() << "The test ends with a mouse button held for QTest's later moves (buttons 0x" << std::hex
                      << held.toInt() << "): release what it pressed.";
        held = Qt::NoButton;
    }
};
#endif

// The program runs in a home of its own, made empty at its start and removed at its end: what Qt and the program
// keep in the user's folders (Qt's file dialog state in QtProject.conf, the options, data) never reaches the real
// home, and every run starts from the same nothing. The programs the tests start inherit it.
class TOwnHome {
public:
    TOwnHome()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/fwk-test-XXXXXX";
        if (!mkdtemp(pattern.data()))
            return;
        FRun = pattern.c_str();
        // A short name, as a user's own: the file dialog's side bar shows it and takes its width from it.
        FHome = FRun + "/home";
        QDir().mkpath(QString::fromStdString(FHome));
        // Caches stay where they were (fontconfig's of the suite's fonts is made once, not per run).
        const char* realHome = std::getenv("HOME");
        const char* cache = std::getenv("XDG_CACHE_HOME");
        if ((!cache || !*cache) && realHome && *realHome)
            setenv("XDG_CACHE_HOME", (std::string(realHome) + "/.cache").c_str(), 1);
        setenv("HOME", FHome.c_str(), 1);
        const std::pair<const char*, const char*> folders[] = {{"XDG_CONFIG_HOME", "/.config"},
                                                               {"XDG_DATA_HOME", "/.local/share"}};
        for (const auto& [name, folder] : folders) {
            const std::string path = FHome + folder;
            QDir().mkpath(QString::fromStdString(path));
            setenv(name, path.c_str(), 1);
        }
    }
    ~TOwnHome()
    {
        if (!FRun.empty())
            QDir(QString::fromStdString(FRun)).removeRecursively();
    }
    TOwnHome(const TOwnHome&) = delete;
    TOwnHome& operator=(const TOwnHome&) = delete;

private:
    std::string FRun;
    std::string FHome;
};

} // namespace

#ifdef FWK_LSAN_SUPPRESSIONS
// Sanitizer builds: the leaks the system libraries keep on purpose (fontconfig's caches, QtWebEngine's threads)
// are suppressed in every run, also when ctest lists the tests, which no test environment reaches.
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" FWK_LSAN_SUPPRESSIONS;
}
#endif

int main(int argc, char** argv)
{
    chooseFonts();
    const TOwnHome home;
    // Tests never need a display; the offscreen platform also gives stable font rendering.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
#ifdef FWK_LSAN_SUPPRESSIONS
    // The programs the tests start (the help viewer, the card designer) take the same suppressions, also when a
    // test program is run by hand rather than by ctest.
    const char* lsan = std::getenv("LSAN_OPTIONS");
    if (!lsan || !std::strstr(lsan, "suppressions="))
        setenv(
            "LSAN_OPTIONS",
            ((lsan && *lsan ? std::string(lsan) + ":" : std::string()) + "suppressions=" FWK_LSAN_SUPPRESSIONS).c_str(),
            1);
#endif
    TestApplication app(argc, argv);
    // As in both programs: German numbers and Qt dialogs whatever the machine's locale.
    InstallGermanLanguage();
    ::testing::InitGoogleTest(&argc, argv);
    // Listeners after the printer hear of a test's end before it, so that a test they fail is reported as failed.
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Append(new TProcessStateCheck);
#ifdef FWK_TEST_WIDGETS
    // Every window a test shows must fit a small screen.
    fwktest::TWindowFitWatch fit;
    app.installEventFilter(&fit);
    listeners.Append(new TReleasedMouseCheck);
#endif
    return RUN_ALL_TESTS();
}
