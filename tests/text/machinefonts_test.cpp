// Fonts a machine may have: text faces fontconfig offers for the Symbol font, families whose first files are
// Type 1, and every family the machine lists. Each case runs this program again under its font configuration.
#include "tests/text/formtext_support.h"
#include "tests/text/rtf_support.h"

#include "drawing/mygraphics.h"
#include "platform/gdiplus/gpstringformat.h"
#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFont>
#include <QFontInfo>
#include <QProcess>

#include <cmath>

namespace {

// Runs the current test again in a child process of this program for each font configuration of
// tests/fonts ("machine": the machine's own), expecting it to pass. In such a child it gives the
// configuration's name and the test goes on; in the parent an empty name once the children ran.
QByteArray underEachFontConfiguration(std::initializer_list<const char*> configurations)
{
    const QByteArray current = qgetenv("FWK_TEST_FONTS");
    if (!current.isEmpty())
        return current;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2")
                               .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()));
    for (const char* configuration : configurations) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FWK_TEST_FONTS"), QString::fromLatin1(configuration));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {filter});
        const bool finished = child.waitForFinished(600000);
        EXPECT_TRUE(finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
            << "fonts " << configuration << ":\n"
            << child.readAll().toStdString();
    }
    return QByteArray();
}

bool finite(float v)
{
    return std::isfinite(v);
}

bool finiteBox(const TGPRectF& r)
{
    return finite(r.X) && finite(r.Y) && finite(r.Width) && finite(r.Height);
}

// A Symbol bullet ($B7, the Symbol font's bullet) in a hanging indent before "Item".
rtftest::TRecordedLayout bulletParagraph()
{
    return rtftest::layout("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}"
                           "\\pard\\f0\\fs20{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
                           "\\fi-360\\li360 Item\\par}",
                           5000);
}

// What a user sees of the Symbol font, whatever answers for it: the bullet paragraph on one line with the
// text at the indent, a formatted text that measures and draws, outlines of finite size.
void expectTheSymbolFontWorks(const QString& picture)
{
    const rtftest::TRecordedLayout bullet = bulletParagraph();
    ASSERT_EQ(bullet.lines.size(), 1u);
    ASSERT_FALSE(bullet.lines[0].Items.empty());
    EXPECT_FLOAT_EQ(bullet.lines[0].Items[0].X, 360);
    EXPECT_TRUE(finite(bullet.lines[0].Items[0].Width) && bullet.lines[0].Items[0].Width > 0);
    EXPECT_TRUE(finite(bullet.height) && bullet.height > 0);

    auto text = fttest::newText(QStringLiteral("Symbol"), 36);
    text->SetText(QString::fromUtf8("abg \xC2\xB7"), btjustLeft);
    const TMyFormTextFont* font = text->DefaultFont();
    EXPECT_TRUE(finite(font->Ascent()) && font->Ascent() > 0);
    EXPECT_TRUE(finite(font->LineHeight()) && font->LineHeight() > 0);
    QImage image(600, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        TMyGraphics graphics(&image, false, true);
        text->DrawText(&graphics, TGPRectF(10, 10, 580, 280), StringAlignmentNear, false);
    }
    const float height = text->TextHeight(); // known once laid out
    EXPECT_TRUE(finite(height) && height > 0) << height;
    fwktest::savePng(image, picture);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(ink, 200);

    // Through the GDI+ layer: "a" is alpha, never a box of no size.
    QImage small(8, 8, QImage::Format_ARGB32_Premultiplied);
    TMyGraphics graphics(&small, false, true);
    const TGPFontPtr symbol = graphics.CreateFont(QStringLiteral("Symbol"), 20, FontStyleRegular);
    const TGPSizeF size = graphics.TextSize(QStringLiteral("a\u00B7"), symbol.get());
    EXPECT_TRUE(finite(size.Width) && size.Width > 0 && finite(size.Height) && size.Height > 0);
}

} // namespace

TEST(MachineFonts, TheSymbolFontWithoutAnyFaceForIt)
{
    expectTheSymbolFontWorks(QStringLiteral("symbolfont_lookalikes.png"));
}

// Where fontconfig answers "Symbol" with a text face (the URW clone, whose first file may be Type 1, or a math
// face), the font still shows the symbol font's characters; a family whose first file is Type 1 still draws.
TEST(MachineFonts, TextFacesAnsweringForTheSymbolFont)
{
    const QByteArray fonts = underEachFontConfiguration({"symbol-urw", "symbol-math"});
    if (fonts.isEmpty())
        return;
    const QString substitute =
        fonts == "symbol-urw" ? QStringLiteral("Standard Symbols PS") : QStringLiteral("DejaVu Math TeX Gyre");
    // The case at hand: fontconfig offers the substitute for the name (install-deps installs its package).
    ASSERT_EQ(fontfaces::resolveFamily(QStringLiteral("Symbol")), substitute);
    const TGPFontFamily symbol(QStringLiteral("Symbol"));
    EXPECT_EQ(symbol.InstalledName(), fontfaces::lookAlikeFamily());
    expectTheSymbolFontWorks(QStringLiteral("symbolfont_") + QString::fromLatin1(fonts) + QStringLiteral(".png"));
    if (fonts != "symbol-urw")
        return;
    // The substitute and the roman family are usable through their OpenType files.
    for (const QString& name : {substitute, QStringLiteral("Nimbus Roman")}) {
        const TGPFontFamily family(name);
        ASSERT_TRUE(family.IsAvailable()) << name.toStdString();
        for (int style = 0; style < 4; ++style) {
            const fontfaces::TFontFace* face = family.Face(style);
            ASSERT_NE(face, nullptr);
            EXPECT_GT(face->tables.unitsPerEm, 0);
        }
        QImage small(8, 8, QImage::Format_ARGB32_Premultiplied);
        TMyGraphics graphics(&small, false, true);
        const TGPFontPtr font = graphics.CreateFont(name, 20, FontStyleBold);
        const TGPSizeF size = graphics.TextSize(QStringLiteral("Hallo"), font.get());
        EXPECT_GT(size.Width, 10) << name.toStdString();
        EXPECT_GT(size.Height, 10) << name.toStdString();
    }
}

// Every family the machine's fontconfig lists measures finite in every style and through every text path.
TEST(MachineFonts, EveryListedFamilyMeasuresFinite)
{
    if (underEachFontConfiguration({"machine"}).isEmpty())
        return;
    QProcess list;
    list.start(QStringLiteral("fc-list"), {QStringLiteral(":"), QStringLiteral("family")});
    ASSERT_TRUE(list.waitForFinished(60000));
    // One line per face: its family names split by commas, special characters escaped by a backslash.
    QStringList families;
    for (const QByteArray& line : list.readAllStandardOutput().split('\n')) {
        const QString text = QString::fromUtf8(line);
        QString name;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
                name += text[++i];
            } else if (i == text.size() || text[i] == QLatin1Char(',')) {
                if (!name.trimmed().isEmpty() && !families.contains(name.trimmed()))
                    families << name.trimmed();
                name.clear();
            } else {
                name += text[i];
            }
        }
    }
    ASSERT_FALSE(families.isEmpty());
    families << QStringLiteral("Symbol") << QStringLiteral("Wingdings");

    QImage small(8, 8, QImage::Format_ARGB32_Premultiplied);
    TMyGraphics graphics(&small, false, true);
    const QString sample = QString::fromUtf8("Hxg \xC2\xB7\xE2\x80\xA2\xCE\xB1\xC3\xA9");
    for (const QString& name : families) {
        const std::string what = name.toStdString();
        for (int style = 0; style < 4; ++style) {
            const TGPFontPtr font = graphics.CreateFont(name, 12, style);
            EXPECT_TRUE(finite(font->GetHeight(96.0f))) << what << " " << style;
            TGPRectF box;
            graphics.MeasureString(sample, -1, font.get(), TGPRectF(0, 0, 1000, 1000), nullptr, box);
            EXPECT_TRUE(finiteBox(box)) << what << " " << style;
            const TGPSizeF size = graphics.TextSize(sample, font.get());
            EXPECT_TRUE(finite(size.Width) && finite(size.Height)) << what << " " << style;
        }
        auto text = fttest::newText(name, 12);
        const TMyFormTextFont* font = text->DefaultFont();
        EXPECT_TRUE(finite(font->Ascent()) && finite(font->LineHeight()) && finite(font->SpaceWidth())) << what;
        EXPECT_TRUE(finite(font->GlyphWidth(0, u'x'))) << what;
        TRTFDocument doc;
        doc.Fonts.push_back(TRTFFontEntry::ForName(name));
        TRTFRenderer::TFont rtfFont(&graphics, &doc);
        for (int style = 0; style < 4; ++style) {
            rtfFont.ChangeFont(0, 12, style, ssNone);
            EXPECT_TRUE(finite(rtfFont.Ascent()) && finite(rtfFont.Descent()) && finite(rtfFont.LineHeight())
                        && finite(rtfFont.SpaceWidth()) && rtfFont.LineHeight() > 0)
                << what << " " << style;
        }
    }
    // The bullet paragraph holds here too.
    const rtftest::TRecordedLayout bullet = bulletParagraph();
    ASSERT_EQ(bullet.lines.size(), 1u);
    EXPECT_FLOAT_EQ(bullet.lines[0].Items[0].X, 360);
}

// The suite's own configuration gives Qt's default font, that of every widget, as DejaVu Sans: a name without a
// generic family must reach the generic one before it is resolved.
TEST(MachineFonts, TheSuiteDefaultFontIsDejaVuSans)
{
    if (!qgetenv("FWK_TEST_FONTS").isEmpty() && qgetenv("FWK_TEST_FONTS") != "suite")
        GTEST_SKIP() << "not the suite's configuration";
    EXPECT_EQ(QFontInfo(QFont()).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Keine solche Schrift"))).family(), QStringLiteral("DejaVu Sans"));
}
