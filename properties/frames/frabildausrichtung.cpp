// "Bildausrichtung": six buttons write the picture's alignments, the check box whether commands act on the picture.
#include "properties/frames/frabildausrichtung.h"

#include "fields/picture/feldbild.h"
#include "properties/frames/framekit.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/orvpanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <array>

using namespace framekit;

namespace {

constexpr int BildAusrichtungHelpContext = 213;

} // namespace

// Both groups come from one local helper, and each button writes its own alignment into the bound
// field before OnChanged is called. While no field is bound, the handlers return without writing.
TFraBildAusrichtung::TFraBildAusrichtung(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraBildAusrichtung"));
    SetHelpContext(this, BildAusrichtungHelpContext);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QLabel* explanation =
        Label(this, QStringLiteral("Falls das ausgegebene Bild die Objektfläche nicht komplett ausfüllt, "
                                   "dann wird das Bild im Bezug auf die Objektfläche wie folgt ausgerichtet:"));
    explanation->setWordWrap(true);
    outer->addWidget(explanation);
    auto* boxes = new QHBoxLayout;
    // Creates a titled box with three buttons and hands them back through Buttons. The box is the
    // buttons' parent, so Qt keeps the horizontal and the vertical choice exclusive separately.
    auto group = [&](const char* Name, const QString& Title, const std::array<const char*, 3>& Names,
                     const std::array<QString, 3>& Captions, std::array<TMyRadioButton*, 3>& Buttons, bool Horizontal) {
        auto* box = Named(new TOrvGroupBox(this), Name);
        box->setTitle(Title);
        auto* column = new QVBoxLayout(box);
        for (int i = 0; i < 3; ++i) {
            auto* button = Named(new TMyRadioButton(box), Names[size_t(i)]);
            button->setText(Captions[size_t(i)]);
            column->addWidget(button);
            Buttons[size_t(i)] = button;
            // The index and the direction are captured by value because the handler outlives this
            // helper and the loop.
            connect(button, &QRadioButton::toggled, this, [this, i, Horizontal](bool On) {
                // Choosing another button also toggles the old one off; that signal is skipped, so
                // one choice gives one write and one report.
                if (!On || FChanging || !FFeld)
                    return;
                // The button's position is the alignment's number: the third button, RBHAlignFar,
                // writes TRectAlign(2). The names, the captions and the arrays in SetInfos must
                // keep this order.
                if (Horizontal)
                    FFeld->SetHAlign(TRectAlign(i));
                else
                    FFeld->SetVAlign(TRectAlign(i));
                if (OnChanged)
                    OnChanged(this);
            });
        }
        boxes->addWidget(box);
        return box;
    };
    std::array<TMyRadioButton*, 3> h{}, v{};
    GBHAlign = group(
        "GBHAlign", QStringLiteral("Horizontale Ausrichtung:"), {"RBHAlignNear", "RBHAlignCenter", "RBHAlignFar"},
        {QStringLiteral("am linken Rand"), QStringLiteral("zentriert"), QStringLiteral("am rechten Rand")}, h, true);
    GBVAlign = group(
        "GBVAlign", QStringLiteral("Vertikale Ausrichtung:"), {"RBVAlignNear", "RBVAlignCenter", "RBVAlignFar"},
        {QStringLiteral("am oberen Rand"), QStringLiteral("zentriert"), QStringLiteral("am unteren Rand")}, v, false);
    RBHAlignNear = h[0];
    RBHAlignCenter = h[1];
    RBHAlignFar = h[2];
    RBVAlignNear = v[0];
    RBVAlignCenter = v[1];
    RBVAlignFar = v[2];
    outer->addLayout(boxes);
    CBAlignPic = Named(new TMultilineCheckBox(this), "CBAlignPic");
    CBAlignPic->setText(QStringLiteral("Alle Aktionen des Hauptfensters unter \"Position\" und \"Ausrichten / Größe\" "
                                       "beziehen sich auf das angezeigte Bild und nicht auf die umgebende "
                                       "Objektfläche."));
    outer->addWidget(CBAlignPic);
    FixFrameSize(this);
    // Unlike the radio buttons, both states count here, so switching off is written and reported
    // too.
    connect(CBAlignPic, &QCheckBox::toggled, this, [this](bool Checked) {
        if (FChanging || !FFeld)
            return;
        FFeld->SetAlignPic(Checked);
        if (OnChanged)
            OnChanged(this);
    });
}

void TFraBildAusrichtung::SetInfos(TFeldBild* Feld)
{
    // Checking the buttons below emits toggled; the flag keeps those signals from writing into the
    // field just bound. It falls again on every return.
    const QScopedValueRollback<bool> changing(FChanging, true);
    // Stored before the null test, so passing null unbinds the old field: the buttons keep their
    // display but no longer write.
    FFeld = Feld;
    if (!Feld)
        return;
    const std::array<TMyRadioButton*, 3> h{RBHAlignNear, RBHAlignCenter, RBHAlignFar};
    const std::array<TMyRadioButton*, 3> v{RBVAlignNear, RBVAlignCenter, RBVAlignFar};
    // The alignment serves as index and is clamped to 0 to 2, so an unexpected 5 would show as the
    // last button without changing the field.
    h[size_t(std::clamp(int(Feld->HAlign()), 0, 2))]->setChecked(true);
    v[size_t(std::clamp(int(Feld->VAlign()), 0, 2))]->setChecked(true);
    CBAlignPic->setChecked(Feld->AlignPic());
}
