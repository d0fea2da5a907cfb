// The image-source dialog: the chain of a picture as a stack of step panels beside a zoomable preview.
#include "editors/imagesource/dlgbildquelle.h"

#include "drawing/imagefilter/imageinfos.h"
#include "drawing/images/extclipboard.h"
#include "drawing/images/paintboxshow.h"
#include "editors/imagesource/bqcontrols.h"
#include "editors/imagesource/filterframes.h"
#include "editors/imagesource/stepframes.h"
#include "foundation/basics.h"
#include "foundation/systemservices.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "widgets/dragablepanelgroups.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/myupdown.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/paintbox.h"
#include "widgets/speedbuttons.h"
#include "widgets/waitcursor.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Opposite corners share a cursor, since the same diagonal runs through both; a point off the
// frame gives the plain arrow.
Qt::CursorShape ZoneCursor(int zone)
{
    switch (zone) {
    case haTLeft:
    case haBRight: return Qt::SizeFDiagCursor;
    case haTop:
    case haBottom: return Qt::SizeVerCursor;
    case haTRight:
    case haBLeft: return Qt::SizeBDiagCursor;
    case haLeft:
    case haRight: return Qt::SizeHorCursor;
    case haCenter: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

TImgButton* DialogButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new TImgButton(parent);
    button->setObjectName(name);
    button->SetCaption(caption);
    return button;
}

} // namespace

// Runs once, as Instance keeps the dialog for later calls. Whatever depends on the picture
// therefore belongs in Prepare and must be undone in EndRun.
TDlgBildQuelle::TDlgBildQuelle(QWidget* Parent) : TModalDialog(Parent), DlgDeleteFilter(this), DlgDoCancel(this)
{
    setObjectName(QStringLiteral("DlgBildQuelle"));
    setWindowTitle(QStringLiteral("Informationen zum Bild:"));
    SetHelpContext(this, 136);
    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    // Left half: the view choice, the zoom and the preview.
    auto* pnLeft = BQNamed(new TOrvPanel(this), "PnLeft");
    auto* left = new QVBoxLayout(pnLeft);
    left->setContentsMargins(4, 4, 4, 4);
    auto* pnTop = BQNamed(new QWidget(pnLeft), "PnTop");
    // Two rows: the views, then the zoom and the help button.
    auto* topRows = new QVBoxLayout(pnTop);
    topRows->setContentsMargins(4, 2, 4, 2);
    topRows->setSpacing(2);
    auto* top = new QHBoxLayout;
    topRows->addLayout(top);
    top->addWidget(BQNamed(new QLabel(QStringLiteral("Anzeige:"), pnTop), "Label3"));
    RBOriginal = BQNamed(new TMyRadioButton(pnTop), "RBOriginal");
    RBOriginal->setText(QStringLiteral("Originalbild"));
    RBOriginal->setChecked(true);
    RBEffekt = BQNamed(new TMyRadioButton(pnTop), "RBEffekt");
    RBEffekt->setText(QStringLiteral("Ausgewählter Filter/Effekt"));
    RBAusgabe = BQNamed(new TMyRadioButton(pnTop), "RBAusgabe");
    RBAusgabe->setText(QStringLiteral("Endgültiges Bild"));
    top->addWidget(RBOriginal);
    top->addWidget(RBEffekt);
    top->addWidget(RBAusgabe);
    top->addStretch();
    auto* zoom = new QHBoxLayout;
    topRows->addLayout(zoom);
    zoom->addWidget(BQNamed(new QLabel(QStringLiteral("Zoom:"), pnTop), "Label5"));
    TxtZoom = BQNamed(new QLabel(QStringLiteral("100%"), pnTop), "TxtZoom");
    TxtZoom->setMinimumWidth(44);
    TxtZoom->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    zoom->addWidget(TxtZoom);
    UDZoom = BQNamed(new TMyUpDown(pnTop), "UDZoom");
    // The position is a percentage, so UDZoomChange yields factors from 1.0 to 10.0 in steps of
    // 0.1.
    UDZoom->SetMin(100);
    UDZoom->SetMax(1000);
    UDZoom->SetIncrement(10);
    UDZoom->SetPosition(100);
    UDZoom->setFixedSize(17, 24);
    UDZoom->setToolTip(QStringLiteral("Ändert die Vergößerung\r\ndes angezeigten Bildes"));
    zoom->addWidget(UDZoom);
    zoom->addStretch();
    BtnHelp = DialogButton(pnTop, QStringLiteral("BtnHelp"), QStringLiteral("Hilfe"));
    zoom->addWidget(BtnHelp);
    left->addWidget(pnTop);
    SBBild = BQNamed(new QScrollArea(pnLeft), "SBBild");
    SBBild->setFrameShape(QFrame::NoFrame);
    // UpdateZoom sizes the host widget itself; the scroll area must not stretch it to the
    // viewport, or zooming would give nothing to scroll.
    SBBild->setWidgetResizable(false);
    auto* host = new QWidget;
    PBBild = BQNamed(new TPaintBox(host), "PBBild");
    // Moves without a pressed button are needed for the cursor over the cut-out frame and for the
    // colour under the pipette.
    PBBild->setMouseTracking(true);
    PBBild->installEventFilter(this);
    SBBild->setWidget(host);
    // The paint box follows the preview's size at every zoom.
    SBBild->installEventFilter(this);
    left->addWidget(SBBild, 1);
    main->addWidget(pnLeft, 1);

    // Right half: the steps, top to bottom in the order they apply.
    auto* pnRight = BQNamed(new TOrvPanel(this), "PnRight");
    pnRight->setFixedWidth(372);
    auto* right = new QVBoxLayout(pnRight);
    right->setContentsMargins(4, 4, 4, 4);
    auto* pnTitel = BQNamed(new QWidget(pnRight), "PnTitel");
    auto* titel = new QHBoxLayout(pnTitel);
    titel->setContentsMargins(4, 2, 4, 2);
    auto* titleTexts = new QVBoxLayout;
    auto* label1 = BQNamed(new QLabel(QStringLiteral("Filter/Effekte:"), pnTitel), "Label1");
    QFont bold = label1->font();
    bold.setBold(true);
    label1->setFont(bold);
    titleTexts->addWidget(label1);
    titleTexts->addWidget(BQNamed(new QLabel(QStringLiteral("(Verwendung: von oben nach unten)"), pnTitel), "Label2"));
    titel->addLayout(titleTexts);
    titel->addStretch();
    BtnAddEffekt = DialogButton(pnTitel, QStringLiteral("BtnAddEffekt"), QStringLiteral("+"));
    BtnAddEffekt->setToolTip(QStringLiteral("Filter / Effekt hinzufügen ..."));
    BtnAddEffekt->setFixedSize(32, 28);
    titel->addWidget(BtnAddEffekt);
    right->addWidget(pnTitel);
    DPGEffekte = BQNamed(new TDragablePanelGroup(pnRight), "DPGEffekte");
    DPGEffekte->SetHeaderHeight(28);
    QFont headerFont = DPGEffekte->HeaderFont();
    headerFont.setBold(true);
    DPGEffekte->SetHeaderFont(headerFont);
    right->addWidget(DPGEffekte, 1);
    auto* pnButtons = BQNamed(new QWidget(pnRight), "PnButtons");
    auto* buttons = new QHBoxLayout(pnButtons);
    buttons->setContentsMargins(4, 4, 4, 4);
    buttons->addStretch();
    BtnUebernehmen = DialogButton(pnButtons, QStringLiteral("BtnÜbernehmen"), QStringLiteral("Übernehmen"));
    BtnVerwerfen = DialogButton(pnButtons, QStringLiteral("BtnVerwerfen"), QStringLiteral("Verwerfen"));
    buttons->addWidget(BtnUebernehmen);
    buttons->addWidget(BtnVerwerfen);
    right->addWidget(pnButtons);
    main->addWidget(pnRight);
    setFixedSize(922, 630);

    PMAddEffekt = BQNamed(new QMenu(this), "PMAddEffekt");
    for (const TBildFilterMenuEntry& entry : BildFilterMenuEntries()) {
        QAction* action = PMAddEffekt->addAction(entry.Caption);
        action->setData(entry.Tag);
        // Copied for the lambda, because entry ends with the loop pass while the action lives on
        // with the menu.
        const int tag = entry.Tag;
        connect(action, &QAction::triggered, this, [this, tag] { AddEffektClick(tag); });
    }

    DlgDeleteFilter.SetDialogType(mtConfirmation);
    DlgDeleteFilter.SetTitle(QStringLiteral("Filter / Effekt entfernen?"));
    DlgDeleteFilter.SetInfo({QStringLiteral("Soll der Filter / Effekt"), QStringLiteral("\"%s\""),
                             QStringLiteral("wirklich entfernt werden?")});
    DlgDeleteFilter.SetBtnSystem({mbYes, mbNo});
    DlgDeleteFilter.SetBtnDefault(2);
    DlgDoCancel.SetDialogType(mtConfirmation);
    DlgDoCancel.SetTitle(QStringLiteral("Eingaben verwerfen?"));
    DlgDoCancel.SetInfo({QStringLiteral("Sollen die Eingaben bzw. Änderungen verworfen werden?")});
    DlgDoCancel.SetBtnSystem({mbYes, mbNo});
    DlgDoCancel.SetBtnDefault(2);

    // The two fixed frames and panels live as long as the dialog.
    FFraBFOriginal = new TFraBFOriginal(this);
    FFraBFOriginal->OnImageChanged = [this](QObject*) { ImageChanged(); };
    FFraBFOriginal->OnPropsChanged = [this](QObject*) { EffektChanged(); };
    FFraBFAusgabe = new TFraBFAusgabe(this);
    FFraBFAusgabe->FIRahmenDicke->SetCancelButton(BtnVerwerfen);
    // The two fixed panels enclose the steps, so a step's panel index is one higher than its index
    // in the chain.
    DPGEffekte->Init(FFraBFOriginal, QStringLiteral("Originalbild"), FFraBFAusgabe, QStringLiteral("Ausgabebild"));
    DPGEffekte->OnPanelSelected = [this](TDragablePanelGroup*, TDragablePanel* p) { DPGEffektePanelSelected(p); };
    DPGEffekte->OnPanelCanDeleted = [this](TDragablePanelGroup*, TDragablePanel* p, bool& allowed) {
        DPGEffektePanelCanDeleted(p, allowed);
    };
    DPGEffekte->OnPanelDelete = [this](TDragablePanelGroup*, TDragablePanel* p) { DPGEffektePanelDelete(p); };
    DPGEffekte->OnPanelDraged = [this](TDragablePanelGroup*, TDragablePanel* p) { DPGEffektePanelDraged(p); };

    // The clicked signal comes from the user, not from setChecked, so SetShowImage can set the
    // buttons without calling itself again.
    connect(RBOriginal, &QAbstractButton::clicked, this, [this] { SetShowImage(siOriginal); });
    connect(RBEffekt, &QAbstractButton::clicked, this, [this] { SetShowImage(siEffekt); });
    connect(RBAusgabe, &QAbstractButton::clicked, this, [this] { SetShowImage(siAusgabe); });
    UDZoom->OnChange = [this](QObject*) { UDZoomChange(); };
    connect(BtnHelp, &QPushButton::clicked, this, [] { ShowHelpContext(136); });
    connect(BtnAddEffekt, &QPushButton::clicked, this,
            [this] { PMAddEffekt->popup(BtnAddEffekt->mapToGlobal(QPoint(0, BtnAddEffekt->height() + 2))); });
    connect(BtnUebernehmen, &QPushButton::clicked, this, [this] { BtnUebernehmenClick(); });
    connect(BtnVerwerfen, &QPushButton::clicked, this, [this] { BtnVerwerfenClick(); });
    PBBild->OnPaint = [this](QPainter& canvas) { PBBildPaint(canvas); };
    PBBild->OnMouseDown = [this](QMouseEvent* e) { PBBildMouseDown(e); };
    PBBild->OnMouseMove = [this](QMouseEvent* e) { PBBildMouseMove(e); };
    PBBild->OnMouseUp = [this](QMouseEvent* e) { PBBildMouseUp(e); };
}

TDlgBildQuelle::~TDlgBildQuelle()
{
    // Frees the step frames and the working copy while the panels still exist; after that just the
    // two fixed frames remain to be deleted.
    EndRun();
    // Their panels would hand them back parentless as they go.
    delete FFraBFOriginal;
    delete FFraBFAusgabe;
}

TDlgBildQuelle* TDlgBildQuelle::Instance()
{
    // Created on first use and kept for the rest of the program, so the widgets are built a single
    // time.
    static TDlgBildQuelle* instance = new TDlgBildQuelle;
    return instance;
}

bool TDlgBildQuelle::Execute(TImageInfos* ImageInfos)
{
    TDlgBildQuelle* dialog = Instance();
    // Whatever happens, the copy and the filter panels go when the run ends.
    struct TEnd {
        TDlgBildQuelle* Dialog;
        ~TEnd() { Dialog->EndRun(); }
    } end{dialog};
    // The dialog works on a clone made here; the caller's object is written in Finish alone, and
    // only after mrYes. If something throws in between, the guard above still ends the run. After
    // a normal Finish its EndRun finds no working copy and returns early.
    dialog->Prepare(*ImageInfos);
    const int result = RunModal(dialog);
    return dialog->Finish(result, *ImageInfos);
}

void TDlgBildQuelle::Prepare(const TImageInfos& ImageInfos)
{
    EndRun();
    FZoom = 1.0;
    UDZoom->SetPosition(100);
    UpdatePasteButton();
    // Watched during a run; EndRun cuts the connection, so a hidden dialog does not react to the
    // clipboard.
    FClipboardWatch =
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdatePasteButton(); });
    FImageInfos = ImageInfos.Clone();
    TBF_OriginalBild* source = FImageInfos->OriginalBild();
    QImage original;
    try {
        // A picture that cannot be read opens the dialog without one instead of ending it.
        original = source->GetOrgBitmap();
    } catch (const std::exception&) {
        original = QImage();
    }
    source->SetEditBitmap(original);
    // Reads back the edit bitmap set just above and must run before UpdateZoom, which takes the
    // picture's size from it.
    UpdateBitmapInfo();
    UpdateZoom();
    DPGEffekte->FirstPanel()->SetData(source);
    DPGEffekte->LastPanel()->SetData(FImageInfos->AusgabeBild());
    FFraBFOriginal->SetValues(source);
    FFraBFAusgabe->SetValues(FImageInfos->AusgabeBild());
    FFraBFAusgabe->CPFuellung->SetEnabled(false);
    // Forgets the steps of the previous run before new panels are made, as creating and selecting
    // panels can call the handlers.
    FAktEffekt = nullptr;
    FColPickEffekt = nullptr;
    CreateEffektPanels();
    RBEffekt->setEnabled(FImageInfos->Count() > 0);
    RBAusgabe->setEnabled(true);
    // The view is set afresh for every run: the final picture when there is one.
    FShowImage = source->MemImage() ? siAusgabe : siOriginal;
    // FShowImage already has this value, so the call just sets the radio buttons and returns. The
    // view is therefore invalidated separately below.
    SetShowImage(FShowImage);
    InvalidatePreview();
    // Reset last, so that changes reported while the frames were being filled do not count as
    // input of the user.
    FChanged = false;
}

bool TDlgBildQuelle::Finish(int Result, TImageInfos& ImageInfos)
{
    if (!FImageInfos)
        return false;
    // Ends a running colour pick while its step still exists and before the result is copied, so
    // that a colour taken on releasing the pipette is part of it.
    SetColPickEffekt(nullptr);
    // Emptied before Assign, so the working picture of this run is not part of what the caller
    // gets.
    FImageInfos->OriginalBild()->SetEditBitmap(QImage());
    const bool accepted = Result == mrYes;
    if (accepted) {
        // The two fixed frames are read at this point; the steps are taken over as they stand in
        // the working copy.
        FFraBFOriginal->GetValues(FImageInfos->OriginalBild());
        FFraBFAusgabe->GetValues(FImageInfos->AusgabeBild());
        ImageInfos.Assign(*FImageInfos);
    }
    EndRun();
    return accepted;
}

void TDlgBildQuelle::EndRun()
{
    if (FClipboardWatch)
        disconnect(FClipboardWatch);
    FClipboardWatch = {};
    // Makes the method safe to repeat: Prepare, Finish, the guard in Execute and the destructor
    // call it without knowing whether a run is open.
    if (!FImageInfos)
        return;
    // The pointers are dropped directly instead of through SetColPickEffekt, so no pipette is
    // released and no frame takes over a colour while the run is being torn down.
    FColorPicker = nullptr;
    FColorBox = nullptr;
    FColPickEffekt = nullptr;
    FAktEffekt = nullptr;
    // A panel hands its frame back when it goes; the step frames are this dialog's to free.
    for (int i = 0; i < DPGEffekte->Count(); ++i) {
        TDragablePanel* panel = DPGEffekte->Panels(i);
        if (panel != DPGEffekte->FirstPanel() && panel != DPGEffekte->LastPanel())
            delete panel->Client();
    }
    DPGEffekte->Clear();
    DPGEffekte->FirstPanel()->SetData(nullptr);
    DPGEffekte->LastPanel()->SetData(nullptr);
    FOrgBitmap = QImage();
    FViewBitmap = QImage();
    FViewValid = false;
    FPreview = {};
    // Comes last, because the panels and frames removed above hold plain pointers to the steps of
    // this copy.
    FImageInfos.reset();
}

TDragablePanel* TDlgBildQuelle::CreateEffektPanel(TBildFilterBasis* Step)
{
    TFraBFFilter* frame = CreateFilterFrame(Step->FilterTyp(), this);
    // A step type without a frame gets no panel; the step itself stays in the chain.
    if (!frame)
        return nullptr;
    if (frame->HasParameters()) {
        frame->OnChanged = [this](QObject*) { EffektChanged(); };
        frame->SetValues(Step);
    }
    if (frame->HasPipettes())
        frame->OnColorPicker = [this](QObject*, TImgSpeedBtn* button, TOrvColorBox* box, TBildFilterBasis* effekt) {
            ColorPickerChanged(button, box, effekt);
        };
    TDragablePanel* panel = DPGEffekte->AddPanel(frame);
    panel->SetCaption(BildFilterCaption(Step->FilterTyp()));
    // Until this is set, a selection reported for the panel finds no step, and
    // DPGEffektePanelSelected leaves the view as it is.
    panel->SetData(Step);
    return panel;
}

void TDlgBildQuelle::CreateEffektPanels()
{
    // Goes through the steps in chain order, which the panels must share, because
    // DPGEffektePanelDraged derives a step's index from its panel's.
    for (int i = 0; i < FImageInfos->Count(); ++i)
        CreateEffektPanel(FImageInfos->GetEffekt(i));
}

void TDlgBildQuelle::AddEffektClick(int Tag)
{
    // The tag is cast to a step type below, so values outside the range of effects are turned away
    // first.
    if (!FImageInfos || Tag < FirstEffektTyp || Tag > LastEffektTyp)
        return;
    TBildFilterBasis* step = FImageInfos->AddEffekt(TBildFilterTyp(Tag));
    if (!step)
        return;
    TDragablePanel* panel = CreateEffektPanel(step);
    DPGEffekte->SetCurrentPanel(panel);
    InvalidatePreview();
    FChanged = true;
}

void TDlgBildQuelle::SetShowImage(TShowImage Value)
{
    // The buttons are set before the comparison, so they agree with the view even when it does not
    // change. The cached view is dropped only on a real change.
    RBOriginal->setChecked(Value == siOriginal);
    RBEffekt->setChecked(Value == siEffekt);
    RBAusgabe->setChecked(Value == siAusgabe);
    if (Value == FShowImage)
        return;
    FShowImage = Value;
    InvalidatePreview();
}

void TDlgBildQuelle::InvalidatePreview()
{
    // Nothing is computed here. ViewBitmap does the work when the view is next needed, so several
    // calls in a row cost one computation.
    FViewValid = false;
    FViewBitmap = QImage();
    PBBild->update();
}

void TDlgBildQuelle::EffektChanged()
{
    if (!FImageInfos)
        return;
    // The chain is invalidated before the view, which asks it for a new result at the next paint.
    FImageInfos->Invalidate();
    InvalidatePreview();
    FChanged = true;
}

void TDlgBildQuelle::ImageChanged()
{
    if (!FImageInfos)
        return;
    FImageInfos->Invalidate();
    // Replaces the bitmap and its size first, because the zoom below is worked out from them.
    UpdateBitmapInfo();
    // Another picture fits the box at another scale.
    UpdateZoom();
    FFraBFAusgabe->CPFuellung->SetEnabled(FImageInfos->OriginalBild()->BildQuelle == bqSerDru);
    InvalidatePreview();
    FChanged = true;
}

TRect TDlgBildQuelle::ClampToPicture(TRect Rect) const
{
    // Puts the edges in order first, since a frame may have been dragged to the left or upwards.
    // In a picture of 100 × 80, the edges 120, 50, 30, -10 become 30, -10, 120, 50 and then 30, 0,
    // 100, 50.
    NormalizeRect(Rect);
    Rect.Left = std::clamp(Rect.Left, 0, FBmpWidth);
    Rect.Right = std::clamp(Rect.Right, 0, FBmpWidth);
    Rect.Top = std::clamp(Rect.Top, 0, FBmpHeight);
    Rect.Bottom = std::clamp(Rect.Bottom, 0, FBmpHeight);
    return Rect;
}

void TDlgBildQuelle::UpdateBitmapInfo()
{
    FOrgBitmap = FImageInfos ? FImageInfos->OriginalBild()->EditBitmap() : QImage();
    // Without a picture the size and the frame keep their former values, so code that uses them
    // has to test FOrgBitmap first.
    if (FOrgBitmap.isNull())
        return;
    FBmpWidth = FOrgBitmap.width();
    FBmpHeight = FOrgBitmap.height();
    // The stored cut-out, kept inside the picture; the whole picture when there is none.
    const TRect stored = ClampToPicture(FImageInfos->OriginalBild()->Ausschnitt());
    FBmpRect = stored.IsEmpty() ? TRect{0, 0, FBmpWidth, FBmpHeight} : stored;
}

void TDlgBildQuelle::UDZoomChange()
{
    FZoom = UDZoom->Position() / 100.0;
    UpdateZoom();
}

void TDlgBildQuelle::UpdateZoom()
{
    // The size without scroll bars, so the fit does not change when zooming makes them appear.
    const QSize client = SBBild->maximumViewportSize();
    // The 8 pixels are the margin of 4 on both sides. A viewport 500 wide gives a box of 492 at
    // 100% and of 984 at 200%, in a host of 992.
    const int width = RoundInt((client.width() - 8) * FZoom);
    const int height = RoundInt((client.height() - 8) * FZoom);
    PBBild->setGeometry(4, 4, std::max(width, 1), std::max(height, 1));
    SBBild->widget()->resize(PBBild->width() + 8, PBBild->height() + 8);
    // The scale the picture is shown at: the box fits the picture into the window first, so the up-down's
    // position alone would read 100% for a picture shown at a fraction of its size.
    double shown = FZoom;
    // FitPicRect reads the size of the paint box, so its geometry has to be set before this. A
    // picture 2000 wide that fills a box 500 wide reads 25%.
    if (!FOrgBitmap.isNull() && FBmpWidth > 0)
        shown = double(FitPicRect(FOrgBitmap).Width()) / FOrgBitmap.width();
    TxtZoom->setText(QString::asprintf("%d%%", RoundInt(shown * 100)));
    PBBild->update();
}

void TDlgBildQuelle::UpdatePasteButton()
{
    FFraBFOriginal->BtnBQZwAblage->setEnabled(ExtClipboard().HasGraphic());
}

void TDlgBildQuelle::changeEvent(QEvent* Event)
{
    // Some desktops tell only the focused window about clipboard changes: look again on activation.
    if (Event->type() == QEvent::ActivationChange && isActiveWindow())
        UpdatePasteButton();
    TModalDialog::changeEvent(Event);
}

void TDlgBildQuelle::DPGEffektePanelSelected(TDragablePanel* Panel)
{
    if (FColPickEffekt) {
        // Another panel ends the pick without a colour: the step keeps its own.
        if (FColorBox)
            FColorBox->SetGPColor(0);
        SetColPickEffekt(nullptr);
    }
    if (!FImageInfos || !Panel)
        return;
    FAktEffekt = static_cast<TBildFilterBasis*>(Panel->Data());
    if (!FAktEffekt)
        return;
    // The two fixed panels bring their own view, and the effect view is locked because no effect
    // is selected.
    if (FAktEffekt->FilterTyp() == bft_OriginalBild) {
        RBEffekt->setEnabled(false);
        SetShowImage(siOriginal);
    } else if (FAktEffekt->FilterTyp() == bft_Ausgabe) {
        RBEffekt->setEnabled(false);
        SetShowImage(siAusgabe);
    } else {
        RBEffekt->setEnabled(true);
        SetShowImage(siEffekt);
        // Needed when the effect view was already showing: SetShowImage then does nothing, yet
        // another step is now selected.
        InvalidatePreview();
    }
}

void TDlgBildQuelle::DPGEffektePanelCanDeleted(TDragablePanel* Panel, bool& Allowed)
{
    Allowed = DlgDeleteFilter.ExecuteParams(QStringList{Panel->Caption()}) == mrYes;
    // Noted as soon as the user agrees; DPGEffektePanelDelete removes the step but does not set
    // the flag.
    if (Allowed)
        FChanged = true;
}

void TDlgBildQuelle::DPGEffektePanelDelete(TDragablePanel* Panel)
{
    auto* step = static_cast<TBildFilterBasis*>(Panel->Data());
    if (!FImageInfos || !step)
        return;
    // Ends the pick while the step and its frame still exist, because releasing the pipette can
    // make the frame write a colour to the step.
    if (FColPickEffekt == step)
        SetColPickEffekt(nullptr);
    if (FAktEffekt == step)
        FAktEffekt = nullptr;
    // From here to DeleteEffekt the remaining references to the step are cut. The frame outlives
    // it until the event loop runs, so it must not keep the pointer.
    Panel->SetData(nullptr);
    if (auto* frame = qobject_cast<TFraBFFilter*>(Panel->Client())) {
        frame->SetValues(nullptr);
        frame->deleteLater(); // goes with its panel, after the panel's click handler has returned
    }
    FImageInfos->DeleteEffekt(step);
    RBEffekt->setEnabled(FImageInfos->Count() > 0);
    InvalidatePreview();
}

void TDlgBildQuelle::DPGEffektePanelDraged(TDragablePanel* Panel)
{
    auto* step = static_cast<TBildFilterBasis*>(Panel->Data());
    if (!FImageInfos || !step || step->FilterTyp() < FirstEffektTyp)
        return;
    const int before = FImageInfos->IndexOf(step);
    // The first panel is the original picture, hence the minus one: a step dropped at panel index
    // 1 becomes step 0. The clamp keeps the index within the chain when the panel lands beyond a
    // fixed one.
    const int index = std::clamp(Panel->PanelIndex() - 1, 0, FImageInfos->Count() - 1);
    if (before == index)
        return;
    FImageInfos->MoveEffekt(step, index);
    InvalidatePreview();
    // A new order is a change the user would lose on discarding.
    FChanged = true;
}

void TDlgBildQuelle::ColorPickerChanged(TImgSpeedBtn* Button, TOrvColorBox* ColorBox, TBildFilterBasis* Effekt)
{
    // One pipette is down at a time. The earlier one is released before its pointer is overwritten
    // with the new one.
    if (FColorPicker && FColorPicker != Button && FColorPicker->Down())
        FColorPicker->SetDown(false);
    FColorPicker = Button;
    FColorBox = ColorBox;
    // A null Effekt ends the pick; a step starts it or moves it to that step.
    SetColPickEffekt(Effekt);
}

void TDlgBildQuelle::SetColPickEffekt(TBildFilterBasis* Value)
{
    if (!Value && FColorPicker) {
        // Releasing the button lets its frame take the colour the box shows (or restore the step's).
        QPointer<TImgSpeedBtn> picker = FColorPicker;
        // Both members are forgotten before the button is released, as its handlers can call back
        // into this dialog. The local QPointer notices if the button is destroyed meanwhile.
        FColorPicker = nullptr;
        FColorBox = nullptr;
        if (picker && picker->Down())
            picker->SetDown(false);
    }
    if (!Value)
        PBBild->unsetCursor();
    // In the effect view the pick decides which picture is shown, so a change of the picked step
    // makes the cached one stale.
    const bool viewChanges = FColPickEffekt != Value;
    FColPickEffekt = Value;
    // The final picture cannot be chosen during a pick, since the colours are to come from the
    // picture the step works on or from the original.
    RBAusgabe->setEnabled(Value == nullptr);
    // No position inside the box is negative, so the next PickMove is not mistaken for one that
    // stands still.
    FMouseX = -1;
    FMouseY = -1;
    if (viewChanges)
        InvalidatePreview();
}

void TDlgBildQuelle::EndColorPick()
{
    SetColPickEffekt(nullptr);
    // Paints at once instead of waiting for the event loop, so the view after the pick is computed
    // here.
    PBBild->repaint();
}

TRect TDlgBildQuelle::FitPicRect(const QImage& Bitmap) const
{
    if (Bitmap.isNull())
        return TRect{};
    // Keeps the proportions within the present box: a picture of 400 × 200 in a box of 200 × 200
    // is shown at 200 × 100. The box grows with the zoom, and the picture with it.
    return FitRectProportional(TRect{0, 0, Bitmap.width(), Bitmap.height()},
                               TRect{0, 0, PBBild->width(), PBBild->height()});
}

QImage TDlgBildQuelle::ViewBitmap()
{
    if (!FImageInfos)
        return QImage();
    // The original needs no computing and bypasses the cache, which holds the effect view or the
    // final picture.
    if (FShowImage == siOriginal)
        return FOrgBitmap;
    if (FViewValid)
        return FViewBitmap;
    // Set before the work, so a step that fails is not tried again at each paint; the null picture
    // stays cached until the next InvalidatePreview.
    FViewValid = true;
    if (FOrgBitmap.isNull()) {
        FViewBitmap = QImage();
        return FViewBitmap;
    }
    THourGlass wait;
    try {
        // Three cases: the end of the chain, the picture as it enters the step being picked for,
        // or the result up to the selected step. During a pick the user thus points at colours the
        // step has not changed yet.
        if (FShowImage == siAusgabe)
            FViewBitmap = FImageInfos->GetOutBitmap();
        else if (FColPickEffekt)
            FViewBitmap = FImageInfos->GetBitmapBefore(FColPickEffekt);
        else
            FViewBitmap = FImageInfos->GetEffektBitmap(FAktEffekt);
    } catch (const std::exception&) {
        // A step that fails shows that there is no picture; the caller's description is untouched.
        FViewBitmap = QImage();
    }
    return FViewBitmap;
}

// Turns the cut-out from picture pixels into box pixels, the reverse of BoxToPicture. With a
// picture 800 wide shown 400 wide from 10 on, a left edge of 200 lies at 200 / 800 * 400 + 10 =
// 110. It relies on FPicRect, which the mouse handlers refresh before calling it.
TRect TDlgBildQuelle::PicFrame() const
{
    if (FBmpWidth <= 0 || FBmpHeight <= 0)
        return TRect{};
    const double w = FPicRect.Width();
    const double h = FPicRect.Height();
    return TRect{RoundInt(FBmpRect.Left / double(FBmpWidth) * w) + FPicRect.Left,
                 RoundInt(FBmpRect.Top / double(FBmpHeight) * h) + FPicRect.Top,
                 RoundInt(FBmpRect.Right / double(FBmpWidth) * w) + FPicRect.Left,
                 RoundInt(FBmpRect.Bottom / double(FBmpHeight) * h) + FPicRect.Top};
}

QPoint TDlgBildQuelle::PicturePointToBox(int X, int Y) const
{
    // Uses the cached view without computing it; while that is empty, the result is the point 0,
    // 0.
    const TRect rect = FitPicRect(FShowImage == siOriginal ? FOrgBitmap : FViewBitmap);
    if (rect.IsEmpty())
        return {};
    const int bw = FShowImage == siOriginal ? FBmpWidth : FViewBitmap.width();
    const int bh = FShowImage == siOriginal ? FBmpHeight : FViewBitmap.height();
    // The half aims at the middle of the pixel: with 10 pixels shown 100 wide from 0 on, pixel 3
    // gives 35 and not its edge at 30.
    return QPoint(rect.Left + RoundInt((X + 0.5) * rect.Width() / bw),
                  rect.Top + RoundInt((Y + 0.5) * rect.Height() / bh));
}

void TDlgBildQuelle::PBBildPaint(QPainter& Canvas)
{
    Canvas.fillRect(PBBild->rect(), palette().window());
    const QImage bitmap = ViewBitmap();
    // Also fills FPicRect, where the picture lies in the box, and FPreview, the scaled picture
    // from which PickMove reads its colours.
    const bool shown = PaintBoxShowBitmapRect(Canvas, PBBild->size(), bitmap, FPicRect, &FPreview);
    if (!shown || FShowImage != siOriginal)
        return;
    if (FImageInfos && !FImageInfos->OriginalBild()->Komplett()) {
        // The cut-out frame over the cached picture: a red pen that stays visible on any colour.
        Canvas.save();
        Canvas.setPen(QPen(QColor(255, 0, 0), 3));
        Canvas.setBrush(Qt::NoBrush);
        const TRect frame = PicFrame();
        Canvas.drawRect(QRect(frame.Left, frame.Top, frame.Width(), frame.Height()));
        Canvas.restore();
    }
    FFaktorX = double(FBmpWidth) / std::max(1, FPicRect.Width());
    FFaktorY = double(FBmpHeight) / std::max(1, FPicRect.Height());
}

TPoint TDlgBildQuelle::BoxToPicture(QPoint Pos) const
{
    // Worked out from the present box size and not limited to the picture. With 800 pixels shown
    // 400 wide from 10 on, 110 gives 200 and 0 gives -20, so callers clamp where they need a point
    // inside.
    const TRect rect = FitPicRect(FOrgBitmap);
    const double fx = double(FBmpWidth) / std::max(1, rect.Width());
    const double fy = double(FBmpHeight) / std::max(1, rect.Height());
    return TPoint{RoundInt((Pos.x() - rect.Left) * fx), RoundInt((Pos.y() - rect.Top) * fy)};
}

void TDlgBildQuelle::PBBildMouseDown(QMouseEvent* Event)
{
    if (FColPickEffekt || !FImageInfos || FShowImage != siOriginal || FOrgBitmap.isNull())
        return;
    FPicRect = FitPicRect(FOrgBitmap);
    const QPoint pos = Event->position().toPoint();
    const TPoint p = BoxToPicture(pos);
    // Picture pixels here, as the start of a drag; during a colour pick the same two fields hold
    // box positions.
    FMouseX = p.X;
    FMouseY = p.Y;
    // The place pressed decides what a left drag moves: the pointer need not have rested there before (a corner
    // is often taken right where a new frame was let go).
    if (Event->button() == Qt::LeftButton && !FImageInfos->OriginalBild()->Komplett()) {
        FHitArea = RectHitZone(PicFrame(), pos.x(), pos.y(), 3, 5);
        PBBild->setCursor(ZoneCursor(FHitArea));
    }
    if (Event->button() == Qt::RightButton && !FImageInfos->OriginalBild()->Komplett()) {
        const int x = std::clamp(p.X, 0, FBmpWidth);
        const int y = std::clamp(p.Y, 0, FBmpHeight);
        // The right button begins a new frame of no size at the point pressed; the move then
        // carries its right and bottom edges along.
        FBmpRect = TRect{x, y, x, y};
        FNewFrame = true;
        PBBild->setCursor(Qt::DragMoveCursor);
        PBBild->update();
    }
}

void TDlgBildQuelle::PBBildMouseMove(QMouseEvent* Event)
{
    const QPoint pos = Event->position().toPoint();
    // A pick takes over the moves, so the cut-out cannot be changed by accident while a colour is
    // being chosen.
    if (FColPickEffekt) {
        PickMove(pos);
        return;
    }
    if (!FImageInfos || FShowImage != siOriginal || FOrgBitmap.isNull() || FImageInfos->OriginalBild()->Komplett())
        return;
    FPicRect = FitPicRect(FOrgBitmap);
    const TPoint p = BoxToPicture(pos);
    const int bx = std::clamp(p.X, 0, FBmpWidth);
    const int by = std::clamp(p.Y, 0, FBmpHeight);
    if (Event->buttons() & Qt::RightButton) {
        // The corner may pass to the left of or above the starting point. The edges stay swapped
        // during the drag and are put in order by StoreAusschnitt.
        FBmpRect.Right = bx;
        FBmpRect.Bottom = by;
        PBBild->update();
        return;
    }
    if ((Event->buttons() & Qt::LeftButton) && FHitArea != haNoHit) {
        // The way since the last event in picture pixels, so a drag covers the same part of the
        // picture at any zoom.
        const int dx = bx - FMouseX;
        const int dy = by - FMouseY;
        const int w = FBmpWidth;
        const int h = FBmpHeight;
        TRect& r = FBmpRect;
        // Every edge stays inside the picture.
        auto moveTop = [&] { r.Top = std::clamp(r.Top + dy, 0, h); };
        auto moveLeft = [&] { r.Left = std::clamp(r.Left + dx, 0, w); };
        auto moveRight = [&] { r.Right = std::clamp(r.Right + dx, 0, w); };
        auto moveBottom = [&] { r.Bottom = std::clamp(r.Bottom + dy, 0, h); };
        switch (FHitArea) {
        case haTLeft:
            moveTop();
            moveLeft();
            break;
        case haTop: moveTop(); break;
        case haTRight:
            moveTop();
            moveRight();
            break;
        case haLeft: moveLeft(); break;
        case haCenter:
            // Moving keeps the size: a shift that would push one edge out is dropped for that
            // direction. In a picture 100 wide, a frame from 10 to 60 does not follow a shift of
            // -20, but can still move up or down.
            if (r.Left + dx >= 0 && r.Right + dx <= w) {
                r.Left += dx;
                r.Right += dx;
            }
            if (r.Top + dy >= 0 && r.Bottom + dy <= h) {
                r.Top += dy;
                r.Bottom += dy;
            }
            break;
        case haRight: moveRight(); break;
        case haBLeft:
            moveBottom();
            moveLeft();
            break;
        case haBottom: moveBottom(); break;
        case haBRight:
            moveBottom();
            moveRight();
            break;
        default: break;
        }
        if (dx != 0 || dy != 0)
            PBBild->update();
        // The next event measures from here, so shifts are not counted twice.
        FMouseX = bx;
        FMouseY = by;
        return;
    }
    if (Event->buttons() == Qt::NoButton) {
        // With no button pressed the zone is looked up merely for the cursor; a press looks it up
        // again.
        FHitArea = RectHitZone(PicFrame(), pos.x(), pos.y(), 3, 5);
        if (FHitArea != haNoHit)
            PBBild->setCursor(ZoneCursor(FHitArea));
        else if (!FNewFrame)
            PBBild->unsetCursor();
    }
}

void TDlgBildQuelle::PBBildMouseUp(QMouseEvent* Event)
{
    if (FColPickEffekt) {
        // A left click takes the colour and ends the pick; other buttons leave it running.
        if (Event->button() == Qt::LeftButton)
            EndColorPick();
        return;
    }
    // The drag state is cleared before the checks below, so it also ends when the view or picture
    // no longer allows storing the frame.
    FNewFrame = false;
    FHitArea = haNoHit;
    PBBild->unsetCursor();
    if (!FImageInfos || FShowImage != siOriginal || FOrgBitmap.isNull())
        return;
    StoreAusschnitt();
}

void TDlgBildQuelle::StoreAusschnitt()
{
    FBmpRect = ClampToPicture(FBmpRect);
    TBF_OriginalBild* source = FImageInfos->OriginalBild();
    // Read before the new value replaces it. A click that moves nothing also gets here and must
    // not count as a change.
    const TRect before = source->Ausschnitt();
    source->SetAusschnitt(FBmpRect);
    FImageInfos->Invalidate();
    // A new cut-out is a change the user would lose on discarding.
    if (before.Left != FBmpRect.Left || before.Top != FBmpRect.Top || before.Right != FBmpRect.Right
        || before.Bottom != FBmpRect.Bottom) {
        FChanged = true;
        InvalidatePreview();
    }
}

void TDlgBildQuelle::PickMove(QPoint Pos)
{
    if (Pos.x() == FMouseX && Pos.y() == FMouseY)
        return;
    // Just the part scrolled into view counts; while a button is held, positions outside it arrive
    // as well.
    QRect visible = PBBild->visibleRegion().boundingRect();
    if (!visible.contains(Pos)) {
        PBBild->unsetCursor();
        if (FColorBox)
            FColorBox->SetGPColor(0);
        FMouseX = -1;
        FMouseY = -1;
        return;
    }
    // The colour the preview shows there: the view's pixel inside the picture, the background outside.
    const QImage bitmap = FShowImage == siOriginal ? FOrgBitmap : ViewBitmap();
    const TRect rect = FitPicRect(bitmap);
    // The background is the answer when the position lies beside the picture.
    TARGB color = palette().window().color().rgba();
    const QRect shown = rect.toQRect();
    // The scaled picture is used if it was made from this very bitmap at this size, so the colour
    // is exactly the one on screen, smoothing included.
    if (!rect.IsEmpty() && shown.contains(Pos) && FPreview.Key == bitmap.cacheKey()
        && FPreview.Shown.size() == shown.size()) {
        color = FPreview.Shown.pixel(Pos - shown.topLeft());
    } else if (!rect.IsEmpty() && shown.contains(Pos)) {
        // Otherwise the pixel is worked out from the scale: with 800 pixels shown 400 wide from 10
        // on, position 110 gives pixel 200. The clamp keeps rounding at the edge inside the
        // bitmap.
        const int px =
            std::clamp(int((Pos.x() - rect.Left) * double(bitmap.width()) / rect.Width()), 0, bitmap.width() - 1);
        const int py =
            std::clamp(int((Pos.y() - rect.Top) * double(bitmap.height()) / rect.Height()), 0, bitmap.height() - 1);
        color = bitmap.pixel(px, py);
    }
    PBBild->setCursor(Qt::CrossCursor);
    // Zero tells the colour box that there is no colour, so a fully transparent black pixel is
    // passed on with the smallest alpha instead.
    if (FColorBox)
        FColorBox->SetGPColor(color == 0 ? 0x01000000u : color);
    FMouseX = Pos.x();
    FMouseY = Pos.y();
}

bool TDlgBildQuelle::eventFilter(QObject* Watched, QEvent* Event)
{
    // The box is fitted to the window, so a new window size needs a new fit. The events are only
    // watched here and still go on to their widgets.
    if (Watched == SBBild && Event->type() == QEvent::Resize)
        UpdateZoom();
    if (Watched == PBBild && Event->type() == QEvent::Leave && FColPickEffekt) {
        // Leaving the picture while picking shows no colour: ending the pick now keeps the step's own.
        PBBild->unsetCursor();
        if (FColorBox)
            FColorBox->SetGPColor(0);
        FMouseX = -1;
        FMouseY = -1;
    }
    return TModalDialog::eventFilter(Watched, Event);
}

void TDlgBildQuelle::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_Escape) {
        // During a pick Escape ends just the pick; pressed again, it discards the dialog.
        if (FColPickEffekt) {
            EndColorPick();
            return;
        }
        BtnVerwerfenClick();
        return;
    }
    TModalDialog::keyPressEvent(Event);
}

void TDlgBildQuelle::reject()
{
    // The title bar's close button discards as "Verwerfen" does, asking first after a change.
    BtnVerwerfenClick();
}

void TDlgBildQuelle::BtnVerwerfenClick()
{
    // The question is asked only if there is something to lose; any answer but yes keeps the
    // dialog open.
    if (FChanged && DlgDoCancel.Execute() != mrYes)
        return;
    // Closes through done and not through reject, which is overridden to come back to this method.
    done(mrNo);
}

void TDlgBildQuelle::BtnUebernehmenClick()
{
    // The input that still has the focus commits its value first; one that refuses keeps the dialog open.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus) && !ActiveInputCanExit(focus))
        return;
    // Finish takes over the working copy for this result alone.
    done(mrYes);
}
