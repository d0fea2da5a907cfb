// The field dialogs driven as the user meets them: a runner that shows each dialog without a nested loop and hands
// it to the test, answers the messages and the pickers, and a help service that records what was asked.
#pragma once

#include "tests/properties/panel_fixtures.h"

#include "editors/imagesource/dlgbildquelle.h"
#include "foundation/zentral.h"
#include "properties/dialogs/dlgfeldbasis.h"
#include "properties/dialogs/fradlgbuttons.h"
#include "widgets/appservices.h"
#include "widgets/extdialog.h"
#include "widgets/modalresults.h"
#include "widgets/pagecontrols.h"
#include "widgets/speedbuttons.h"

#include <QStringList>

#include <functional>

namespace dlgfeldtest {

using namespace panelstest;

struct FeldDialogRunner : TModalRunner {
    // The field dialog: the test acts on it; closing it gives the result.
    std::function<void(TDlgFeldBasis&)> OnDialog;
    // Any other dialog (pickers, file choosers): the answer, or -1 to leave it to the message queue.
    std::function<int(QDialog*)> OnOther;
    QStringList Messages;
    QList<int> Answers;
    QStringList Opened;
    int Depth = 0;

    int RunModal(QDialog* Dialog) override
    {
        Opened.append(Dialog->objectName());
        if (auto* window = qobject_cast<TExtDlgWindow*>(Dialog)) {
            Messages.append(window->Dialog()->Text());
            return Answers.isEmpty() ? mrNo : Answers.takeFirst();
        }
        if (auto* dlg = qobject_cast<TDlgFeldBasis*>(Dialog)) {
            dlg->setResult(mrNone);
            dlg->show();
            dlg->activateWindow();
            QApplication::processEvents();
            if (OnDialog)
                OnDialog(*dlg);
            QApplication::processEvents();
            // A dialog the test left open ends as through its title bar, unasked.
            if (dlg->isVisible()) {
                dlg->hide();
                return mrCancel;
            }
            return dlg->result();
        }
        if (OnOther) {
            const int answer = OnOther(Dialog);
            if (answer >= 0)
                return answer;
        }
        return mrCancel;
    }
};

struct RecordingHelp : TAppHelpService {
    QList<int> Contexts;
    QStringList Keywords;
    void HelpContext(int Context) override { Contexts.append(Context); }
    void HelpKeyword(const QString& Keyword) override { Keywords.append(Keyword); }
};

inline void click(TImgSpeedBtn* Button)
{
    ASSERT_TRUE(Button->isEnabled()) << Button->objectName().toStdString();
    Button->Click();
}

struct DlgFeldTest : PanelTest {
    FeldDialogRunner dialogs;
    RecordingHelp help;
    const TOptionValuesGuard optionValues;

    void SetUp() override
    {
        PanelTest::SetUp();
        SetModalRunner(&dialogs);
        SetAppHelpService(&help);
        DlgAutoUpdate = true;
    }
    void TearDown() override
    {
        SetAppHelpService(nullptr);
        PanelTest::TearDown();
    }
    // Fields already in the layout (a test makes one new where it means it).
    template <typename F>
    static F* existing(F* Feld)
    {
        Feld->SetIstNeu(false);
        return Feld;
    }
    TFeldFlaeche* area() { return existing(PanelTest::area()); }
    TFeldBild* image() { return existing(PanelTest::image()); }
    TFeldRahmen* frameField() { return existing(PanelTest::frameField()); }

    // Each test starts as the program does: no page or place remembered yet.
    static void forget(TDlgFeldUnit& Unit)
    {
        Unit.LastPageIndex = 0;
        Unit.LastLeft = 0;
        Unit.LastTop = 0;
    }
    QStringList steps() const
    {
        QStringList texts;
        for (int i = 0; i < undo.UndoCount(); ++i)
            texts.append(undo.UndoItem(i)->Text());
        return texts;
    }
    void undoOnce()
    {
        QList<TFeldBasis*> sel;
        undo.Undo(sel);
    }
    bool listedNow(TFeldBasis* Feld) const
    {
        for (int i = 0; i < felder.Count(); ++i)
            if (felder.GetFeld(i) == Feld)
                return true;
        return false;
    }
    static QStringList tabCaptions(TDlgFeldBasis& Dlg)
    {
        QStringList captions;
        for (int i = 0; i < Dlg.PageControl1->PageCount(); ++i)
            if (Dlg.PageControl1->Page(i)->TabVisible())
                captions.append(Dlg.PageControl1->Page(i)->Caption());
        return captions;
    }
};

} // namespace dlgfeldtest
