// Tests of the info label's ellipses and value, the format label and the text box.
#include "widgets/infolabel.h"

#include "tests/widgets/widgets_support.h"

#include <gtest/gtest.h>

#include <QScrollBar>

namespace {

using widgetstest::TFixedMetrics;

// Checks how labels fit, measure and format their texts. The ellipsis cases use metrics of 7
// pixels per character, so the expected strings can be counted by hand, while the tests on real
// widgets compare with the widget's own font height or look at painted pixels. The format label is
// taken through a good argument, a wrong one and none at all, and reports errors as its text. The
// text box needs its pending events processed before its scroll bars can be checked.
TEST(InfoLabel, PathAndEndEllipsis)
{
    const TFixedMetrics metrics; // 7 pixels per character
    struct TCase {
        const char* Text;
        bool Path;
        int Width;
        const char* Shown;
    };
    // Widths are given in characters times 7. With room for 26, "C:\Progra...\Einladung.fwl" is
    // exactly 26 long: the file name stays whole and the folders are cut. With room for 12 the
    // file name does not fit either and is cut at its end.
    const TCase cases[] = {
        {"C:\\Programme\\Karten\\Einladung.fwl", true, 2000, "C:\\Programme\\Karten\\Einladung.fwl"},
        {"C:\\Programme\\Karten\\Einladung.fwl", true, 7 * 26, "C:\\Progra...\\Einladung.fwl"},
        {"\\\\server\\freigabe\\ordner\\datei.txt", true, 7 * 20, "\\\\serve...\\datei.txt"},
        {"/home/anna/Karten/Geburtstag.fwl", true, 7 * 24, "/home/.../Geburtstag.fwl"},
        {"C:\\a\\sehr_langer_dateiname.fwl", true, 7 * 12, "...\\sehr_..."},
        {"Ein langer Text ohne Pfad", false, 7 * 12, "Ein lange..."},
        {"kurz", false, 7 * 4, "kurz"},
    };
    for (const TCase& c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        EXPECT_EQ(IsPathText(text), c.Path) << c.Text;
        const QString shown = EllipsisText(metrics, text, c.Width, c.Path);
        EXPECT_EQ(shown.toStdString(), c.Shown);
        EXPECT_LE(metrics.TextWidth(shown), c.Width) << c.Text;
    }
    // A drive letter without a backslash after the colon does not make a path, nor does a
    // backslash somewhere inside ordinary text.
    EXPECT_FALSE(IsPathText(QStringLiteral("C:datei")));
    EXPECT_FALSE(IsPathText(QStringLiteral("Rechnung: 12\\3")));
}

TEST(InfoLabel, ValueAutoSizeAndPainting)
{
    TInfoLabel label;
    label.SetCaption(QStringLiteral("12a"));
    // A caption that is not a number as a whole counts as 0; the leading 12 is not used.
    EXPECT_EQ(label.Value(), 0);
    label.SetValue(-42);
    EXPECT_EQ(label.Caption(), QStringLiteral("-42"));
    EXPECT_EQ(label.Value(), -42);

    label.resize(120, 80);
    const int lineHeight = QFontMetrics(label.font()).height();
    // The result is the change in height, negative when the label shrinks. With a line height of
    // 15 it would be 17 - 80 = -63. An empty text still takes one line.
    EXPECT_EQ(label.AutoSizeText(QString()), lineHeight + 2 - 80);
    EXPECT_EQ(label.height(), lineHeight + 2);
    EXPECT_TRUE(label.Caption().isEmpty());
    label.SetWordWrap(true);
    label.AutoSizeText(QStringLiteral("Ein Text, der in einer schmalen Beschriftung mehrere Zeilen braucht"));
    EXPECT_GE(label.height(), 3 * lineHeight + 2);

    // A path too long for the label shows its end; the background is white.
    TInfoLabel path;
    path.resize(160, 22);
    path.SetCaption(QStringLiteral("C:\\Eigene Dateien\\Programmdaten\\Vorlagen\\Hochzeit\\Einladung.fwl"));
    const QImage picture = path.grab().toImage();
    fwktest::savePng(picture, QStringLiteral("widgets_infolabel_path.png"));
    EXPECT_EQ(picture.pixelColor(80, 2), QColor(Qt::white));
    int ink = 0;
    // Counts dark pixels along the middle row of the 22 pixel high label, near its right end.
    for (int x = 100; x < 158; ++x)
        ink += picture.pixelColor(x, 11).lightness() < 128 ? 1 : 0;
    EXPECT_GT(ink, 2); // the file name at the right end stays visible
}

TEST(FormatLabel, ShowsTheFormatThenValuesOrTheError)
{
    TFormatLabel label;
    label.SetFormat(QStringLiteral("Es werden nun %d Karten ausgedruckt."));
    EXPECT_EQ(label.text(), QStringLiteral("Es werden nun %d Karten ausgedruckt."));
    label.Values({3});
    EXPECT_EQ(label.text(), QStringLiteral("Es werden nun 3 Karten ausgedruckt."));
    // A text does not fit %d. The label shows the error instead of throwing, and keeps the format,
    // which both messages quote.
    label.Values({QStringLiteral("drei")});
    EXPECT_EQ(
        label.text(),
        QStringLiteral("Format 'Es werden nun %d Karten ausgedruckt.' ungültig oder nicht kompatibel mit Argument"));
    label.Values({});
    EXPECT_EQ(label.text(), QStringLiteral("Kein Argument für Format 'Es werden nun %d Karten ausgedruckt.'"));
}

TEST(TextBox, ScrollsVerticallyOnly)
{
    TTextBox box;
    box.setObjectName(QStringLiteral("TextBox1"));
    EXPECT_EQ(box.size(), QSize(185, 41));
    // Until a text is set, the box shows its object name.
    EXPECT_EQ(box.Text(), QStringLiteral("TextBox1"));
    box.show();
    box.SetText(QStringLiteral(
        "Anna Muster\nHauptstraße 1\n12345 Musterstadt\nDeutschland\nLange Zusatzzeile, die umbrochen wird"));
    EXPECT_EQ(box.Text().left(11), QStringLiteral("Anna Muster"));
    // Scroll bars change when the layout events are handled, so the checks must wait for them.
    QCoreApplication::processEvents();
    EXPECT_TRUE(box.verticalScrollBar()->isVisible());
    EXPECT_FALSE(box.horizontalScrollBar()->isVisible());
    // The label keeps to the viewport's width and wraps, so it grows in height and only the
    // vertical bar is needed.
    EXPECT_LE(box.TextLabel()->width(), box.viewport()->width());
    EXPECT_GT(box.TextLabel()->height(), box.viewport()->height());
    box.SetText(QStringLiteral("kurz"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(box.verticalScrollBar()->isVisible());
}

} // namespace
