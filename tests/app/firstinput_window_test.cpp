// Every dialog of the card designer that opens with the caret in a number input, as the user meets it: the dialog
// shown and active, a value typed through its window replaces the one shown, the input reports the typing and, once
// Tab leaves it, the change. The input gets the focus as its window first becomes active, which was taken for the
// window coming back to the front: typing 3 into "Anzahl der gewünschten Kopien:" showing 1 gave 13.
#include "tests/app/walks_fixture.h"
#include "tests/common/window_input.h"

#include "document/docstate.h"
#include "fields/felder/fwkfelder.h"
#include "widgets/extdialog.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <cmath>
#include <set>

namespace apptest {
namespace {

struct FirstInputWindows : WalkTest {
    std::set<QString> seen;
    // "dialog class: input" of every dialog met with the caret in a number input.
    QStringList found;
    // The same for dialogs opening with the caret in a text input that holds text.
    QStringList textInputs;

    // The value to type: one the input takes and does not show yet.
    static int valueToType(const TCustomInput* Input)
    {
        double value = 0, min = 0, max = 0;
        if (const auto* i = qobject_cast<const TIntInput*>(Input)) {
            value = i->Value();
            min = i->Min();
            max = i->Max();
        } else if (const auto* f = qobject_cast<const TFloatInput*>(Input)) {
            value = f->Value();
            min = f->Min();
            max = f->Max();
        }
        for (const int candidate : {3, 2, 5, 7, 4, 9, 8, 6, 1})
            if (candidate >= min && candidate <= max && std::abs(candidate - value) > 0.001)
                return candidate;
        return -1;
    }

    void typeIntoFocusedInput(QDialog* Dialog, const QString& Name)
    {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != Dialog)
            return;
        auto* input = qobject_cast<TCustomInput*>(focus->parentWidget());
        auto* edit = qobject_cast<QLineEdit*>(focus);
        if (!edit || !edit->isEnabled() || edit->isReadOnly())
            return;
        if (!input) {
            typeIntoTextInput(Dialog, edit, Name);
            return;
        }
        const QString where = Name + QStringLiteral(": ") + input->objectName();
        found << where;
        SCOPED_TRACE(where.toStdString());
        const int value = valueToType(input);
        ASSERT_GE(value, 0) << "no value to type";
        int textChanges = 0, afterChanging = 0;
        const TNotifyEvent onChangeText = input->OnChangeText;
        const TNotifyEvent onAfterChanging = input->OnAfterChanging;
        input->OnChangeText = [&](QObject* Sender) {
            ++textChanges;
            if (onChangeText)
                onChangeText(Sender);
        };
        input->OnAfterChanging = [&](QObject* Sender) {
            ++afterChanging;
            if (onAfterChanging)
                onAfterChanging(Sender);
        };
        fwktest::typeThroughWindow(Dialog, QString::number(value));
        EXPECT_EQ(edit->text(), QString::number(value)) << "the typed value replaces the one shown";
        EXPECT_GE(textChanges, 1) << "the input reports the typing";
        fwktest::keyThroughWindow(Dialog, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_GE(afterChanging, 1) << "the input reports the change when left";
        if (QPointer<TCustomInput> alive = input) {
            alive->OnChangeText = onChangeText;
            alive->OnAfterChanging = onAfterChanging;
        }
    }

    // A text input the dialog opens with, holding text: the first letter typed replaces the text shown.
    void typeIntoTextInput(QDialog* Dialog, QLineEdit* Edit, const QString& Name)
    {
        const QString shown = Edit->text();
        if (shown.isEmpty() || !Edit->inputMask().isEmpty())
            return;
        const QString where = Name + QStringLiteral(": ") + Edit->objectName();
        textInputs << where;
        SCOPED_TRACE(where.toStdString());
        fwktest::typeThroughWindow(Dialog, QStringLiteral("x"));
        EXPECT_NE(Edit->text(), shown + QStringLiteral("x")) << "the typed letter replaces the text shown";
    }

    // A dialog as the runner gets it: shown and active, the typing tried, cancelled. Messages and Qt's file
    // chooser are the defaults' to answer.
    int tryDialog(QDialog* Dialog)
    {
        if (qobject_cast<QFileDialog*>(Dialog))
            return int(QDialog::Rejected);
        if (qobject_cast<TExtDlgWindow*>(Dialog))
            return -1;
        const QString name = QString::fromLatin1(Dialog->metaObject()->className());
        if (!seen.insert(name).second)
            return int(mrCancel);
        Dialog->show();
        Dialog->activateWindow();
        if (QTest::qWaitForWindowActive(Dialog))
            typeIntoFocusedInput(Dialog, name);
        Dialog->hide();
        QApplication::setActiveWindow(form.get());
        return int(mrCancel);
    }

    // The editors a field dialog's buttons open ("…" at the end of their caption or hint).
    void openEditors(QDialog* Dialog)
    {
        Dialog->show();
        for (QAbstractButton* button : Dialog->findChildren<QAbstractButton*>()) {
            const auto opens = [](const QString& Text) {
                return Text.trimmed().endsWith(QStringLiteral("...")) || Text.trimmed().endsWith(QChar(0x2026));
            };
            if (!button->isEnabled() || !(opens(button->text()) || opens(button->toolTip())))
                continue;
            button->click();
            Dialog->show();
        }
        Dialog->hide();
    }
};

TEST_F(FirstInputWindows, TypingIntoTheInputADialogOpensWithReplacesItsValueAndReportsTheChange)
{
    walk = QStringLiteral("firstinput");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A5_KlappHoch));
    form->SelectPageTab(stSeite1);
    const TPopupCloser closer;

    // Each field kind's dialog as drawing the field opens it, and the editors its buttons open.
    int y = 100;
    for (const char* tool : {"AcFelderFlaeche", "AcFelderText", "AcFelderVarText", "AcFelderMengenText",
                             "AcFelderRahmen", "AcFelderForm", "AcFelderShape", "AcFelderLinie", "AcFelderPfeil",
                             "AcFelderPassepartout", "AcFelderBild", "AcFelderGrafik", "AcFelderGrafikText"}) {
        SCOPED_TRACE(tool);
        bool inEditor = false;
        drawField(QString::fromLatin1(tool), 200, y, 800, y + 100, [&](QDialog* Dialog) {
            if (qobject_cast<QFileDialog*>(Dialog))
                return int(QDialog::Rejected);
            if (inEditor)
                return tryDialog(Dialog);
            tryDialog(Dialog);
            inEditor = true;
            openEditors(Dialog);
            inEditor = false;
            return -1;
        });
        y += 150;
    }

    // Every entry of the menus and tool bars once, the program's end left out.
    saveAs(QStringLiteral("Eingaben"));
    runner->Answer = [this](QDialog* Dialog) { return tryDialog(Dialog); };
    runner->Result = mrCancel;
    for (const QPointer<QAction>& action : menuEntries()) {
        if (!action)
            continue;
        form->CheckItems();
        if (!action->isEnabled())
            continue;
        if (AktFeld == nullptr && form->FelderList()->Count() > 0)
            form->ChangeFeld(form->FelderList()->GetFeld(0), true, false, false);
        SCOPED_TRACE(action->objectName().toStdString());
        const bool checked = action->isChecked();
        action->trigger();
        if (action && action->isCheckable() && action->isChecked() != checked && action->isEnabled())
            action->trigger();
        QApplication::processEvents();
    }
    runner->Answer = nullptr;

    // The dialogs known to open so; the walk must still meet them.
    found.sort();
    const QString met = found.join(QStringLiteral(", "));
    std::cout << "Dialogs with the caret in a number input: " << qPrintable(met) << std::endl;
    textInputs.sort();
    std::cout << "Dialogs with the caret in a text input holding text: "
              << qPrintable(textInputs.join(QStringLiteral(", "))) << std::endl;
    for (const char* dialog : {"TDlgGitterlinien: FIGitterX", "TDlgMengenDruck: IIKopien"})
        EXPECT_TRUE(found.contains(QString::fromLatin1(dialog))) << dialog << " not met; met: " << qPrintable(met);
}

} // namespace
} // namespace apptest
