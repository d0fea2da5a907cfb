// The snap point frame: the six buttons write the field's snap position; the sketch marks it with a red cross.
#include "properties/frames/fraeinrastpunkt.h"

#include "document/fieldbase/feldbasis.h"
#include "platform/wintypes.h"
#include "properties/frames/framekit.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/orvpanel.h"
#include "widgets/paintbox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using namespace framekit;

namespace {

constexpr int EinrastpunktHelpContext = 113;

// The field in the sketch: the paint box less 10 pixels a side (right and bottom exclusive).
TRect sketchField(const QRect& Box)
{
    // With the box of 211 by 76 pixels this gives Left 10, Top 10, Right 201 and Bottom 66.
    // CrossPoint and PaintBox1Paint both take the rectangle from here, so cross and grey area stay
    // aligned.
    TRect rect = TRect::fromQRect(Box);
    rect.Left += 10;
    rect.Top += 10;
    rect.Right -= 10;
    rect.Bottom -= 10;
    return rect;
}

} // namespace

// The buttons are the link between field and sketch: SetFeld sets them from the field, a click
// writes the field through buttonClicked, and the sketch reads the buttons rather than the field.
TFraEinrastpunkt::TFraEinrastpunkt(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraEinrastpunkt"));
    SetHelpContext(this, EinrastpunktHelpContext);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Label3 = Label(this, QStringLiteral("Das Objekt rastet am folgendem Punkt der Objektfläche ein:"), "Label3");
    outer->addWidget(Label3);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);

    // Each button carries its direction and its enum value as an int; buttonClicked casts the
    // value back to the type that the direction calls for. The toggle to off is ignored, so a
    // switch counts once.
    auto radio = [this](QWidget* Parent, const char* Name, const QString& Caption, bool Horizontal, int Value) {
        auto* button = Named(new TMyRadioButton(Parent), Name);
        button->setText(Caption);
        connect(button, &QRadioButton::toggled, this, [this, Horizontal, Value](bool On) {
            if (On)
                buttonClicked(Horizontal, Value);
        });
        return button;
    };
    // The two panels are also the parents that separate the exclusive groups. With a common
    // parent, choosing "Oben" would uncheck "Links".
    PnHorizontal = Named(new TOrvPanel(this), "PnHorizontal");
    PnHorizontal->SetBevelOuter(bvNone);
    auto* row = new QHBoxLayout(PnHorizontal);
    row->setContentsMargins(0, 0, 0, 0);
    RBLinks = radio(PnHorizontal, "RBLinks", QStringLiteral("Links"), true, shpLeft);
    RBHMitte = radio(PnHorizontal, "RBHMitte", QStringLiteral("Mitte"), true, shpCenter);
    RBRechts = radio(PnHorizontal, "RBRechts", QStringLiteral("Rechts"), true, shpRight);
    row->addWidget(RBLinks);
    row->addWidget(RBHMitte);
    row->addWidget(RBRechts);
    PnVertikal = Named(new TOrvPanel(this), "PnVertikal");
    PnVertikal->SetBevelOuter(bvNone);
    auto* column = new QVBoxLayout(PnVertikal);
    column->setContentsMargins(0, 0, 0, 0);
    RBOben = radio(PnVertikal, "RBOben", QStringLiteral("Oben"), false, svpTop);
    RBVMitte = radio(PnVertikal, "RBVMitte", QStringLiteral("Mitte"), false, svpCenter);
    RBUnten = radio(PnVertikal, "RBUnten", QStringLiteral("Unten"), false, svpBottom);
    column->addWidget(RBOben);
    column->addWidget(RBVMitte);
    column->addWidget(RBUnten);
    PaintBox1 = Named(new TPaintBox(this), "PaintBox1");
    PaintBox1->setFixedSize(211, 76);
    PaintBox1->OnPaint = [this](QPainter& Canvas) { PaintBox1Paint(Canvas); };
    grid->addWidget(Label(this, QStringLiteral("Horizontal:")), 0, 0);
    grid->addWidget(PnHorizontal, 0, 1, 1, 2);
    grid->addWidget(Label(this, QStringLiteral("Vertikal:")), 1, 0, Qt::AlignTop);
    grid->addWidget(PnVertikal, 1, 1, Qt::AlignTop);
    grid->addWidget(PaintBox1, 1, 2);
    Label4 = Label(this,
                   QStringLiteral("Dieser Punkt wird auch beim \"Einfangen\" an Gitterlinien verwendet "
                                  "und beim \"Einfangen\" an Führungslinien als erstes geprüft."),
                   "Label4");
    Label4->setWordWrap(true);
    outer->addWidget(Label4);
    FixFrameSize(this);
}

// The field is bound before the null test, so null unbinds it and leaves the buttons as they were.
void TFraEinrastpunkt::SetFeld(TFeldBasis* Feld)
{
    FFeld = Feld;
    // Without the flag, showing a field would run buttonClicked for each button that becomes
    // checked, writing the field and calling OnChanged although the user changed nothing.
    const QScopedValueRollback<bool> updating(FUpdating, true);
    if (!Feld)
        return;
    switch (Feld->SnapHPos()) {
    case shpLeft: RBLinks->setChecked(true); break;
    case shpCenter: RBHMitte->setChecked(true); break;
    case shpRight: RBRechts->setChecked(true); break;
    }
    switch (Feld->SnapVPos()) {
    case svpTop: RBOben->setChecked(true); break;
    case svpCenter: RBVMitte->setChecked(true); break;
    case svpBottom: RBUnten->setChecked(true); break;
    }
    // Needed here because buttonClicked, which otherwise asks for the repaint, returns early while
    // FUpdating is set.
    PaintBox1->update();
}

// The field is written before OnChanged, so the listener reads the new position. update() merely
// schedules the repaint, so the cross moves once control is back in the event loop.
void TFraEinrastpunkt::buttonClicked(bool Horizontal, int Value)
{
    if (FUpdating || !FFeld)
        return;
    if (Horizontal)
        FFeld->SetSnapHPos(TSnapHPos(Value));
    else
        FFeld->SetSnapVPos(TSnapVPos(Value));
    PaintBox1->update();
    if (OnChanged)
        OnChanged(this);
}

// The middle is the starting value on each axis, so it also holds while no button is checked. In
// the 211 by 76 box, the middle is (105, 38), since (10 + 201) / 2 rounds down, and right with
// bottom is (201, 66). As Right and Bottom are exclusive, that point lies one pixel beyond the
// last grey one.
QPoint TFraEinrastpunkt::CrossPoint() const
{
    const TRect rect = sketchField(PaintBox1->rect());
    int x = (rect.Left + rect.Right) / 2;
    if (RBLinks->isChecked())
        x = rect.Left;
    else if (RBRechts->isChecked())
        x = rect.Right;
    int y = (rect.Top + rect.Bottom) / 2;
    if (RBOben->isChecked())
        y = rect.Top;
    else if (RBUnten->isChecked())
        y = rect.Bottom;
    return QPoint(x, y);
}

// Each layer covers the one before, so the cross has to come last.
void TFraEinrastpunkt::PaintBox1Paint(QPainter& Canvas)
{
    Canvas.fillRect(PaintBox1->rect(), Qt::white);
    const TRect rect = sketchField(PaintBox1->rect());
    Canvas.fillRect(rect.toQRect(), QColor(192, 192, 192));
    const QPoint p = CrossPoint();
    Canvas.setPen(QPen(Qt::red, 3));
    // The arms reach 5 pixels from the point, which the 10-pixel margin leaves room for: at the
    // left edge, x = 10, they run from 5 to 15 and the pen of width 3 still fits in the box.
    Canvas.drawLine(p.x() - 5, p.y() - 5, p.x() + 5, p.y() + 5);
    Canvas.drawLine(p.x() - 5, p.y() + 5, p.x() + 5, p.y() - 5);
}
