// The viewer's about box shows its texts whole, at 96 and at 144 dpi (pictures in build/test-output/texts/).
#include "tests/common/captions_whole.h"

#include "helpviewer/viewer/selecttopic.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

TEST(ViewerTexts, TheAboutBoxShowsItsTextsWhole)
{
    helpviewer::TFrmAbout box(QStringLiteral("https://www.orvel.example/"));
    box.show();
    QApplication::processEvents();
    EXPECT_EQ(fwktest::CutCaptions(&box).join(QLatin1Char('\n')).toStdString(), std::string());
    fwktest::SaveTextsPicture(&box, QStringLiteral("viewer-about"));
    box.hide();
    if (!fwktest::IsRerun()) {
        EXPECT_EQ(fwktest::RerunFailures({QStringLiteral("QT_FONT_DPI=144")},
                                         QStringLiteral("ViewerTexts.TheAboutBoxShowsItsTextsWhole"))
                      .toStdString(),
                  std::string());
    }
}

} // namespace
