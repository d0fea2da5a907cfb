// Form placement, check-box groups and engraved text.
#include "foundation/formhelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

// Places forms by moving them relative to a rectangle, and holds two small helpers for check boxes
// and text. SetMainForm has to run before the main form can serve as the reference; until then,
// and again once that widget is destroyed and the QPointer turns null, placing over it falls back
// to the screen. Centring uses the form's current size, so that must be final before the call.
QPointer<QWidget> gMainForm;

QRect ScreenRect(const QWidget* form)
{
    QScreen* screen = form && form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// Halves the spare room: a form 400 wide over one 800 wide at x = 100 moves to x = 300.
void CenterOver(QWidget* form, const QWidget* other)
{
    const QRect r = other->frameGeometry();
    form->move(r.x() + (r.width() - form->width()) / 2, r.y() + (r.height() - form->height()) / 2);
}

void CenterOnScreen(QWidget* form)
{
    const QRect screen = ScreenRect(form);
    form->move(screen.x() + (screen.width() - form->width()) / 2, screen.y() + (screen.height() - form->height()) / 2);
}

} // namespace

void SetMainForm(QWidget* Form)
{
    gMainForm = Form;
}

QWidget* MainForm()
{
    return gMainForm.data();
}

// The fallbacks are tested in this order so that they can chain: a missing parent or active window
// leads to poAppCenter, which without a main form leads to poScreenCenter.
void PositionForm(QWidget* Form, TDlgPos Pos)
{
    QWidget* owner = Form->parentWidget();
    QWidget* active = QApplication::activeWindow();
    if (Pos == poParentCenter && !owner)
        Pos = poAppCenter;
    if (Pos == poActiveCenter && !active)
        Pos = poAppCenter;
    if (Pos == poAppCenter && !MainForm())
        Pos = poScreenCenter;
    switch (Pos) {
    case poScreenCenter: CenterOnScreen(Form); break;
    case poAppCenter: CenterOver(Form, MainForm()); break;
    case poParentCenter: CenterOver(Form, owner->window()); break;
    case poActiveCenter: CenterOver(Form, active); break;
    case poDefault: break;
    }
}

void CenterFormOnMainForm(QWidget* Form)
{
    const QRect screen = ScreenRect(Form);
    if (screen.width() >= 700 && MainForm()) {
        CenterOver(Form, MainForm());
        return;
    }
    // A sizeable form has a minimum smaller than its maximum.
    if (Form->minimumSize() != Form->maximumSize())
        Form->resize(screen.size());
    CenterOnScreen(Form);
}

void KeepOneCheckBoxChecked(const QList<QAbstractButton*>& CheckBoxes)
{
    int checked = 0;
    for (const QAbstractButton* box : CheckBoxes)
        if (box->isChecked())
            ++checked;
    // Needs the full count, hence the second pass; checking another box and calling again
    // re-enables the first.
    for (QAbstractButton* box : CheckBoxes)
        box->setEnabled(!(checked == 1 && box->isChecked()));
}

void DrawEmbossedText(QPainter& Painter, const QString& Text, const QRect& Rect, int Flags, const QPalette& Palette)
{
    Painter.save();
    Painter.setBackgroundMode(Qt::TransparentMode);
    Painter.setPen(Palette.color(QPalette::Light));
    Painter.drawText(Rect.translated(1, 1), Flags, Text);
    Painter.setPen(Palette.color(QPalette::Dark));
    // Drawn last so that the dark text covers the light copy where they overlap.
    Painter.drawText(Rect, Flags, Text);
    Painter.restore();
}
