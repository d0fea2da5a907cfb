// Walk 5: damaged input on the way. A truncated layout, a text file named ".fwl", a picture that is not one, a data
// file that is not text and a data file removed while the layout is open: each ends in its message and leaves the
// open layout as it was.
#include "tests/app/walks_fixture.h"

#include "document/docstate.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "foundation/zentral.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "widgets/modalresults.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

namespace apptest {
namespace {

struct WalkDamagedInput : WalkTest {
    QString layout;
    QString csv;
    // The steps the user can take back, as the menu offers them, and the field last drawn, still picked.
    QStringList undoSteps;
    TFeldBasis* picked = nullptr;

    // What the user has open: the layout, its two fields and its three addresses.
    void expectAsItWas(const char* Step)
    {
        SCOPED_TRACE(Step);
        EXPECT_EQ(LayoutName, QStringLiteral("Karte"));
        EXPECT_EQ(LayoutFileBase + QStringLiteral(".fwl"), layout);
        EXPECT_EQ(form->Karte()->KartenArt(), kaA4_A5_KlappHoch);
        EXPECT_EQ(form->FelderList()->Count(), 2);
        EXPECT_FALSE(LayoutModified);
        EXPECT_EQ(GetSeriendruckInfo().FileName, csv);
        EXPECT_EQ(GetSeriendruckInfo().RecordCount(), 3);
        EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(": Karte"))) << qPrintable(form->windowTitle());
        EXPECT_EQ(undoTexts(), undoSteps);
        EXPECT_TRUE(form->Action(QStringLiteral("AcEditUndo"))->isEnabled());
        EXPECT_EQ(AktFeld, picked);
        EXPECT_TRUE(picked->Selected());
    }
};

TEST_F(WalkDamagedInput, EachEndsInItsMessageAndLeavesTheOpenLayoutAsItWas)
{
    walk = QStringLiteral("walk5");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A5_KlappHoch));
    form->SelectPageTab(stSeite1);
    drawField(QStringLiteral("AcFelderFlaeche"), 200, 200, 600, 500);
    drawField(QStringLiteral("AcFelderFlaeche"), 200, 700, 700, 900);
    ASSERT_EQ(form->FelderList()->Count(), 2);
    csv = DataPath + QStringLiteral("Adressen.csv");
    writeBytes(csv, "Vorname;Name;Ort\nJürgen;Weiß;Köln\nÄnne;Groß;Gießen\nUlf;Öztürk;Düsseldorf\n");
    connectData(csv);
    ASSERT_EQ(GetSeriendruckInfo().RecordCount(), 3);
    layout = saveAs(QStringLiteral("Karte"));
    ASSERT_TRUE(QFileInfo::exists(layout));
    ASSERT_FALSE(LayoutModified);
    undoSteps = undoTexts();
    ASSERT_FALSE(undoSteps.isEmpty());
    picked = AktFeld;
    ASSERT_EQ(picked, form->FelderList()->GetFeld(1));
    ASSERT_TRUE(picked->Selected());
    takeTitles();
    shot(QStringLiteral("saved"));

    // A truncated layout, and a text file named ".fwl", through the open-file dialog.
    QFile whole(layout);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    whole.close();
    const QString truncated = LayoutPath + QStringLiteral("Abgebrochen.fwl");
    writeBytes(truncated, bytes.left(bytes.size() * 2 / 3));
    const QString text = LayoutPath + QStringLiteral("Notizen.fwl");
    writeBytes(text, "Einkaufsliste:\nÄpfel, Birnen, Möhren\n");
    for (const QString& file : {truncated, text}) {
        EXPECT_FALSE(openThroughDialog(file));
        const QStringList titles = takeTitles();
        ASSERT_FALSE(titles.isEmpty());
        EXPECT_TRUE(titles.contains(QStringLiteral("Fehler in Layout-Datei!"))
                    || titles.contains(QStringLiteral("Falsche Layout-Version")))
            << qPrintable(titles.join(QLatin1Char('|')));
        expectAsItWas(qPrintable(QFileInfo(file).fileName()));
        shot(QFileInfo(file).completeBaseName());
    }

    // A picture that is not one, dropped on the card.
    const QString picture = PicturePath + QStringLiteral("Urlaub.jpg");
    writeBytes(picture, "Das ist kein Bild, nur Text mit Umlauten: äöü.\n");
    form->LWPreviewDropFiles({picture}, TPoint{1000, 1200});
    {
        const QStringList titles = takeTitles();
        EXPECT_FALSE(titles.isEmpty()) << "the user is told";
        expectAsItWas("picture");
    }
    shot(QStringLiteral("picture"));

    // A data file that is not text: the source stays the one connected.
    const QString binary = DataPath + QStringLiteral("Tabelle.csv");
    QByteArray junk("\x89PNG\r\n\x1a\n", 8);
    for (int i = 0; i < 2000; ++i)
        junk.append(char(i * 37 % 256));
    writeBytes(binary, junk);
    connectData(binary);
    {
        const QStringList titles = takeTitles();
        EXPECT_GE(titles.size(), 2) << "the file choice, then the message: "
                                    << qPrintable(titles.join(QLatin1Char('|')));
        expectAsItWas("binary data file");
    }
    shot(QStringLiteral("binary-data"));

    // The data file removed while the layout is open: opening the layout again tells so; the layout opens.
    ASSERT_TRUE(QFile::remove(csv));
    EXPECT_TRUE(openThroughDialog(layout));
    EXPECT_TRUE(takeTitles().contains(QStringLiteral("Datenquelle nicht gefunden!")));
    EXPECT_EQ(LayoutName, QStringLiteral("Karte"));
    EXPECT_EQ(form->FelderList()->Count(), 2);
    shot(QStringLiteral("data-removed"));
}

} // namespace
} // namespace apptest
