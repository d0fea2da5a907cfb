// The base of the program's modal forms and the one place where they are run modally.
#pragma once

#include <QDialog>

class QPushButton;

// A dialog form: Escape clicks its cancel button (one marked so, else one ending it with mrCancel or a plain one
// captioned "Abbrechen" or "Schließen", else its "OK" when that is its only answer; none: nothing happens), closing
// it otherwise gives mrCancel, and its buttons end it with their modal results through done().
class TModalDialog : public QDialog {
    Q_OBJECT
public:
    explicit TModalDialog(QWidget* Parent = nullptr, Qt::WindowFlags Flags = {});

    // The visible, enabled button that Escape clicks; nullptr when there is none.
    virtual QPushButton* CancelButton() const;
    // True while the form is being shown (its show handler runs).
    bool Showing() const { return FShowing; }

    // Ends the form with mrCancel.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    // The form's own show handler; controls set here see the form as being shown.
    virtual void FormShow() {}

private:
    bool FShowing = false;
};

// True while the form holding the control is being shown.
bool FormShowing(const QWidget* Control);

// Runs a prepared dialog modally and returns its result. Tests install a runner that answers dialogs without a
// nested event loop; without one the dialog's own exec() runs.
class TModalRunner {
public:
    virtual ~TModalRunner() = default;
    virtual int RunModal(QDialog* Dialog) = 0;
};

void SetModalRunner(TModalRunner* Runner);
TModalRunner* ModalRunner();
int RunModal(QDialog* Dialog);
