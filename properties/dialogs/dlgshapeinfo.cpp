// The shape picker of symbol frames: a working shape edited in the one picker, written back on acceptance.
#include "properties/dialogs/dlgshapeinfo.h"

#include "drawing/mygraphics.h"
#include "editors/fill/fillcontrols.h"
#include "editors/fill/pages/patternpagekit.h"
#include "editors/fill/patternfilleditor.h"
#include "fills/passepartout/shapeinfo.h"
#include "foundation/systemservices.h"
#include "properties/dialogs/dialogbuttons.h"
#include "properties/frames/framekit.h"
#include "vectorshapes/polygonbitmaps.h"
#include "widgets/appservices.h"
#include "widgets/bitmapgrid.h"
#include "widgets/buttoncontrols.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "widgets/paintbox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

using namespace framekit;

namespace {

// Edits a private working copy of a shape and hands it back only when the dialog is accepted.
// Execute runs Prepare, the modal loop and Finish in that order on the single instance. Prepare
// copies the shape and loads the controls from it; afterwards each control's handler writes its
// change into FShapeInfo and repaints the preview, which draws that same object. FSetting is the
// shared switch that mutes these handlers while code, not the user, sets the controls.
constexpr int ShapeInfoHelpContext = 235;
constexpr int ShapeCell = 40;
constexpr int DialogShapeColumns = 8;

// The QPointer turns null by itself when the dialog is destroyed, so Instance then builds a new
// one instead of using a dangling pointer.
QPointer<TDlgShapeInfo>& shapeInfoPicker()
{
    static QPointer<TDlgShapeInfo> picker;
    return picker;
}

} // namespace

// The working shape exists before any handler or paint can run, so FShapeInfo is never null, even
// before the first Prepare.
TDlgShapeInfo::TDlgShapeInfo(QWidget* Parent) : TModalDialog(Parent), FShapeInfo(std::make_unique<TShapeInfo>())
{
    setObjectName(QStringLiteral("DlgShapeInfo"));
    setWindowTitle(QStringLiteral("Informationen zum Shape"));
    SetHelpContext(this, ShapeInfoHelpContext);

    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns, 1);

    // The preset shapes, as many columns as the grid's client width holds.
    const int cell = ScaleToDpi(ShapeCell);
    BGShapeForm = Named(new TBitmapGrid(this), "BGShapeForm");
    BGShapeForm->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BGShapeForm->horizontalHeader()->setDefaultSectionSize(cell);
    BGShapeForm->verticalHeader()->setDefaultSectionSize(cell);
    const int scrollBar = 18;
    // Room for eight columns and seven rows plus the scroll bar and 2 px. With a cell of 40 the
    // width is 340, and the next line gets (340 - 18 - 2) / 40 = 8 columns back.
    BGShapeForm->setFixedSize(cell * DialogShapeColumns + scrollBar + 2, cell * 7 + 2);
    BGShapeForm->SetColCount(std::max(1, (BGShapeForm->width() - scrollBar - 2) / cell));
    // The callback widens the form numbers to the grid's qintptr data. The same number comes back
    // in OnDrawCell, to draw the form, and in OnSelectCell, to set it.
    PolygonBitmaps().FillClipForms([this](const TIntegerDynArray& Values) {
        QList<qintptr> data;
        for (int32_t v : Values)
            data.append(v);
        BGShapeForm->Fill(data);
    });
    BGShapeForm->OnDrawCell = [](TBitmapGrid*, int, int, qintptr Data, QPainter& Canvas, const QRect& OutRect, bool) {
        PolygonBitmaps().DrawClipForm(Canvas, QRectF(OutRect), int(Data));
    };
    BGShapeForm->OnSelectCell = [this](TBitmapGrid*, int, int, qintptr Data) {
        // Prepare selects the current form in the grid; without this check that could write into
        // the shape while it is still being loaded.
        if (FSetting)
            return;
        FShapeInfo->SetShapeForm(TGPExtShapeForm(Data));
        repaintPreview();
    };
    columns->addWidget(BGShapeForm);

    auto* right = new QVBoxLayout;
    columns->addLayout(right, 1);
    auto* size = new QGridLayout;
    FIShapeWidth = FloatInput(this, "FIShapeWidth", 2.0, 200.0, 1.0, 1);
    FIShapeHeight = FloatInput(this, "FIShapeHeight", 2.0, 200.0, 1.0, 1);
    FIShapeAngle = FloatInput(this, "FIShapeAngle", -180.0, 180.0, 1.0, 1);
    // No range message of their own: an out-of-range entry is refused by the input itself.
    BtnShapeSquare = Named(new QToolButton(this), "BtnShapeSquare");
    BtnShapeSquare->setCheckable(true);
    BtnShapeSquare->setText(QStringLiteral("≠"));
    BtnShapeSquare->setFixedSize(22, 22);
    size->addWidget(Label(this, QStringLiteral("Breite:")), 0, 0);
    size->addWidget(FIShapeWidth, 0, 1);
    size->addWidget(Label(this, QStringLiteral("┐")), 0, 2);
    size->addWidget(BtnShapeSquare, 0, 3, 2, 1, Qt::AlignVCenter);
    size->addWidget(Label(this, QStringLiteral("Höhe:")), 1, 0);
    size->addWidget(FIShapeHeight, 1, 1);
    size->addWidget(Label(this, QStringLiteral("┘")), 1, 2);
    size->addWidget(Label(this, QStringLiteral("Drehung:")), 2, 0);
    size->addWidget(FIShapeAngle, 2, 1);
    size->setColumnStretch(4, 1);
    right->addLayout(size);

    auto* preview = new TPaintBox(this);
    PBVorschau = Named<QWidget>(preview, "PBVorschau");
    PBVorschau->setFixedSize(ScaleToDpi(160), ScaleToDpi(120));
    preview->OnPaint = [this](QPainter& P) {
        P.fillRect(PBVorschau->rect(), Qt::white);
        // A margin of 10 px on each side: a preview of 160 by 120 leaves 140 by 100 for the shape.
        const QRect r = PBVorschau->rect().adjusted(10, 10, -10, -10);
        if (r.isEmpty())
            return;
        TMyGraphics graphics(&P, false, true);
        graphics.SetSmoothingMode(SmoothingModeAntiAlias);
        FShapeInfo->Draw(&graphics, TGPRectF(float(r.x()), float(r.y()), float(r.width()), float(r.height())), false);
    };
    right->addWidget(PBVorschau);

    auto* colours = new QGroupBox(QStringLiteral("Farben:"), this);
    auto* c = new QGridLayout(colours);
    EBShapeFill = Named(new TExpandBox(colours), "EBShapeFill");
    EBShapeFill->setFixedHeight(24);
    EBShapeFill->setMinimumWidth(150);
    // Paints the working fill directly, so an update() of the box is enough after the fill has
    // changed.
    EBShapeFill->OnDraw = [this](QObject*, QPainter& Canvas, const TRect& Rect) {
        FShapeInfo->Fill()->DrawInfoBox(&Canvas, Rect);
    };
    EBShapeFill->OnOpen = [this](QObject*) {
        // The setup receives accessors, not values, so it reads and writes whatever the working
        // shape holds at the moment of the call.
        const patternpages::TFillBoxSetup blend = patternpages::CentreBlendSetup(
            {[this] { return FShapeInfo->Fill(); }, [this] { return FShapeInfo->BlendCenter(); },
             [this](bool V) { FShapeInfo->SetBlendCenter(V); }, [this] { return FShapeInfo->BlendReverse(); },
             [this](bool V) { FShapeInfo->SetBlendReverse(V); }});
        // Takes its own copy of blend, because the pop-up can call it after this handler has
        // returned and the local is gone.
        const TNotifyEvent changed = [this, blend](QObject*) {
            blend.OnChange();
            EBShapeFill->update();
            repaintPreview();
        };
        if (!TFrmPatternFill::OpenFor(EBShapeFill, FShapeInfo->Fill(), changed, FCanMultiColor, true))
            return;
        TFrmPatternFill* popup = TFrmPatternFill::Instance();
        // While AfterOpen adjusts the opened pop-up, both sides are muted: the dialog through
        // FSetting and the pop-up through SetChanging. FSetting is restored by the guard on every
        // way out, but the pop-up's flag needs the catch block to be reset when AfterOpen throws.
        const QScopedValueRollback<bool> guard(FSetting, true);
        popup->SetChanging(true);
        try {
            blend.AfterOpen();
        } catch (...) {
            popup->SetChanging(false);
            throw;
        }
        popup->SetChanging(false);
    };
    LSBShapeLine = Named(new TLineStyleBox(colours), "LSBShapeLine");
    LSBShapeLine->setFixedHeight(LSBShapeLine->height());
    LSBShapeLine->setMinimumWidth(210);
    LSBShapeLine->OnBtnClick = AskFillColor;
    LSBShapeLine->OnChanged = [this](QObject*) {
        if (FSetting)
            return;
        // The direction is from the box into the working line; Prepare goes the other way with
        // SetInfos.
        LSBShapeLine->GetInfos(FShapeInfo->Line());
        repaintPreview();
    };
    c->addWidget(Label(colours, QStringLiteral("Füllung:")), 0, 0);
    c->addWidget(EBShapeFill, 0, 1);
    c->addWidget(Label(colours, QStringLiteral("Umrahmung:")), 1, 0);
    c->addWidget(LSBShapeLine, 1, 1);
    right->addWidget(colours);
    right->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    const TDialogButtons buttons = AddDialogButtons(this, bottom, ShapeInfoHelpContext);
    BtnUebernehmen = buttons.Uebernehmen;
    BtnVerwerfen = buttons.Verwerfen;
    BtnHilfe = buttons.Hilfe;
    outer->addLayout(bottom);
    for (TFloatInput* input : {FIShapeWidth, FIShapeHeight, FIShapeAngle})
        input->SetCancelButton(BtnVerwerfen);

    // A size typed while the button is down sets the other size too.
    auto sizeChanged = [this](TFloatInput* Changed, TFloatInput* Other, bool Width) {
        // Stops the echo: setting the other input below can call this handler again through that
        // input's own change event.
        if (FSetting)
            return;
        // The shape stores ten times what the inputs show: 25.0 in the field becomes 250. Prepare
        // divides by 10 again.
        const float value = float(Changed->Value() * 10);
        Width ? FShapeInfo->SetWidth(value) : FShapeInfo->SetHeight(value);
        if (BtnShapeSquare->isChecked()) {
            const QScopedValueRollback<bool> guard(FSetting, true);
            Other->SetValue(Changed->Value());
            // The other input's handler is muted here, so its size has to be written to the shape
            // directly.
            Width ? FShapeInfo->SetHeight(value) : FShapeInfo->SetWidth(value);
        }
        repaintPreview();
    };
    FIShapeWidth->OnChangeValue = [this, sizeChanged](QObject*) { sizeChanged(FIShapeWidth, FIShapeHeight, true); };
    FIShapeHeight->OnChangeValue = [this, sizeChanged](QObject*) { sizeChanged(FIShapeHeight, FIShapeWidth, false); };
    FIShapeAngle->OnChangeValue = [this](QObject*) {
        if (FSetting)
            return;
        FShapeInfo->SetAngle(float(FIShapeAngle->Value()));
        repaintPreview();
    };
    // toggled also fires when Prepare sets the button from code. Skipping it then keeps the loaded
    // height from being overwritten by the width.
    connect(BtnShapeSquare, &QToolButton::toggled, this, [this](bool Down) {
        if (!FSetting)
            squareClicked(Down);
    });
}

// Defined here, where TShapeInfo is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
TDlgShapeInfo::~TDlgShapeInfo() = default;

TDlgShapeInfo* TDlgShapeInfo::Instance()
{
    QPointer<TDlgShapeInfo>& picker = shapeInfoPicker();
    if (!picker)
        picker = new TDlgShapeInfo(nullptr);
    return picker;
}

bool TDlgShapeInfo::Execute(TShapeInfo& ShapeInfo, bool CanMultiColor)
{
    TDlgShapeInfo* dialog = Instance();
    dialog->Prepare(ShapeInfo, CanMultiColor);
    // Finish runs for every result, not just for acceptance, because it also closes the fill
    // pop-up.
    return dialog->Finish(RunModal(dialog), ShapeInfo);
}

// Pressing the button makes the width win: 30 by 20 becomes 30 by 30, stored as 300. The height is
// written explicitly since its handler is muted. Releasing the button leaves both sizes as they
// are.
void TDlgShapeInfo::squareClicked(bool Down)
{
    FShapeInfo->SetSquare(Down);
    if (Down) {
        const QScopedValueRollback<bool> guard(FSetting, true);
        FIShapeHeight->SetValue(FIShapeWidth->Value());
        FShapeInfo->SetHeight(float(FIShapeHeight->Value() * 10));
    }
    BtnShapeSquare->setText(Down ? QStringLiteral("=") : QStringLiteral("≠"));
    repaintPreview();
}

void TDlgShapeInfo::repaintPreview()
{
    // update() only schedules the painting, so several changes in a row end in one repaint.
    PBVorschau->update();
}

void TDlgShapeInfo::Prepare(const TShapeInfo& ShapeInfo, bool CanMultiColor)
{
    const QScopedValueRollback<bool> guard(FSetting, true);
    // Has to come first: the control values below are taken from the working copy.
    FShapeInfo->Assign(&ShapeInfo);
    FIShapeWidth->SetValue(double(FShapeInfo->Width()) / 10);
    FIShapeHeight->SetValue(double(FShapeInfo->Height()) / 10);
    FIShapeAngle->SetValue(double(FShapeInfo->Angle()));
    BtnShapeSquare->setChecked(FShapeInfo->Square());
    // Set here as well, because the toggled handler is muted during loading and does not fire at
    // all when the state stays the same.
    BtnShapeSquare->setText(FShapeInfo->Square() ? QStringLiteral("=") : QStringLiteral("≠"));
    BGShapeForm->SetValue(int(ShapeInfo.ShapeForm()));
    LSBShapeLine->SetInfos(FShapeInfo->Line());
    FCanMultiColor = CanMultiColor;
    // The instance survives between calls, so box and preview still show the previous shape until
    // they are repainted.
    EBShapeFill->update();
    repaintPreview();
}

bool TDlgShapeInfo::Finish(int ModalResult, TShapeInfo& ShapeInfo) const
{
    // The fill pop-up edits the working fill: it must not outlive the run.
    if (TFrmPatternFill::Showing())
        TFrmPatternFill::Instance()->FormDeactivate();
    // Any other result leaves the caller's shape untouched; the working copy is simply overwritten
    // by the next Prepare.
    if (ModalResult != mrYes)
        return false;
    ShapeInfo.Assign(FShapeInfo.get());
    return true;
}
