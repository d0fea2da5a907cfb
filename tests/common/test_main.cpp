// Test entry point: the suite's own fonts and a Qt application object (offscreen) around the GoogleTest run.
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

#include <cstdlib>
#include <cstring>
#include <string>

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
#ifdef FWK_TEST_WIDGETS
    // Every window a test shows must fit a small screen.
    fwktest::TWindowFitWatch fit;
    app.installEventFilter(&fit);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TReleasedMouseCheck);
#endif
    return RUN_ALL_TESTS();
}
