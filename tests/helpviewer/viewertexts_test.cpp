// The viewer's about box shows its texts whole, at 96 and at 144 dpi (pictures in build/test-output/texts/); its
// small dialogs keep their size from their user.
#include "tests/common/captions_whole.h"
#include "tests/common/window_fit.h"

#include "helpviewer/viewer/selecttopic.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <functional>
#include <memory>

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

// The about box and the topic chooser have a dialog border: the window manager draws no resize handle along them.
TEST(ViewerTexts, TheSmallDialogsCannotBeResizedByTheirUser)
{
    const std::function<std::unique_ptr<QWidget>()> dialogs[] = {
        [] { return std::make_unique<helpviewer::TFrmAbout>(QStringLiteral("https://www.orvel.example/")); },
        [] { return std::make_unique<helpviewer::TDlgSelectTopic>(); },
    };
    for (const auto& make : dialogs) {
        std::unique_ptr<QWidget> dialog = make();
        dialog->show();
        QApplication::processEvents();
        EXPECT_EQ(fwktest::ResizableByItsUser(dialog.get()).toStdString(), std::string());
        dialog->hide();
    }
}

} // namespace
