// Pictures of the text groups of a form, the rich-text frame on a formatted sample and the graphic-text frame, for
// a look by eye (build/test-output/properties/).
#include "tests/properties/textgroups_fixtures.h"

#include "properties/frames/fraobjgrafiktext.h"
#include "properties/frames/fraobjmengentext.h"
#include "text/richtext/myrichedit.h"
#include "text/richtext/richparaformat.h"

#include <QFileInfo>
#include <QPainter>
#include <QTest>
#include <QWindow>

namespace {

using namespace panelstest;

TEST_F(TextPanelTest, PicturesOfTheTextGroupsAndTheRichAndGraphicTextFrames)
{
    TFeldForm* feld = textForm(ftEllipse, QStringLiteral("Herzlichen\r\nGlückwunsch"));
    show(feld);
    for (const char* name : {"TFraText", "TFraTextInfos", "TFraSchriftEffekte", "TFraSchrift"})
        if (TFraEigenschaft* grp = container(QString::fromLatin1(name)))
            grp->FrameOpen();
    savePicture(panel, QStringLiteral("form-text-groups.png"));
    for (const char* name : {"TFraText", "TFraTextInfos", "TFraSchriftEffekte", "TFraSchrift"}) {
        QWidget* f = frame(QString::fromLatin1(name));
        ASSERT_NE(f, nullptr) << name;
        savePicture(f, QStringLiteral("form-") + QString::fromLatin1(name).mid(4).toLower() + QStringLiteral(".png"));
    }

    const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
                           "{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue160;}"
                           "\\pard\\qc\\f0\\fs36\\b Einladung\\b0\\par"
                           "\\pard\\ql\\fs20 Wir feiern am \\cf1\\b Samstag\\cf0\\b0  im Garten. "
                           "Bitte bringt \\i gute Laune\\i0  mit.\\par"
                           "\\pard\\qr\\f1\\fs24\\cf2 Eure Familie\\par}";
    auto* mengen = richText(rtf, 600);
    show(mengen);
    auto* rich = static_cast<TFraObjMengentext*>(frame(QStringLiteral("TFraObjMengentext")));
    ASSERT_NE(rich, nullptr);
    QTextCursor cursor(rich->REText->document());
    cursor.setPosition(30);
    rich->REText->setTextCursor(cursor);
    savePicture(rich, QStringLiteral("richtext-frame.png"));
    EXPECT_EQ(mengen->MengenText(), rtf);

    TGraphicFont* font = poolFont(QStringLiteral("Probe"));
    poolFont(QStringLiteral("Blau"), Qt::blue);
    show(graphicText(QStringLiteral("abba\r\nba"), font));
    QWidget* grafik = frame(QStringLiteral("TFraObjGrafikText"));
    ASSERT_NE(grafik, nullptr);
    savePicture(grafik, QStringLiteral("graphictext-frame.png"));
    EXPECT_TRUE(QFileInfo::exists(fwktest::outputPath(QStringLiteral("properties/graphictext-frame.png"))));
}

// The ruler of the rich-text frame at its size in the panel shows each of the four tab kinds whole, stem and foot, so
// that they look apart; drawn disabled it shows a grey scale and takes no drag where a marker was.
TEST_F(TextPanelTest, TheParagraphRulerShowsEveryTabKindWholeAndTakesNoDragWhileDisabled)
{
    const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\tx720\\tqc\\tx1440\\tqr\\tx2160"
                           "\\tqdec\\tx2880\\f0\\fs20 a\\tab b\\tab c\\tab d\\par}";
    show(richText(rtf, 600));
    auto* rich = static_cast<TFraObjMengentext*>(frame(QStringLiteral("TFraObjMengentext")));
    ASSERT_NE(rich, nullptr);
    TRichParaFormat* ruler = rich->RPFText;
    QApplication::processEvents();
    EXPECT_EQ(ruler->height(), 30);
    ASSERT_EQ(ruler->TabMarks().size(), 4u);
    const QImage shown = ruler->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QList<QImage> marks;
    for (const auto& mark : ruler->TabMarks()) {
        SCOPED_TRACE(int(mark.Justify));
        const QImage picture = TRichParaFormat::TabPicture(mark.Justify);
        const QImage seen = shown.copy(QRect(mark.Hit.topLeft() - QPoint(ruler->Offset(), 0), picture.size()));
        // Every black pixel of the picture, the foot's two rows included, is on the screen.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) == qRgb(0, 0, 0)) {
                    EXPECT_EQ(seen.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
                }
        marks.append(seen);
    }
    for (int i = 0; i < marks.size(); ++i)
        for (int j = i + 1; j < marks.size(); ++j)
            EXPECT_NE(marks[i], marks[j]) << i << " and " << j << " look alike";

    // Enlarged four times for the eye: the ruler enabled, then disabled.
    const auto enlarged = [&] {
        QApplication::processEvents();
        const QImage picture = ruler->grab().toImage();
        return picture.scaled(picture.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    };
    const QImage enabled = enlarged();
    const int firstX = ruler->PosFirst() - ruler->Offset();
    const int firstY = ruler->RulerRect().top() - 2;
    const int tabX = ruler->TabMarks()[0].Pos - ruler->Offset();
    const int tabY = ruler->TabRect().top() + 2;
    ruler->SetEnabled(false);
    const QImage disabled = enlarged();
    QImage both(enabled.width(), enabled.height() * 2 + 8, QImage::Format_RGB32);
    both.fill(Qt::white);
    {
        QPainter painter(&both);
        painter.drawImage(0, 0, enabled);
        painter.drawImage(0, enabled.height() + 8, disabled);
    }
    fwktest::savePng(both, QStringLiteral("properties/richtext-ruler-tabs.png"));

    // Drags through the window where the first-line marker and the first tab stop were change no paragraph.
    const QByteArray before = rich->REText->FormatedText();
    QWindow* window = ruler->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const auto at = [&](int X, int Y) { return ruler->mapTo(ruler->window(), QPoint(X, Y)); };
    for (const auto& [x, y] : {std::pair{firstX, firstY}, std::pair{tabX, tabY}}) {
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at(x, y));
        QTest::mouseMove(window, at(x + 60, y));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at(x + 60, y));
        QApplication::processEvents();
    }
    EXPECT_EQ(rich->REText->FormatedText(), before);
    // Enabled again, the same drag moves the first line in.
    ruler->SetEnabled(true);
    QApplication::processEvents();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at(firstX, firstY));
    QTest::mouseMove(window, at(firstX + 60, firstY));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at(firstX + 60, firstY));
    QApplication::processEvents();
    EXPECT_NE(rich->REText->FormatedText(), before);
}

} // namespace
