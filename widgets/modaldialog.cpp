// Modal forms: Escape and close handling, the showing state and the modal runner.
#include "widgets/modaldialog.h"

#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace {
TModalRunner* gRunner = nullptr;
} // namespace

TModalDialog::TModalDialog(QWidget* Parent, Qt::WindowFlags Flags) : QDialog(Parent, Flags) {}

QPushButton* TModalDialog::CancelButton() const
{
    for (TImgButton* button : findChildren<TImgButton*>())
        if (button->Cancel() && button->window() == this && button->isVisibleTo(this) && button->isEnabled())
            return button;
    // A form without a marked cancel button: the button that ends it with mrCancel, or a plain button that says it
    // leaves without taking anything (a picture button keeps to its own marks: "Abbrechen" may mean abort there).
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button->window() != this || !button->isVisibleTo(this) || !button->isEnabled())
            continue;
        if (auto* image = qobject_cast<TImgButton*>(button)) {
            if (image->ModalResult() == mrCancel)
                return button;
            continue;
        }
        const QString caption = button->text().remove(QLatin1Char('&'));
        if (caption == QLatin1String("Abbrechen") || caption == QLatin1String("Schließen"))
            return button;
    }
    // A box whose one answer is "OK" (a help button aside) closes with Escape as a message box does: by that answer.
    QPushButton* only = nullptr;
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button->window() != this || !button->isVisibleTo(this) || !button->isEnabled())
            continue;
        const auto* image = qobject_cast<TImgButton*>(button);
        if ((image && image->ModalResult() == mrHelp) || button->text().remove(QLatin1Char('&')) == u"Hilfe")
            continue;
        if (only)
            return nullptr;
        only = button;
    }
    return only && only->text().remove(QLatin1Char('&')) == u"OK" ? only : nullptr;
}

void TModalDialog::reject()
{
    done(mrCancel);
}

void TModalDialog::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
        if (QPushButton* button = CancelButton())
            button->click();
        Event->accept();
        return;
    }
    QDialog::keyPressEvent(Event);
}

void TModalDialog::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    struct TShowingGuard {
        bool& Flag;
        ~TShowingGuard() { Flag = false; }
    } guard{FShowing};
    FShowing = true;
    FormShow();
}

bool FormShowing(const QWidget* Control)
{
    const auto* form = qobject_cast<const TModalDialog*>(Control->window());
    return form && form->Showing();
}

bool CloseWaitsForDialog(const QWidget* Window)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == Window)
        return false;
    modal->raise();
    modal->activateWindow();
    return true;
}

void SetModalRunner(TModalRunner* Runner)
{
    gRunner = Runner;
}
TModalRunner* ModalRunner()
{
    return gRunner;
}

int RunModal(QDialog* Dialog)
{
    if (gRunner)
        return gRunner->RunModal(Dialog);
    return Dialog->exec();
}
