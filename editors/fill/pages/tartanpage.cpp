// The page "Tartan-Muster": overlapping coloured bands with thin stripes, a tab per band, woven into a texture.
#include "editors/fill/dlgfuellung.h"
#include "editors/fill/fillcontrols.h"
#include "editors/fill/pages/patternpagekit.h"
#include "editors/fill/pages/patternpages.h"
#include "fills/patterns/patterntartan.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colordlg.h"
#include "widgets/colorstuff.h"
#include "widgets/imgbuttonkinds.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"
#include "widgets/speedbuttons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <vector>

using namespace patternpages;

namespace {

// The colour a stripe or band gets when its list was read empty from a file.
constexpr TARGB DefaultTartanStripeColor = 0x90FFFFFF;
// Offered in the colour dialog when there is no last band whose colour could be proposed.
constexpr TARGB DefaultTartanBandColor = 0x90008000;

// One thin stripe of a band: colour, width and position inside the band. A band may lose all its stripes.
class TFraFuellungTartanStripe : public TListRow {
public:
    // Takes no dialog, unlike the rows for plain stripes. Changes are reported upwards through
    // Changed() instead, and the band passes them on to the page.
    explicit TFraFuellungTartanStripe(QWidget* Parent) : TListRow(Parent)
    {
        CBFarbe = MakeColorBox(this, "CBFarbe");
        FIBreite = MakeFloatInput(this, "FIBreite", TartanStripeSizeRange.Min / 10.0, TartanStripeSizeRange.Max / 10.0);
        // One step of 0.1 is exactly one stored unit, since the width is kept at ten times the
        // shown value.
        FIBreite->SetIncrement(0.1);
        // The position is stored as a fraction and shown in percent: 25 here is 0.25 in the
        // stripe. Without decimals the input works in whole percent.
        FIRelPos =
            MakeFloatInput(this, "FIRelPos", TartanStripeRelPosRange.Min * 100.0, TartanStripeRelPosRange.Max * 100.0);
        FIRelPos->SetPrecision(0);
        FIBreite->setFixedWidth(58);
        FIRelPos->setFixedWidth(52);
        Controls()->addWidget(new QLabel(QStringLiteral("Streifenfarbe:"), this));
        Controls()->addWidget(CBFarbe);
        Controls()->addWidget(new QLabel(QStringLiteral("-breite (mm):"), this));
        Controls()->addWidget(FIBreite);
        Controls()->addWidget(new QLabel(QStringLiteral("Rel. Pos.:"), this));
        Controls()->addWidget(FIRelPos);
        // These handlers are set directly and not through OnValue, so write() alone decides
        // whether a change counts.
        CBFarbe->OnChanged = [this](QObject*) { write([this] { FStripe->SetColor(CBFarbe->GPColor()); }); };
        FIBreite->OnChangeValue = [this](QObject*) {
            write([this] { FStripe->SetSize(float(FIBreite->Value() * 10)); });
        };
        FIRelPos->OnChangeValue = [this](QObject*) {
            write([this] { FStripe->SetRelPos(float(FIRelPos->Value() / 100)); });
        };
    }

    void SetStripe(TPatternTartanStripe* Stripe, int Index, int Stripes)
    {
        // An unchanged stripe keeps the inputs as they are; only a different address makes the row
        // load values.
        if (Stripe != FStripe) {
            FStripe = Stripe;
            // Holds back write() while the three values are loaded. Otherwise they would go
            // straight back into the stripe, and each would report a change.
            SetBinding(true);
            CBFarbe->SetGPColor(Stripe->Color());
            FIBreite->SetValue(Stripe->Size() / 10.0);
            FIRelPos->SetValue(Stripe->RelPos() * 100.0);
            SetBinding(false);
        }
        // Runs on every call, because the row's index or the total may have changed although its
        // stripe has not.
        ShowPosition(Index, Stripes, false, false);
    }

    // Lets the band open the colour choice of a row it has just added.
    void ColorBtnClick() { CBFarbe->BtnClick(); }

    TOrvColorBox* CBFarbe;
    TFloatInput* FIBreite;
    TFloatInput* FIRelPos;

private:
    void write(const std::function<void()>& Change)
    {
        // Stops both the write and the report: Changed() is not reached while values are being
        // loaded or no stripe is bound.
        if (Binding() || !FStripe)
            return;
        Change();
        Changed();
    }

    // Points into the band's list without owning the stripe.
    TPatternTartanStripe* FStripe = nullptr;
};

// One band on its own tab: ground colour, width, overlap and its stripes.
class TFraFuellungTartanBand : public QWidget {
public:
    // Built without a band. The handlers can be wired here because write() and the stripe button
    // both check FBand first.
    explicit TFraFuellungTartanBand(QWidget* Parent) : QWidget(Parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 4, 4, 4);
        auto* top = new QGridLayout();
        CBFarbe = MakeColorBox(this, "CBFarbe");
        // Same scale as the stripe width, ten stored units to one shown. The overlap is a fraction
        // shown in percent, so 50 stands for 0.5.
        FIBreite = MakeFloatInput(this, "FIBreite", TartanBandSizeRange.Min / 10.0, TartanBandSizeRange.Max / 10.0);
        FIUeberlappung =
            MakeFloatInput(this, "FIUeberlappung", TartanOverlapRange.Min * 100.0, TartanOverlapRange.Max * 100.0);
        FIUeberlappung->SetPrecision(0);
        AddRow(top, 0, QStringLiteral("Grundfarbe:"), CBFarbe);
        AddRow(top, 1, QStringLiteral("Breite (mm):"), FIBreite);
        AddRow(top, 2, QStringLiteral("Überlappung*:"), FIUeberlappung);
        top->addWidget(new QLabel(QStringLiteral("* in % der Breite "), this), 2, 2);
        BtnMoveLeft = MakePictureButton(this, "BtnMoveLeft", bkArrowLeft,
                                        QStringLiteral("Verschiebt dieses Band\num eine Position nach Links"));
        BtnDelete = MakePictureButton(this, "BtnDelete", bkDelete, QStringLiteral("Entfernt dieses Band"));
        BtnMoveRight = MakePictureButton(this, "BtnMoveRight", bkArrowRight,
                                         QStringLiteral("Verschiebt dieses Band\num eine Position nach Rechts"));
        auto* buttons = new QHBoxLayout();
        buttons->addWidget(BtnMoveLeft);
        buttons->addWidget(BtnDelete);
        buttons->addWidget(BtnMoveRight);
        top->addLayout(buttons, 0, 3);
        top->setColumnStretch(4, 1);
        layout->addLayout(top);
        SBStripes = new TRowBox(this, "SBStripes");
        layout->addWidget(SBStripes, 1);
        BtnStripeAdd = new QPushButton(QStringLiteral("Weiteren Streifen hinzufügen"), this);
        BtnStripeAdd->setObjectName(QStringLiteral("BtnStripeAdd"));
        layout->addWidget(BtnStripeAdd, 0, Qt::AlignLeft);

        CBFarbe->OnChanged = [this](QObject*) { write([this] { FBand->SetColor(CBFarbe->GPColor()); }); };
        FIBreite->OnChangeValue = [this](QObject*) {
            write([this] { FBand->SetSize(float(FIBreite->Value() * 10)); });
        };
        FIUeberlappung->OnChangeValue = [this](QObject*) {
            write([this] { FBand->SetOverlap(float(FIUeberlappung->Value() / 100)); });
        };
        // FIndex is read at the click, so the page gets the tab's present position. The check
        // matters because calling an empty std::function throws.
        QObject::connect(BtnMoveLeft, &TImgSpeedBtn::clicked, this, [this] {
            if (OnLeftClick)
                OnLeftClick(FIndex);
        });
        QObject::connect(BtnMoveRight, &TImgSpeedBtn::clicked, this, [this] {
            if (OnRightClick)
                OnRightClick(FIndex);
        });
        QObject::connect(BtnDelete, &TImgSpeedBtn::clicked, this, [this] {
            if (OnDeleteClick)
                OnDeleteClick(FIndex);
        });
        QObject::connect(BtnStripeAdd, &QPushButton::clicked, this, [this] { BtnStripeAddClick(); });
    }

    void SetBand(TPatternTartanBand* Band, int Index, int Bands)
    {
        // Colour, width and overlap are loaded only for a different band, so editing one band does
        // not reset the inputs of another that is merely rebound.
        if (Band != FBand) {
            FIndex = Index;
            FBand = Band;
            // Keeps the loaded values from being written back and from triggering a texture update
            // through OnChange.
            FBinding = true;
            CBFarbe->SetGPColor(Band->Color());
            FIBreite->SetValue(Band->Size() / 10.0);
            FIUeberlappung->SetValue(Band->Overlap() * 100.0);
            FBinding = false;
        }
        // The position is the tab's, whichever band it shows now.
        FIndex = Index;
        // Always rebuilt, even for the same band. The old rows point to stripes of the band shown
        // before, so they must not outlive a change of band.
        RebuildTartanStripeRows();
        // With three bands, tab 0 cannot move left (0 > 0 fails) but can move right (0 < 2). A
        // single band cannot be deleted, as Bands > 1 fails.
        BtnMoveLeft->setEnabled(Index > 0);
        BtnMoveRight->setEnabled(Index < Bands - 1);
        BtnDelete->setEnabled(Bands > 1);
    }

    int Index() const { return FIndex; }

    TOrvColorBox* CBFarbe;
    TFloatInput* FIBreite;
    TFloatInput* FIUeberlappung;
    TImgSpeedBtn* BtnMoveLeft;
    TImgSpeedBtn* BtnDelete;
    TImgSpeedBtn* BtnMoveRight;
    TRowBox* SBStripes;
    QPushButton* BtnStripeAdd;
    // Set by the page after the first SetBand. Each may be empty and is checked before it is
    // called.
    std::function<void()> OnChange;
    std::function<void(int Index)> OnDeleteClick;
    std::function<void(int Index)> OnLeftClick;
    std::function<void(int Index)> OnRightClick;

private:
    TFraFuellungTartanStripe* row(int Index) const
    {
        // Valid because CreateTartanStripeRow alone appends to SBStripes.
        return static_cast<TFraFuellungTartanStripe*>(SBStripes->Row(Index));
    }

    void write(const std::function<void()>& Change)
    {
        // Guards on both counts: values being loaded, and a tab that has no band yet.
        if (FBinding || !FBand)
            return;
        Change();
        changed();
    }

    void changed()
    {
        if (OnChange)
            OnChange();
    }

    // Needs a bound band; SetBand assigns FBand before it gets here.
    void RebuildTartanStripeRows()
    {
        SBStripes->Clear();
        for (int i = 0; i < FBand->Count(); ++i)
            CreateTartanStripeRow(i);
    }

    // Expects the stripe to be in the band already and Index to be the end of the row list. The
    // row is returned so that the caller can open its colour choice.
    TFraFuellungTartanStripe* CreateTartanStripeRow(int Index)
    {
        auto* frame = new TFraFuellungTartanStripe(SBStripes);
        frame->setObjectName(QStringLiteral("FraTartanStripe%1").arg(Index));
        // Bound before OnChange is set, so filling a new row reports nothing.
        frame->SetStripe(FBand->GetStripe(Index), Index, FBand->Count());
        frame->OnChange = [this] { changed(); };
        // Has no lower limit, so the last stripe may go too and leave a band of ground colour
        // only. As in the other lists, the stripe goes first, then the last row, and then the
        // remaining rows are bound by position.
        frame->OnDeleteClick = [this](int i) {
            if (i < 0 || i >= FBand->Count())
                return;
            FBand->DeleteStripe(i);
            SBStripes->ReleaseLast();
            RebindTartanStripeRows();
            changed();
        };
        frame->OnUpClick = [this](int i) { exchange(i, i - 1); };
        frame->OnDownClick = [this](int i) { exchange(i, i + 1); };
        SBStripes->Append(frame);
        return frame;
    }

    // Requires no more rows than stripes, which is why deleting releases a row before calling it.
    void RebindTartanStripeRows()
    {
        for (int i = 0; i < SBStripes->Count(); ++i)
            row(i)->SetStripe(FBand->GetStripe(i), i, FBand->Count());
    }

    void exchange(int From, int To)
    {
        // Up on the first row and down on the last one end here, since their target lies outside
        // the list.
        if (From < 0 || To < 0 || From >= FBand->Count() || To >= FBand->Count())
            return;
        FBand->Exchange(From, To);
        RebindTartanStripeRows();
        changed();
    }

    void BtnStripeAddClick()
    {
        if (!FBand)
            return;
        // The count before adding: the stripe at count - 1 is the model for the copy, and the new
        // one gets position count.
        const int count = FBand->Count();
        // A band left without stripes gets a stripe of the defaults.
        auto stripe = count > 0 ? std::make_unique<TPatternTartanStripe>(FBand->GetStripe(count - 1))
                                : std::make_unique<TPatternTartanStripe>(DefaultTartanStripeColor);
        FBand->AddStripe(std::move(stripe));
        TFraFuellungTartanStripe* frame = CreateTartanStripeRow(count);
        // Brings the earlier rows up to the new total; the new row is already bound to its stripe
        // and keeps its values.
        RebindTartanStripeRows();
        // Opens the colour choice for the new row. The changed() after it reports the added stripe
        // even when its colour is left alone.
        frame->ColorBtnClick();
        changed();
    }

    // Not owned. SetBand has to replace it before the pattern's band is gone.
    TPatternTartanBand* FBand = nullptr;
    int FIndex = -1;
    // The counterpart of a row's binding flag; this class is a plain widget and keeps its own.
    bool FBinding = false;
};

// Each band has a sheet and a frame, matched with the pattern by position. Edits inside a frame
// climb by callback from stripe row to band to page, which asks the dialog to renew the texture.
// The tab behind the bands acts as a command: selecting it adds a band. Deleting takes a detour
// through the dialog, which calls back once the band has gone.
class TTartanPage : public TFillSheetHook {
public:
    void Create(TDlgFuellung& Dlg, TMyTabSheet* Sheet) override
    {
        // A dialog made anew starts without bands: those listed went with the dialog before.
        FTartanSheets.clear();
        // Cleared without releasing anything, because the frames were children of the earlier
        // dialog and these pointers are no longer valid.
        FTartanFrames.clear();
        FDlg = &Dlg;
        auto* layout = new QVBoxLayout(Sheet);
        auto* top = new QHBoxLayout();
        FITartanAngle = MakeFloatInput(Sheet, "FITartanAngle", TartanAngleRange.Min, TartanAngleRange.Max);
        FITartanAngle->SetPrecision(0);
        FITartanAngle->SetValue(0);
        FITartanAngle->setFixedWidth(60);
        top->addWidget(new QLabel(QStringLiteral("Drehung:"), Sheet));
        top->addWidget(FITartanAngle);
        for (const auto& [name, angle] :
             {std::pair<const char*, int>{"BtnTartanAngle0", 0}, {"BtnTartanAngle45", 45}}) {
            auto* button = new QPushButton(QStringLiteral("%1°").arg(angle), Sheet);
            button->setObjectName(QString::fromLatin1(name));
            button->setFixedSize(40, 22);
            top->addWidget(button);
            QObject::connect(button, &QPushButton::clicked, Sheet, [this, a = angle] {
                // The value is set first and the change handler then called by hand, so the click
                // reaches the pattern and the texture whether or not SetValue reports a change
                // itself. The handler is the one attached by OnValue below.
                FITartanAngle->SetValue(a);
                FITartanAngle->OnChangeValue(FITartanAngle);
            });
        }
        top->addSpacing(6);
        top->addWidget(new QLabel(QStringLiteral("Musterung:"), Sheet));
        Hatch = std::make_unique<THatchButtons>(Sheet, QStringLiteral("BtnTartan"));
        top->addLayout(Hatch->Row);
        CBTartanOpaque = MakeCheck(Sheet, "CBTartanOpaque", QStringLiteral("Ohne\nTransparenz"));
        top->addWidget(CBTartanOpaque);
        top->addStretch();
        layout->addLayout(top);

        PCTartanBands = new TMyPageControl(Sheet);
        PCTartanBands->setObjectName(QStringLiteral("PCTartanBands"));
        // Belongs to the page control from the start but never holds a band; PCTartanBandsChange
        // recognises it by this pointer.
        TSTartanBandNew = new TMyTabSheet(PCTartanBands);
        TSTartanBandNew->setObjectName(QStringLiteral("TSTartanBandNew"));
        TSTartanBandNew->SetCaption(QStringLiteral("Band hinzufügen"));
        layout->addWidget(PCTartanBands, 1);

        auto tartan = [&Dlg] { return Dlg.PatternTartan(); };
        // Given to each edit as its refresh step, because a changed tartan needs its texture made
        // anew.
        const TRefresh texture = &TDlgFuellung::UpdateTartanTexture;
        OnValue(
            FITartanAngle, Dlg, [tartan](double v) { tartan()->SetAngle(float(v)); }, texture);
        Hatch->OnStyle = [&Dlg, tartan, texture](THatchStyle style) {
            Edit(
                Dlg, [&] { tartan()->SetHatchStyle(style); }, texture);
        };
        QObject::connect(CBTartanOpaque, &QCheckBox::toggled, Sheet, [&Dlg, tartan, texture](bool on) {
            Edit(
                Dlg, [&] { tartan()->SetOpaque(on); }, texture);
        });
        // Notes the tab being left, before the switch happens. PCTartanBandsChange returns to it
        // when the colour dialog is cancelled.
        PCTartanBands->OnChanging = [this](QObject*, bool&) { FLastTartanSheet = PCTartanBands->ActivePage(); };
        PCTartanBands->OnChange = [this](QObject*) { PCTartanBandsChange(); };
        // The dialog keeps this callback with a pointer to the page, so the page must be there
        // whenever a queued deletion is carried out.
        Dlg.OnTartanBandDeleted = [this](int Index) { bandDeleted(Index); };
    }

    void Load(TDlgFuellung& Dlg) override
    {
        // Checked once here; the methods below use tartan() without a further test.
        const TPatternTartan* tartan = Dlg.PatternTartan();
        if (!tartan)
            return;
        FITartanAngle->SetValue(tartan->Angle());
        CBTartanOpaque->setChecked(tartan->Opaque());
        Hatch->Show(tartan->HatchStyle());
        RebuildTartanBands();
    }

private:
    TPatternTartan* tartan() const { return FDlg->PatternTartan(); }
    int bandCount() const { return int(FTartanFrames.size()); }

    void RebuildTartanBands()
    {
        // Sheets are detached while the list still names them, and only then are both lists
        // emptied. The frames need no release of their own, being children of their sheets.
        for (TMyTabSheet* sheet : FTartanSheets)
            releaseSheet(sheet);
        FTartanSheets.clear();
        FTartanFrames.clear();
        // All sheets are made before any frame, since CreateTartanBandFrame looks its sheet up by
        // index.
        for (int i = 0; i < tartan()->Count(); ++i)
            CreateTartanSheet(i);
        for (int i = 0; i < tartan()->Count(); ++i)
            CreateTartanBandFrame(i);
        PCTartanBands->SetActivePage(FTartanSheets.empty() ? TSTartanBandNew : FTartanSheets.front());
    }

    // Out of the dialog at once, freed once the running event has returned: a button of its frame may be clicked.
    static void releaseSheet(TMyTabSheet* Sheet)
    {
        // Detached from the page control first, so its tab is gone before the sheet loses its
        // parent.
        Sheet->SetPageControl(nullptr);
        Sheet->hide();
        Sheet->setParent(nullptr);
        // With its parent removed nobody else would free the sheet, so this call is essential. It
        // takes effect when control is back in the event loop.
        Sheet->deleteLater();
    }

    void CreateTartanSheet(int Index)
    {
        // "Band hinzufügen" stays last: it leaves and rejoins behind the new sheet.
        TSTartanBandNew->SetPageControl(nullptr);
        // Appended behind the existing bands, so Index must equal the number of sheets so far.
        auto* sheet = new TMyTabSheet(PCTartanBands);
        sheet->setObjectName(QStringLiteral("TSTartanBand%1").arg(Index));
        // The number does not need renewing later, because single sheets are removed only from the
        // end. The caption counts from one: Index 2 reads "Band 3".
        sheet->setProperty("Tag", Index);
        sheet->SetCaption(QStringLiteral("Band %1").arg(Index + 1));
        new QVBoxLayout(sheet);
        sheet->layout()->setContentsMargins(0, 0, 0, 0);
        TSTartanBandNew->SetPageControl(PCTartanBands);
        FTartanSheets.push_back(sheet);
    }

    void CreateTartanBandFrame(int Index)
    {
        // The sheet for Index has to exist already. The frame becomes its child and is deleted
        // with it.
        TMyTabSheet* sheet = FTartanSheets[size_t(Index)];
        auto* frame = new TFraFuellungTartanBand(sheet);
        frame->setObjectName(QStringLiteral("FraTartanBand%1").arg(Index));
        sheet->layout()->addWidget(frame);
        // Comes before the callbacks are set, so showing the band for the first time does not
        // renew the texture.
        frame->SetBand(tartan()->GetBand(Index), Index, tartan()->Count());
        frame->OnChange = [this] { FDlg->UpdateTartanTexture(); };
        frame->OnDeleteClick = [this](int i) { deleteRequest(i); };
        frame->OnLeftClick = [this](int i) { exchangeBands(i, i - 1); };
        frame->OnRightClick = [this](int i) { exchangeBands(i, i + 1); };
        FTartanFrames.push_back(frame);
    }

    // Needs at least as many bands as frames. It also refreshes the arrow and delete buttons,
    // which depend on the total.
    void RebindTartanBands()
    {
        for (int i = 0; i < bandCount(); ++i)
            FTartanFrames[size_t(i)]->SetBand(tartan()->GetBand(i), i, tartan()->Count());
    }

    void RenumberTartanSheets()
    {
        for (int i = 0; i < int(FTartanSheets.size()); ++i)
            FTartanSheets[size_t(i)]->SetCaption(QStringLiteral("Band %1").arg(i + 1));
    }

    // The tabs stay where they are and exchange contents. Moving band 1 left swaps what tabs 0 and
    // 1 show, while the active tab does not follow the moved band.
    void exchangeBands(int From, int To)
    {
        if (From < 0 || To < 0 || From >= tartan()->Count() || To >= tartan()->Count())
            return;
        tartan()->Exchange(From, To);
        RebindTartanBands();
        RenumberTartanSheets();
        FDlg->UpdateTartanTexture();
    }

    // The band goes through the dialog's queued deletion, after this click has returned.
    void deleteRequest(int Index)
    {
        // Nothing changes on the page yet, even after a yes: the sheets stay until the dialog
        // reports through OnTartanBandDeleted.
        if (FDlg->DlgDeleteTartanBand.Execute() == mrYes)
            FDlg->PostDeleteTartanBand(Index);
    }

    // The pattern has lost band Index: the last sheet and frame go, the others show the bands by position.
    void bandDeleted(int)
    {
        // The index is left unnamed because removing the last sheet suits any deleted position;
        // rebinding moves the later bands up. The pattern must already be one band shorter at this
        // point.
        if (FTartanSheets.empty())
            return;
        const int last = int(FTartanSheets.size()) - 1;
        TMyTabSheet* sheet = FTartanSheets.back();
        // The last band tab stays active rather than "Band hinzufügen" taking its place.
        const bool wasActive = PCTartanBands->ActivePage() == sheet;
        // Removed from both lists before the next activation, so back() then means the new last
        // sheet. Of three sheets with the third active, last is 2 and the second becomes active.
        // With last at 0 no band tab is left to choose.
        FTartanSheets.pop_back();
        FTartanFrames.pop_back();
        if (wasActive && last > 0)
            PCTartanBands->SetActivePage(FTartanSheets.back());
        releaseSheet(sheet);
        // Follows the removal of the frame; with the old number of frames the last one would ask
        // for a band that no longer exists.
        RebindTartanBands();
        RenumberTartanSheets();
    }

    void PCTartanBandsChange()
    {
        if (PCTartanBands->ActivePage() != TSTartanBandNew)
            return;
        // The new band is modelled on the last one, whose colour is also the proposal in the
        // dialog. The same variable then supplies the colour of the new band.
        TPatternTartanBand* last = tartan()->LastBand();
        TARGB colour = last ? last->Color() : DefaultTartanBandColor;
        if (!TDlgColors::Execute(colour)) {
            // After a cancel the view returns to the tab left before, or to the last band if that
            // tab no longer exists. In a pattern without bands the adding tab simply stays active.
            if (FLastTartanSheet && FLastTartanSheet != TSTartanBandNew)
                PCTartanBands->SetActivePage(FLastTartanSheet);
            else if (!FTartanSheets.empty())
                PCTartanBands->SetActivePage(FTartanSheets.back());
            return;
        }
        // A pattern read without bands gets a band of the defaults.
        tartan()->AddBand(last ? std::make_unique<TPatternTartanBand>(last, colour)
                               : std::make_unique<TPatternTartanBand>(colour));
        // Read after AddBand, so it is the position of the new band: with two bands before, the
        // count is 3 and the index 2.
        const int index = tartan()->Count() - 1;
        CreateTartanSheet(index);
        CreateTartanBandFrame(index);
        // Leaves the adding tab, so that it can be selected again for another band.
        PCTartanBands->SetActivePage(FTartanSheets.back());
        // The former last band needs its right arrow enabled: with three bands, index 1 now passes
        // 1 < 2.
        RebindTartanBands();
        RenumberTartanSheets();
        FDlg->UpdateTartanTexture();
    }

    TDlgFuellung* FDlg = nullptr;
    TFloatInput* FITartanAngle = nullptr;
    std::unique_ptr<THatchButtons> Hatch;
    TMyCheckBox* CBTartanOpaque = nullptr;
    TMyPageControl* PCTartanBands = nullptr;
    TMyTabSheet* TSTartanBandNew = nullptr;
    // Turns null by itself when the sheet is destroyed, which the cancel branch relies on.
    QPointer<TMyTabSheet> FLastTartanSheet;
    // Runs parallel to FTartanFrames: entry i of both belongs to band i. Whatever adds to or
    // removes from one must do the same to the other before bands are rebound.
    std::vector<TMyTabSheet*> FTartanSheets;
    std::vector<TFraFuellungTartanBand*> FTartanFrames;
};

} // namespace

// Hands the page over for ptTartan. The same object may see Create more than once, which is why
// Create empties its lists first.
void InstallTartanPage()
{
    SetPatternSheetHook(ptTartan, std::make_unique<TTartanPage>());
}
