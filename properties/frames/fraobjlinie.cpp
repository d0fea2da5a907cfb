// The line frame: each control writes one value of the live line field; the pattern list shows the field's own
// line with each pattern kind.
#include "properties/frames/fraobjlinie.h"

#include "drawing/mygraphics.h"
#include "editors/fill/fillcontrols.h"
#include "fields/lines/feldlinie.h"
#include "properties/frames/framekit.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "widgets/datacombobox.h"
#include "widgets/myimagelist.h"
#include "widgets/orvpanel.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <functional>

using namespace framekit;

namespace {

// The pattern list's entries: the field's line with the entry's pattern; the names are never shown.
class LinienMusterDelegate : public QStyledItemDelegate {
public:
    // The delegate keeps the frame rather than the field, because SetInfos may bind another field
    // at any time; each paint asks the frame for its current one.
    LinienMusterDelegate(TFraObjLinie* Frame, QObject* Parent) : QStyledItemDelegate(Parent), FFrame(Frame) {}
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        PaintEnabledOrGreyed(
            *Painter, Option.rect, Option.state & QStyle::State_Enabled, Option.palette, [&](QPainter& Canvas) {
                // The row number is taken as the pattern kind, so the entries must stay in the
                // order of TMusterType.
                FFrame->DrawSample(Canvas, Option.rect, Index.row(), Option.state & QStyle::State_Selected);
            });
    }
    // A fixed size, independent of the entry's text, which is not drawn.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {120, 22}; }

private:
    TFraObjLinie* FFrame;
};

// The combo's closed face draws the chosen entry the same way.
class LinienMusterCombo : public TDataComboBox {
public:
    LinienMusterCombo(TFraObjLinie* Frame, QWidget* Parent) : TDataComboBox(Parent), FFrame(Frame) {}

protected:
    // The base class is not called, so background, sample, border and arrow all have to be drawn
    // here.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
        // The 20 pixels on the right stay free for the arrow. At a width of 120 the sample covers
        // columns 2 to 99, and the arrow below, centred at 108, spans 104 to 112.
        const QRect sample = rect().adjusted(2, 2, -20, -2);
        // With nothing chosen currentIndex() is -1, and DrawSample then draws only its border.
        PaintEnabledOrGreyed(painter, sample, isEnabled(), palette(),
                             [&](QPainter& Canvas) { FFrame->DrawSample(Canvas, sample, currentIndex(), false); });
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        QPolygon arrow;
        const int x = width() - 12, y = height() / 2 - 2;
        arrow << QPoint(x - 4, y) << QPoint(x + 4, y) << QPoint(x, y + 4);
        painter.setBrush(palette().color(QPalette::ButtonText));
        painter.drawPolygon(arrow);
    }

private:
    TFraObjLinie* FFrame;
};

TMyRadioButton* linieRadio(QWidget* Parent, const char* Name, const QString& Caption)
{
    auto* button = Named(new TMyRadioButton(Parent), Name);
    button->setText(Caption);
    return button;
}

// The panel gets its grid here; the constructor fetches it back with a static_cast of layout(), so
// the layout set here must remain a QGridLayout.
TOrvPanel* liniePanel(QWidget* Parent, const char* Name)
{
    auto* panel = Named(new TOrvPanel(Parent), Name);
    panel->SetBevelOuter(bvNone);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    return panel;
}

} // namespace

TFraObjLinie::TFraObjLinie(QWidget* Parent) : QWidget(Parent), MsgRangeError(this)
{
    setObjectName(QStringLiteral("FraObjLinie"));
    SetupRangeError(MsgRangeError, true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    GBLinie = Named(new TOrvGroupBox(this), "GBLinie");
    GBLinie->setTitle(QStringLiteral(" Linie / Hintergrund: "));
    auto* line = new QGridLayout(GBLinie);
    RBRahmen = linieRadio(GBLinie, "RBRahmen", QStringLiteral("Rahmen"));
    RBHLinie = linieRadio(GBLinie, "RBHLinie", QStringLiteral("Horizontal"));
    RBVLinie = linieRadio(GBLinie, "RBVLinie", QStringLiteral("Vertikal"));
    line->addWidget(RBRahmen, 0, 0);
    line->addWidget(RBHLinie, 0, 1);
    line->addWidget(RBVLinie, 0, 2);
    // The range is held in tenths of a millimetre like the field's value, while the input shows
    // millimetres; hence the division here and in SetInfos and the factor 10 in the handler.
    FIDicke = FloatInput(GBLinie, "FIDicke", LinienDickeRange.Min / 10.0, LinienDickeRange.Max / 10.0, 1, 2);
    line->addWidget(Label(GBLinie, QStringLiteral("Dicke: ")), 1, 0);
    line->addWidget(FIDicke, 1, 1);
    line->addWidget(Label(GBLinie, QStringLiteral("mm")), 1, 2);
    CBFarbe = Named(new TColorBlend(GBLinie), "CBFarbe");
    CBFarbe->setFixedHeight(30);
    line->addWidget(CBFarbe, 2, 0, 1, 4);
    outer->addWidget(GBLinie);

    CBMuster = Named(new TMyCheckBox(this), "CBMuster");
    CBMuster->setText(QStringLiteral("Muster:"));
    outer->addWidget(CBMuster);
    PnMuster = liniePanel(this, "PnMuster");
    auto* pattern = static_cast<QGridLayout*>(PnMuster->layout());
    auto* combo = new LinienMusterCombo(this, PnMuster);
    CBMusterType = Named(static_cast<TDataComboBox*>(combo), "CBMusterType");
    CBMusterType->setItemDelegate(new LinienMusterDelegate(this, CBMusterType));
    // The position in this array is the pattern's number: the index handler casts it to
    // TMusterType, SetInfos selects by it and the delegate draws by it. A new kind must be put at
    // the place its enum value has.
    const char* kinds[] = {"mtKeins", "mtRechteck", "mtOval", "mtRaute", "mtSechseck", "mtSchraeg1", "mtSchraeg2"};
    for (int i = 0; i < 7; ++i)
        CBMusterType->AddItem(QString::fromLatin1(kinds[i]), reinterpret_cast<void*>(qintptr(i)));
    CBMusterType->setFixedHeight(26);
    CBOhneHintergrund = Named(new TMyCheckBox(PnMuster), "CBOhneHintergrund");
    CBOhneHintergrund->setText(QStringLiteral("Ohne Hintergrund"));
    IIMusterDicke = IntInput(PnMuster, "IIMusterDicke", LinienMDickeRange.Min, LinienMDickeRange.Max, 1);
    pattern->addWidget(CBMusterType, 0, 0, 1, 2);
    pattern->addWidget(CBOhneHintergrund, 1, 0, 1, 2);
    pattern->addWidget(Label(PnMuster, QStringLiteral("Dicke in % der Liniendicke:")), 2, 0);
    pattern->addWidget(IIMusterDicke, 2, 1);
    // A panel within the pattern panel, so length and gap can be switched off on their own while
    // the other pattern settings stay usable.
    PnMuster2 = liniePanel(PnMuster, "PnMuster2");
    auto* sizes = static_cast<QGridLayout*>(PnMuster2->layout());
    IIMusterLaenge = IntInput(PnMuster2, "IIMusterLaenge", LinienMLaengeRange.Min, LinienMLaengeRange.Max, 1);
    IIMusterAbstand = IntInput(PnMuster2, "IIMusterAbstand", LinienMAbstandRange.Min, LinienMAbstandRange.Max, 1);
    sizes->addWidget(Label(PnMuster2, QStringLiteral("Länge in % der Musterdicke:")), 0, 0);
    sizes->addWidget(IIMusterLaenge, 0, 1);
    sizes->addWidget(Label(PnMuster2, QStringLiteral("Abstand in % der Musterdicke:")), 1, 0);
    sizes->addWidget(IIMusterAbstand, 1, 1);
    pattern->addWidget(PnMuster2, 3, 0, 1, 2);
    pattern->setColumnStretch(0, 1);
    outer->addWidget(PnMuster);
    // This blend is a child of the frame and not of PnMuster, so disabling the panel does not
    // reach it; each place that switches the panel must switch the blend too.
    CBMusterFarbe = Named(new TColorBlend(this), "CBMusterFarbe");
    CBMusterFarbe->setFixedHeight(30);
    outer->addWidget(CBMusterFarbe);
    FixFrameSize(this);

    // --- Handlers
    const TInputRangeError rangeError = ShowRangeError(MsgRangeError);
    for (TCustomInput* input :
         std::initializer_list<TCustomInput*>{FIDicke, IIMusterDicke, IIMusterLaenge, IIMusterAbstand}) {
        input->OnRangeError = rangeError;
        input->OnChangeText = [this](QObject*) {
            // SetInfos fills the inputs with FUpdating set, so only edits made outside of it are
            // passed on.
            if (!FUpdating && OnChangeInput)
                OnChangeInput(this);
        };
    }
    const std::pair<TMyRadioButton*, TLinienType> types[] = {
        {RBRahmen, ltRahmen}, {RBHLinie, ltHLinie}, {RBVLinie, ltVLinie}};
    // The init capture copies the loop's value into each handler. A structured binding cannot be
    // captured by its plain name in C++17, and a reference would outlive its loop pass.
    for (const auto& [button, kind] : types)
        connect(button, &QRadioButton::clicked, this, [this, type = kind] {
            if (FUpdating || !FFeld)
                return;
            FFeld->SetLinienType(type);
            linieChanged();
        });
    FIDicke->OnChangeValue = [this](QObject*) {
        if (FUpdating || !FFeld)
            return;
        // Millimetres to the field's tenths: 2.5 in the input becomes 25.
        FFeld->SetDicke(float(FIDicke->Value() * 10));
        linieChanged();
    };
    for (TColorBlend* blend : {CBFarbe, CBMusterFarbe}) {
        blend->OnColorBox1Click = AskFillColor;
        blend->OnColorBox2Click = AskFillColor;
    }
    // The blends report while the frame is hidden, too (a host filling them); only a shown frame writes.
    CBFarbe->OnChange = [this](QObject*) {
        if (FUpdating || !FFeld || !isVisible())
            return;
        // The blend fills in a copy of the field's present fill, so anything it does not set keeps
        // the field's value.
        TColorInfo info = FFeld->HFuellung();
        CBFarbe->GetColorInfo(&info);
        FFeld->SetHFuellung(info);
        // While the pattern is off its list is disabled and is not repainted here; the CBMuster
        // handler catches up when the pattern is switched on.
        if (CBMuster->isChecked())
            refreshSamples();
        linieChanged();
    };
    CBMusterFarbe->OnChange = [this](QObject*) {
        if (FUpdating || !FFeld || !isVisible())
            return;
        TColorInfo info = FFeld->MFuellung();
        CBMusterFarbe->GetColorInfo(&info);
        FFeld->SetMFuellung(info);
        refreshSamples();
        // Changes to the pattern go out through OnMusterChanged, those to line type, thickness and
        // line colour through OnLinieChanged. A new handler has to pick the matching one.
        musterChanged();
    };
    connect(CBMuster, &QCheckBox::clicked, this, [this](bool Checked) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetMuster(Checked);
        PnMuster->SetEnabled(Checked);
        CBMusterFarbe->SetEnabled(Checked);
        if (Checked)
            refreshSamples();
        musterChanged();
    });
    // Unlike clicked, this signal also comes when code sets the index, so the FUpdating test is
    // what keeps SetInfos from writing to the field. A negative index means no entry is chosen.
    connect(CBMusterType, &QComboBox::currentIndexChanged, this, [this](int Index) {
        if (FUpdating || !FFeld || Index < 0)
            return;
        FFeld->SetMusterType(TMusterType(Index));
        // Entry 0 is no pattern and has no use for length and gap. The samples need no refresh
        // here, because DrawSample passes each entry's own kind and not the one chosen in the
        // field.
        PnMuster2->SetEnabled(Index > 0);
        musterChanged();
    });
    connect(CBOhneHintergrund, &QCheckBox::clicked, this, [this](bool Checked) {
        if (FUpdating || !FFeld)
            return;
        // The box says "without background" and the field stores "with background", so the value
        // is inverted here and again in SetInfos.
        FFeld->SetHintergrund(!Checked);
        refreshSamples();
        musterChanged();
    });
    // Attaches the same handler to each of the three percentage inputs, differing only in the
    // setter. Input and Setter are captured by value because they are parameters that end with
    // this call, while the handler lives on.
    auto sizeWriter = [this](TIntInput* Input, void (TFeldLinie::*Setter)(int)) {
        Input->OnChangeValue = [this, Input, Setter](QObject*) {
            if (FUpdating || !FFeld)
                return;
            std::invoke(Setter, *FFeld, Input->Value());
            refreshSamples();
            musterChanged();
        };
    };
    sizeWriter(IIMusterDicke, &TFeldLinie::SetMusterDicke);
    sizeWriter(IIMusterLaenge, &TFeldLinie::SetMusterLaenge);
    sizeWriter(IIMusterAbstand, &TFeldLinie::SetMusterAbstand);
}

void TFraObjLinie::linieChanged()
{
    if (OnLinieChanged)
        OnLinieChanged(this);
}

void TFraObjLinie::musterChanged()
{
    if (OnMusterChanged)
        OnMusterChanged(this);
}

void TFraObjLinie::refreshSamples()
{
    // Counts the requests, not the paints: Qt may merge several update() calls into one.
    ++FSampleRefreshes;
    CBMusterType->update();
    // The closed box and the open list are separate widgets, so each needs its own update. Nothing
    // is cached; the next paint reads the live field.
    if (CBMusterType->view())
        CBMusterType->view()->viewport()->update();
}

// Called from paint code with a painter that is used further, so each change to its state lies
// between save and restore.
void TFraObjLinie::DrawSample(QPainter& Painter, const QRect& Rect, int Kind, bool Selected) const
{
    Painter.save();
    Painter.setPen(Selected ? Qt::black : Qt::white);
    Painter.setBrush(Qt::NoBrush);
    // A one pixel pen draws the right and bottom edges just outside the rectangle's size; the -1
    // keeps them within Rect.
    Painter.drawRect(Rect.adjusted(0, 0, -1, -1));
    Painter.restore();
    // Without a field, or with -1 from a combo without a choice, only the border is left. The test
    // also keeps the cast to TMusterType below within the known kinds.
    if (!FFeld || Kind < 0 || Kind > MusterTypeLast)
        return;
    // One pixel less on each side, so the line cannot paint over the border: a 98 by 22 sample
    // leaves 96 by 20. The clip enforces it even for a line thicker than the sample.
    const QRect inner = Rect.adjusted(1, 1, -1, -1);
    Painter.save();
    Painter.setClipRect(inner);
    TMyGraphics graphics(&Painter, false, true);
    const TGPRectF out(float(inner.left()), float(inner.top()), float(inner.width()), float(inner.height()));
    // The line is drawn horizontally whatever type the field has, and with the entry's kind
    // instead of the field's own; thickness and colours come from the field.
    FFeld->PaintHorzLine(graphics, out, out, TMusterType(Kind), false, false);
    Painter.restore();
}

void TFraObjLinie::SetInfos(TFeldLinie* Feld)
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    FFeld = Feld;
    // Without a field the controls keep what they showed, and the handlers do nothing until the
    // next field is bound.
    if (!Feld)
        return;
    TMyRadioButton* types[] = {RBRahmen, RBHLinie, RBVLinie};
    // The array follows the numbers of TLinienType: 0 frame, 1 horizontal, 2 vertical. The clamp
    // keeps a stray value from reading past its end; a 5 would select vertical.
    types[std::clamp(int(Feld->LinienType()), 0, 2)]->setChecked(true);
    FIDicke->SetValue(Feld->Dicke() / 10);
    CBFarbe->SetColorInfo(&Feld->HFuellung());
    CBMuster->setChecked(Feld->Muster());
    PnMuster->SetEnabled(Feld->Muster());
    CBMusterType->setCurrentIndex(std::clamp(int(Feld->MusterType()), 0, int(MusterTypeLast)));
    CBOhneHintergrund->setChecked(!Feld->Hintergrund());
    IIMusterDicke->SetValue(Feld->MusterDicke());
    IIMusterLaenge->SetValue(Feld->MusterLaenge());
    IIMusterAbstand->SetValue(Feld->MusterAbstand());
    CBMusterFarbe->SetColorInfo(&Feld->MFuellung());
    CBMusterFarbe->SetEnabled(Feld->Muster());
    // Set directly, because the index handler returns while FUpdating is set and does not run at
    // all when the new field has the same pattern kind as the last one.
    PnMuster2->SetEnabled(CBMusterType->currentIndex() > 0);
    // Needed even when no control changed, as the samples are drawn with the new field's colours
    // and sizes.
    refreshSamples();
}
