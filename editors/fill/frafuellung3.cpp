// The compact fill chooser: binding, the on/off panel, the preview and handing the fill over to a page or area.
#include "editors/fill/frafuellung3.h"

#include "document/layout/layoutbasisseite.h"
#include "document/layout/layoutbereich.h"
#include "editors/fill/dlgfuellung.h"
#include "fills/fillinfo.h"
#include "foundation/errors.h"
#include "widgets/appservices.h"
#include "widgets/extdialog.h"
#include "widgets/imgbuttonkinds.h"
#include "widgets/orvpanel.h"
#include "widgets/myimagelist.h"
#include "widgets/paintbox.h"
#include "widgets/speedbuttons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// Shows one fill description as a preview under an on/off tick and opens the fill dialog on it.
// SetFillInfo binds the fill by pointer; ticking the panel or accepting the dialog changes that
// same object and then passes through Changed, which repaints and reports to OnChange. A host ends
// by handing the fill to a page or area with GetFillInfo, which gives up ownership, or by deleting
// it with FreeFillInfo. After either the frame holds no fill until the next SetFillInfo.
constexpr int FillChooserHelpContext = 88;
} // namespace

TFraFuellung3::TFraFuellung3(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraFuellung3"));
    SetHelpContext(this, FillChooserHelpContext);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    CPFuellung = new TOrvCheckPanel(this);
    CPFuellung->setObjectName(QStringLiteral("CPFuellung"));
    CPFuellung->SetCaption(QStringLiteral("Füllung:"));
    // Ticked before OnChecked is assigned further down, so this start value reaches no handler.
    CPFuellung->SetChecked(true);
    outer->addWidget(CPFuellung);
    auto* inner = new QHBoxLayout(CPFuellung);
    inner->setContentsMargins(8, 22, 8, 8);
    PBPreview = new TPaintBox(CPFuellung);
    PBPreview->setObjectName(QStringLiteral("PBPreview"));
    PBPreview->setMinimumSize(60, 30);
    BtnFuellung = new TImgSpeedBtn(CPFuellung);
    BtnFuellung->setObjectName(QStringLiteral("BtnFuellung"));
    BtnFuellung->SetKind(bkColor);
    BtnFuellung->setToolTip(QStringLiteral("Füllung bearbeiten"));
    BtnFuellung->setFixedSize(30, 30);
    inner->addWidget(PBPreview, 1);
    inner->addWidget(BtnFuellung, 0, Qt::AlignTop);

    PBPreview->OnPaint = [this](QPainter& Canvas) {
        // The preview shows the fill whatever DoFill says; unticked (the box disabled) it is greyed and washed
        // out, as every disabled control is.
        const TRect box = TRect::fromQRect(PBPreview->rect());
        if (PBPreview->isEnabled()) {
            TFillInfo::FillPaintBox(FFillInfo, &Canvas, box, true);
            return;
        }
        // The picture is sized in device pixels to stay sharp on a scaled screen: at ratio 1.5 a
        // 60 by 30 box gets 90 by 45 pixels, still painted in box coordinates.
        const qreal ratio = PBPreview->devicePixelRatioF();
        QImage picture(PBPreview->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        {
            // The inner scope ends this painter before GreyedImage reads the picture.
            QPainter painter(&picture);
            TFillInfo::FillPaintBox(FFillInfo, &painter, box, true);
        }
        Canvas.drawImage(0, 0, GreyedImage(picture));
        QColor veil = PBPreview->palette().color(QPalette::Window);
        veil.setAlpha(150);
        Canvas.fillRect(PBPreview->rect(), veil);
    };
    PBPreview->OnDblClick = [this](QMouseEvent*) { BtnFuellungClick(); };
    connect(BtnFuellung, &TImgSpeedBtn::clicked, this, [this] { BtnFuellungClick(); });
    CPFuellung->OnChecked = [this](QObject*) { CPFuellungChecked(); };
}

void TFraFuellung3::SetFillInfo(TFillInfo* FillInfo, bool BildErlaubt, TLayoutBereich* Bereich)
{
    FUpdating = true;
    try {
        // Stored before the tick moves, because CPFuellungChecked writes the tick into whatever
        // FFillInfo holds; in the other order the old fill would take on the new one's state.
        FFillInfo = FillInfo;
        FUseImage = BildErlaubt;
        FBereich = Bereich;
        CPFuellung->SetChecked(FillInfo && FillInfo->DoFill());
    } catch (...) {
        // Cleared on this path too, or later changes by the user would go unreported.
        FUpdating = false;
        throw;
    }
    FUpdating = false;
    PBPreview->update();
}

void TFraFuellung3::GetFillInfo(TLayoutBasisSeite* Seite)
{
    if (!Seite || !FFillInfo)
        return;
    // The unique_ptr takes over the raw pointer, so the frame has to forget it next; otherwise
    // FreeFillInfo would delete it a second time.
    Seite->SetFuellung(std::unique_ptr<TFillInfo>(FFillInfo));
    FFillInfo = nullptr;
}

void TFraFuellung3::GetFillInfo(TLayoutBereich* Bereich)
{
    if (!Bereich || !FFillInfo)
        return;
    Bereich->SetFuellung(std::unique_ptr<TFillInfo>(FFillInfo));
    FFillInfo = nullptr;
}

void TFraFuellung3::FreeFillInfo()
{
    // Deletes the fill at the end of the method, when FFillInfo is already null and the next paint
    // can no longer reach it.
    std::unique_ptr<TFillInfo> released(FFillInfo);
    FFillInfo = nullptr;
    PBPreview->update();
}

void TFraFuellung3::SetEnabled(bool Value)
{
    setEnabled(Value);
    CPFuellung->SetEnabled(Value);
}

void TFraFuellung3::SetCaption(const QString& Value)
{
    CPFuellung->SetCaption(Value);
}

void TFraFuellung3::Changed()
{
    PBPreview->update();
    if (!FUpdating && OnChange)
        OnChange(this);
}

void TFraFuellung3::CPFuellungChecked()
{
    // Without a fill description there is nothing to switch on or off.
    if (!FFillInfo)
        return;
    FFillInfo->SetDoFill(CPFuellung->Checked());
    Changed();
}

void TFraFuellung3::BtnFuellungClick()
{
    if (!FFillInfo)
        return;
    bool accepted = false;
    try {
        // If Execute throws, accepted stays false and no change is reported.
        accepted = TDlgFuellung::Execute(FFillInfo, FBereich);
    } catch (const Exception& e) {
        // The fill stays as it was; the user hears why the dialog could not run.
        ShowErrorDialog(e.Message());
    }
    if (accepted)
        Changed();
}
