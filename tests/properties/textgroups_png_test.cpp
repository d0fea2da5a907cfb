// Pictures of the text groups of a form, the rich-text frame on a formatted sample and the graphic-text frame, for
// a look by eye (build/test-output/properties/).
#include "tests/properties/textgroups_fixtures.h"

#include "properties/frames/fraobjgrafiktext.h"
#include "properties/frames/fraobjmengentext.h"
#include "text/richtext/myrichedit.h"

#include <QFileInfo>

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

} // namespace
