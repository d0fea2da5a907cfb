// Text fields on a card with a mail-merge source of six addresses, five of which pass the filter, installed as the
// program's source; fields count when their glyphs are dropped.
#pragma once

#include "tests/properties/dlgfeld_fixtures.h"

#include "document/layout/layoutbereich.h"
#include "drawing/fontinfopersistent.h"
#include "fields/text/feldtext.h"
#include "printing/mailmerge/seriendruckinfo.h"

#include <QTextCursor>
#include <QTextEdit>

namespace objtexttest {

using namespace dlgfeldtest;

struct CountingText : TFeldText {
    using TFeldText::TFeldText;
    int Glyphs = 0;
    void ResetTextChars() override
    {
        ++Glyphs;
        TFeldText::ResetTextChars();
    }
};

// The source of the tests: Vorname, Name, Ort; the record in Bonn does not pass the filter.
inline void fillAddresses(TSeriendruckInfo& Info, SD_FileType FileType = sdft_Data)
{
    Info.Reset();
    Info.CreateNewFields({QStringLiteral("Vorname"), QStringLiteral("Name"), QStringLiteral("Ort")});
    Info.ImportDataBuffer({QStringLiteral("Vorname\tName\tOrt"), QStringLiteral("Anna\tMüller\tKöln"),
                           QStringLiteral("Bert\tMeier\tBonn"), QStringLiteral("Clara\tSchulz\tAachen"),
                           QStringLiteral("Dirk\tKrause\tKöln"), QStringLiteral("Eva\tLange\tTrier"),
                           QStringLiteral("Fritz\tBraun\tMainz")});
    Info.FileType = FileType;
    Info.FileName = QStringLiteral("adressen.txt");
    Info.Conditions[0] = TSDCondition{2, QString(), sdct_NE, false, QStringLiteral("Bonn"), sdco_AND};
    Info.SetUseFilter(true);
    Info.SetRecordNo(0);
    Info.GetFilteredRecords();
    Info.SetFilteredNo(0);
}

struct ObjTextTest : DlgFeldTest {
    TSeriendruckInfo source;
    // The data source installed before, the program's own where the program window runs: put back afterwards.
    TSeriendruckInfo* const programInfo = &GetSeriendruckInfo();

    void SetUp() override
    {
        DlgFeldTest::SetUp();
        fillAddresses(source);
        SetSeriendruckInfo(&source);
        bereich(0)->GetCurrentFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    }
    void TearDown() override
    {
        SetSeriendruckInfo(programInfo);
        DlgFeldTest::TearDown();
    }
    CountingText* textField(const QString& Fix = QStringLiteral("Herzlich willkommen"))
    {
        auto* feld = existing(listed(new CountingText(bereich(0), &window, 0, 0)));
        feld->SetFixText(Fix);
        return feld;
    }
    CountingText* serField(const QString& SD)
    {
        CountingText* feld = textField();
        feld->SetTextType(ttSD);
        feld->SetSDText(SD);
        return feld;
    }
};

// The caret at Position, or the characters From to To selected.
inline void selectIn(QTextEdit* Edit, int From, int To = -1)
{
    QTextCursor cursor = Edit->textCursor();
    cursor.setPosition(From);
    if (To >= 0)
        cursor.setPosition(To, QTextCursor::KeepAnchor);
    Edit->setTextCursor(cursor);
}

} // namespace objtexttest
