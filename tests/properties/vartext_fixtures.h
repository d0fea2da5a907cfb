// The variable-text frame and dialog on a mail-merge source of their own: five addresses (or none), a field
// holding a text with variables, and the editor driven by keys.
#pragma once

#include "tests/properties/dlgfeld_fixtures.h"

#include "editors/myformtextedit.h"
#include "fields/text/feldvartext.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "properties/frames/fraobjvartext.h"
#include "properties/frames/serienavigation.h"
#include "text/formtext/formtext.h"

#include <QKeyEvent>

namespace vartexttest {

using namespace dlgfeldtest;

struct VarTextTest : DlgFeldTest {
    TSeriendruckInfo info;
    // The data source installed before, the program's own where the program window runs: put back afterwards.
    TSeriendruckInfo* const programInfo = &GetSeriendruckInfo();

    void SetUp() override
    {
        DlgFeldTest::SetUp();
        SetSeriendruckInfo(&info);
    }
    void TearDown() override
    {
        SetSeriendruckInfo(programInfo);
        DlgFeldTest::TearDown();
    }
    // A data file of Rows addresses (Name, Ort), on the first record.
    void addresses(int Rows = 5)
    {
        info.Reset();
        info.CreateNewFields({QStringLiteral("Name"), QStringLiteral("Ort")});
        QStringList lines{QStringLiteral("Name\tOrt")};
        const char* const names[] = {"Anna", "Bert", "Clara", "Dieter", "Eva", "Franz", "Gisela"};
        for (int i = 0; i < Rows; ++i)
            lines.append(QString::fromLatin1(names[i % 7]) + QStringLiteral("\tOrt %1").arg(i + 1));
        info.ImportDataBuffer(lines);
        info.SetRecordNo(0);
        info.GetFilteredRecords();
    }
    // A listed, existing variable-text field holding Text ("»Name«" a variable).
    TFeldVarText* varText(const QString& Text = QStringLiteral("Hallo »Name« aus »Ort«"))
    {
        auto* feld = existing(listed(new TFeldVarText(bereich(0), &window, 0, 0), 200, 300, 800, 400));
        feld->VarText()->SetText(Text, btjustLeft);
        return feld;
    }
    // The text as plain text, variables as «Name», without the end of the last paragraph.
    static QString shown(const TFeldVarText* Feld)
    {
        QString text = Feld->VarText()->AsString();
        if (text.endsWith(QStringLiteral("\r\n")))
            text.chop(2);
        return text;
    }
    static void key(TMyFormTextEdit* Edit, int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier,
                    const QString& Text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, Key, Modifiers, Text);
        QApplication::sendEvent(Edit, &press);
        QApplication::processEvents();
    }
    static void type(TMyFormTextEdit* Edit, const QString& Text)
    {
        for (QChar ch : Text)
            key(Edit, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    }
    // The caret to an offset of the first paragraph; with Select the characters passed are selected.
    static void caretTo(TMyFormTextEdit* Edit, int Offset, int Select = 0)
    {
        key(Edit, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < Offset; ++i)
            key(Edit, Qt::Key_Right);
        for (int i = 0; i < Select; ++i)
            key(Edit, Qt::Key_Right, Qt::ShiftModifier);
    }
};

} // namespace vartexttest
