// Tests of the character map: symbol and text mode, the class filter, taking the character and maybe its font.
#include "editors/dlgsonderzeichen.h"

#include "drawing/mygraphics.h"
#include "editors/charlistbox.h"
#include "editors/fontclasses.h"
#include "foundation/systemservices.h"
#include "tests/common/double_click.h"
#include "tests/editors/editors_support.h"
#include "widgets/buttoncontrols.h"
#include "widgets/extdialog.h"
#include "widgets/imgbutton.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTest>

using namespace editorstest;

TEST(CharacterMap, SymbolModeOpensTheSymbolFontWithTheClassesLocked)
{
    TMapRunner runner;
    runner.Act = [](TDlgSonderzeichen* map) {
        EXPECT_EQ(map->windowTitle(), "Symbol einfügen:");
        EXPECT_EQ(map->AktFontname(), "Wingdings");
        EXPECT_EQ(map->CharListBox1->Fontname(), "Wingdings");
        EXPECT_EQ(map->CBFontname->currentText(), "Wingdings");
        EXPECT_EQ(map->GBFontFamilies->Families(), FontFamilyBit(ffSymbol));
        EXPECT_FALSE(map->GBFontFamilies->Enabled());
        EXPECT_FALSE(map->BtnAllFamilies->isEnabled());
        EXPECT_TRUE(map->CBFontname->isEnabled());
        EXPECT_EQ(map->size(), QSize(676, 399));
        // Only symbol fonts are offered: the installed one and the asked one that stands in by look-alikes.
        for (int i = 0; i < map->CBFontname->count(); ++i)
            EXPECT_EQ(map->CBFontname->FontClass(i), ffSymbol) << map->CBFontname->itemText(i).toStdString();
        pick(map, 0x4A); // the smiling face of the symbol font
        EXPECT_TRUE(map->BtnInsert->isEnabled());
        fwktest::savePng(Picture(*map), QStringLiteral("fonts-charmap-symbols.png"));
        QTest::mouseClick(map->BtnInsert, Qt::LeftButton);
        return map->result();
    };
    runner.Answer = mrYes;
    QString font = QStringLiteral("Arial");
    QChar ch;
    EXPECT_EQ(TDlgSonderzeichen::Execute(font, ch, true, true), mrYes);
    EXPECT_EQ(ch, QChar(0x4A));
    EXPECT_EQ(font, "Wingdings");
    EXPECT_EQ(runner.Questions, 1);
    EXPECT_TRUE(runner.Question.startsWith("Schriftart geändert ...|"));
    EXPECT_TRUE(runner.Question.contains("Die ursprüngliche Schriftart \"Arial\""));
    EXPECT_TRUE(runner.Question.contains("wurde zu \"Wingdings\" geändert."));
}

// Without the symbol font its look-alikes stand in: each code a sign of its own, whole inside its cell.
TEST(CharacterMap, SymbolFontLookAlikesAreDistinctAndInsideTheirCells)
{
    TCharListBox grid;
    grid.SetFontname(QStringLiteral("Wingdings"));
    grid.SetSelChar(QChar(0x20));
    grid.show();
    const QImage shown = Picture(grid);
    fwktest::savePng(shown, QStringLiteral("fonts-charmap-wingdings-grid.png"));
    const int w = grid.CellWidth(), h = grid.CellHeight();
    QSet<QByteArray> seen;
    for (int code = 0x21; code <= 0xFF; ++code) {
        // What the grid shows in the cell, its lines left out.
        const QImage cell = shown.copy(grid.CellRect(code).adjusted(1, 1, 0, 0));
        const QByteArray bytes(reinterpret_cast<const char*>(cell.constBits()), int(cell.sizeInBytes()));
        EXPECT_FALSE(seen.contains(bytes)) << "0x" << std::hex << code << " looks like another code";
        seen.insert(bytes);
        // Drawn alone as the grid draws it, between two empty cells: no ink beyond its own cell or on its lines.
        QImage alone(3 * w, h, QImage::Format_ARGB32_Premultiplied);
        alone.fill(Qt::white);
        {
            TMyGraphics g(&alone, false, true);
            g.SetTextRenderingHint(TextRenderingHintAntiAlias);
            TGPStringFormat centred;
            centred.SetAlignment(StringAlignmentCenter);
            centred.SetLineAlignment(StringAlignmentCenter);
            DrawFamilyText(g, QString(QChar(code)), TGPFontFamily(QStringLiteral("Wingdings")), float(ScaleToDpi(16)),
                           0, 0xFF000000, TGPRectF(float(w), 0, float(w), float(h)), &centred);
        }
        const QRect ink = fwktest::matchBox(
            alone.convertToFormat(QImage::Format_ARGB32), [](QRgb c) { return qGray(c) < 224; }, alone.rect());
        EXPECT_FALSE(ink.isEmpty()) << "0x" << std::hex << code << " shows nothing";
        EXPECT_TRUE(QRect(w + 1, 1, w - 1, h - 1).contains(ink))
            << "0x" << std::hex << code << " runs out of its cell: " << std::dec << ink.x() << "," << ink.y() << " "
            << ink.width() << "x" << ink.height() << " in a cell of " << w << "x" << h;
    }
}

TEST(CharacterMap, SwitchedFontIsTakenOnlyOnYes)
{
    TMapRunner runner;
    runner.Act = [](TDlgSonderzeichen* map) {
        EXPECT_EQ(map->windowTitle(), "Sonderzeichen einfügen:");
        EXPECT_TRUE(map->GBFontFamilies->Enabled());
        QTest::mouseClick(map->BtnAllFamilies, Qt::LeftButton);
        chooseFont(map, QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(map->CharListBox1->Fontname(), "DejaVu Serif");
        pick(map, 0xE9);
        return int(mrOk);
    };
    QString font = QStringLiteral("Liberation Sans");
    QChar ch;
    runner.Answer = mrNo;
    EXPECT_EQ(TDlgSonderzeichen::Execute(font, ch, false, true), mrOk);
    EXPECT_EQ(ch, QChar(0xE9));
    EXPECT_EQ(font, "Liberation Sans");
    EXPECT_EQ(runner.Questions, 1);
    EXPECT_TRUE(runner.Question.contains("\"Liberation Sans\""));
    EXPECT_TRUE(runner.Question.contains("\"DejaVu Serif\""));

    runner.Answer = mrYes;
    EXPECT_EQ(TDlgSonderzeichen::Execute(font, ch, false, true), mrYes);
    EXPECT_EQ(font, "DejaVu Serif");

    // The same font never asks; the last pick stays for the next call.
    runner.Act = [](TDlgSonderzeichen* map) {
        EXPECT_EQ(map->CharListBox1->SelChar(), QChar(0xE9));
        return int(mrOk);
    };
    EXPECT_EQ(TDlgSonderzeichen::Execute(font, ch, false, true), mrOk);
    EXPECT_EQ(runner.Questions, 2);
    // Cancelling changes nothing.
    runner.Act = [](TDlgSonderzeichen* map) {
        pick(map, 0x41);
        return int(mrCancel);
    };
    ch = QChar('x');
    EXPECT_EQ(TDlgSonderzeichen::Execute(font, ch, false, true), mrCancel);
    EXPECT_EQ(ch, QChar('x'));
}

TEST(CharacterMap, ClassesFollowTheStartFont)
{
    TMapRunner runner;
    QList<TFontFamilies> seen;
    runner.Act = [&](TDlgSonderzeichen* map) {
        seen << map->GBFontFamilies->Families();
        EXPECT_GE(map->CBFontname->findText(map->AktFontname()), 0); // its own name is always listed
        QTest::mouseClick(map->BtnAllFamilies, Qt::LeftButton);
        seen << map->GBFontFamilies->Families();
        // A class ticked by the user joins the list.
        map->GBFontFamilies->Box(ffDontCare)->click();
        EXPECT_TRUE(map->FontFamilies() & FontFamilyBit(ffDontCare));
        return int(mrCancel);
    };
    QString font = QStringLiteral("Gibt Es Nicht");
    QChar ch;
    TDlgSonderzeichen::Execute(font, ch, false, true);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], FontFamilyBit(ffDontCare));
    EXPECT_EQ(seen[1], AllFontFamilies & ~FontFamilyBit(ffDontCare));

    // Without a font change the class controls and the list are locked.
    runner.Act = [](TDlgSonderzeichen* map) {
        EXPECT_FALSE(map->CBFontname->isEnabled());
        EXPECT_FALSE(map->GBFontFamilies->Enabled());
        EXPECT_FALSE(map->BtnAllFamilies->isEnabled());
        return int(mrCancel);
    };
    font = QStringLiteral("Liberation Mono");
    TDlgSonderzeichen::Execute(font, ch, false, false);
    EXPECT_EQ(runner.Maps, 2);
}

TEST(CharacterMap, InsertActsOnlyOnAPickedCharacter)
{
    TDlgSonderzeichen map;
    map.Prepare(QStringLiteral("Liberation Sans"), false, true);
    map.show();
    QApplication::processEvents();
    EXPECT_EQ(map.CharListBox1->SelChar().unicode(), 0);
    EXPECT_FALSE(map.BtnInsert->isEnabled());
    // A double click in the margin picks nothing and does not close the map.
    fwktest::doubleClick(map.CharListBox1, QPoint(4, 4));
    EXPECT_EQ(map.result(), 0);
    EXPECT_FALSE(map.BtnInsert->isEnabled());
    // An OK without a pick hands nothing back.
    QString font = QStringLiteral("Liberation Sans");
    QChar ch('x');
    EXPECT_EQ(map.Finish(mrOk, font, ch), mrCancel);
    EXPECT_EQ(ch, QChar('x'));
    // A key picks as well; a double click on a cell takes it.
    map.CharListBox1->setFocus();
    QTest::keyClick(map.CharListBox1, Qt::Key_Right);
    EXPECT_TRUE(map.BtnInsert->isEnabled());
    fwktest::doubleClick(map.CharListBox1, map.CharListBox1->CellRect('Z').center());
    EXPECT_EQ(map.result(), mrOk);
    EXPECT_EQ(map.Finish(map.result(), font, ch), mrOk);
    EXPECT_EQ(ch, QChar('Z'));
}
