// The page "Kacheln": one tab per tile kind (bricks, lozenges, hexagons, octagons, herringbone, parquet), each
// editing the dialog's working tile of its kind.
#include "drawing/mygraphics.h"
#include "editors/fill/dlgfuellung.h"
#include "editors/fill/pages/patternpagekit.h"
#include "editors/fill/pages/patternpages.h"
#include "editors/fill/patternfilleditor.h"
#include "fills/patterns/patternfill.h"
#include "fills/tiles/patterntiles.h"
#include "platform/gdiplus/gpinplace.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "widgets/numinput.h"
#include "widgets/pagecontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>

using namespace patternpages;

namespace {

// The names a tab gives its common controls; the hexagon tab's rotation buttons are named apart.
struct TTileTabNames {
    // Kept as owned byte arrays because Create passes constData() to the input makers; the bytes
    // must outlive the temporaries they were joined from.
    QByteArray Rotation;
    QByteArray JointWidth;
    QByteArray JointColor;
    // Ordered by angle from -90 to 90: Create pairs entry i with the i-th angle of its own table,
    // so both orders have to change together.
    std::array<QByteArray, 5> RotationButtons;
};

// The names after the pattern FIT<Tab>Drehung, BtnT<Tab>DrehungM90 ...
TTileTabNames standardNames(const QByteArray& Tab)
{
    // For the tab "Re" this gives FITReDrehung, FITReFugenBreite, CBTReFugenFarbe and
    // BtnTReDrehungM90 to BtnTReDrehungP90. A tab with even one deviating name spells out its
    // whole set instead.
    return {"FIT" + Tab + "Drehung",
            "FIT" + Tab + "FugenBreite",
            "CBT" + Tab + "FugenFarbe",
            {"BtnT" + Tab + "DrehungM90", "BtnT" + Tab + "DrehungM45", "BtnT" + Tab + "Drehung0",
             "BtnT" + Tab + "DrehungP45", "BtnT" + Tab + "DrehungP90"}};
}

// A choice button's picture: a few elements of a tile with the value it stands for, joints drawn dark.
QPixmap tileChoicePicture(TPatternTileBasic& Tile, float ElementSize)
{
    const QSize size(34, 24);
    // Two and a half elements fill the width of the picture, whatever the tile measures. With an
    // ElementSize of 200 the picture is 500 tile units wide and the scale is 34 / 500 = 0.068.
    // ElementSize must not be zero.
    const double scale = size.width() / (2.5 * ElementSize);
    // Divided by the scale so that the joint ends up 1.2 pixels wide after scaling: at 0.068 about
    // 17.6 tile units. A joint width taken over unscaled would come out differently for each
    // element size.
    Tile.SetFugenBreite(float(1.2 / scale));
    Tile.SetFugenFarbe(0xFF404040);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    {
        // The graphics gives the painter back as it found it before the painter ends.
        TMyGraphics graphics(&painter, false, true);
        graphics.SetFaktor(float(scale));
        // Called once the joint width and colour are set and before Draw, so that the texture is
        // built from the final settings of the sample.
        Tile.CreateTexture();
        // The picture's area in tile units, since the painter is scaled: at 0.068 it is 500 by
        // about 353 units, which covers the image to its edges.
        const TGPRectF rect(0, 0, float(size.width() / scale), float(size.height() / scale));
        PaintInPlace(graphics, [&] { Tile.Draw(&graphics, rect); });
    }
    // Painting is finished before the image is turned into a pixmap.
    painter.end();
    return QPixmap::fromImage(image);
}

// The pictogram of one parquet stone: a lying or standing bar with its number.
QPixmap stonePicture(bool Lying, int Number)
{
    QPixmap picture(18, 18);
    // A new pixmap has undefined contents, so it is cleared before anything is painted; the area
    // around the bar stays transparent.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Both bars are centred in the 18 pixel square: 1 + 16 + 1 along the stone and 5 + 8 + 5
    // across it.
    const QRect bar = Lying ? QRect(1, 5, 16, 8) : QRect(5, 1, 8, 16);
    painter.fillRect(bar, QColor(210, 170, 110));
    painter.setPen(Qt::black);
    // With a one pixel pen drawRect covers one pixel more than the rectangle's width and height,
    // so the outline is shrunk by one to lie on the edge of the filled bar.
    painter.drawRect(bar.adjusted(0, 0, -1, -1));
    QFont font = painter.font();
    // Set in pixels rather than points so that the digit keeps to the bar's 8 pixels at any screen
    // resolution.
    font.setPixelSize(8);
    painter.setFont(font);
    painter.drawText(bar, Qt::AlignCenter, QString::number(Number));
    painter.end();
    return picture;
}

// One button of a choice row: its name, the value it stands for and its hint.
template <class Value>
struct TTileChoice {
    const char* Name;
    // Converted to int when the button is added. The row's Write function gets that int back and
    // has to convert it to the same type again.
    Value Choice;
    const char* Hint;
};

// Adds the buttons of a choice row, each showing a sample tile of its kind with the button's value set.
template <class Tile, class Value>
void addTileChoices(TChoiceButtons& Choices, void (Tile::*Set)(Value), float (Tile::*ElementSize)() const,
                    std::initializer_list<TTileChoice<Value>> Items)
{
    // Value is deduced from the setter alone, as the nested braces of the items take no part in
    // deduction. The setter's parameter type therefore decides what the items may hold.
    for (const TTileChoice<Value>& item : Items) {
        // A new sample for each button: apart from the item's value and the picture's joints it
        // keeps the tile's defaults, and nothing carries over from the button before. The dialog's
        // working tile is not touched.
        Tile sample;
        (sample.*Set)(item.Choice);
        // The int given here is what OnChoice reports and what LoadChoices hands to Show, so a
        // button is found again by its value and not by its position.
        Choices.Add(QString::fromLatin1(item.Name), int(item.Choice),
                    tileChoicePicture(sample, (sample.*ElementSize)()), QString::fromUtf8(item.Hint));
    }
}

// What every tile tab has: joint width and colour, rotation with its five buttons, fill boxes and choice rows.
class TTileTab : public TFillSheetHook {
public:
    // Only stores the kind and the names. Controls are made in Create, where the virtual calls
    // reach the derived tab; from this constructor they would not.
    TTileTab(TPatternTileType Kind, const TTileTabNames& Names) : FKind(Kind), FNames(Names) {}

    // Builds the controls without giving them values; Load does that. The left column holds the
    // tab's own sizes, then joint width, joint colour and rotation; the right column is left to
    // CreateChoices. The handlers reach the tile through FDlg at the time of the change, so no
    // tile is needed here.
    void Create(TDlgFuellung& Dlg, TMyTabSheet* Sheet) override
    {
        // A dialog made anew gets its rows and boxes from the top: those counted went with the dialog before.
        FLeftRows = 0;
        FRightRows = 0;
        FFillBoxes.clear();
        // Both are set before CreateSizes and CreateChoices run, because the helpers these call
        // make their controls on FSheet and look up the tile through FDlg.
        FDlg = &Dlg;
        FSheet = Sheet;
        auto* columns = new QHBoxLayout(Sheet);
        columns->setContentsMargins(6, 6, 6, 6);
        auto* left = new QVBoxLayout();
        auto* right = new QVBoxLayout();
        columns->addLayout(left);
        columns->addSpacing(12);
        // The stretch factor gives surplus width to the right column, where the fill boxes and
        // choice rows are.
        columns->addLayout(right, 1);
        FLeft = new QGridLayout();
        FLeft->setVerticalSpacing(3);
        left->addLayout(FLeft);
        // The stretch below the grid takes up spare height, so the rows stay together at the top.
        left->addStretch();
        FRight = new QGridLayout();
        FRight->setVerticalSpacing(3);
        right->addLayout(FRight);
        right->addStretch();

        // Called first so that the tab's own sizes take the top rows; AddLeftRow numbers rows in
        // the order of the calls.
        CreateSizes();
        FIFugenBreite = MakeFloatInput(Sheet, FNames.JointWidth.constData(), 0, 100);
        // The input shows a tenth of the stored number: an entry of 1.5 is written as 15, and Load
        // divides by ten again.
        OnTileValue(FIFugenBreite, [this](double v) { Tile()->SetFugenBreite(float(v * 10)); });
        AddLeftRow(QStringLiteral("Fugenbreite:"), FIFugenBreite);
        CBFugenFarbe = MakeColorBox(Sheet, FNames.JointColor.constData());
        CBFugenFarbe->OnChanged = [this](QObject*) {
            EditTile([this] { Tile()->SetFugenFarbe(CBFugenFarbe->GPColor()); });
        };
        AddLeftRow(QStringLiteral("Fugenfarbe:"), CBFugenFarbe);
        FIDrehung = MakeFloatInput(Sheet, FNames.Rotation.constData(), -180, 180);
        // Angles are written as entered, without the factor of ten used for lengths.
        OnTileValue(FIDrehung, [this](double v) { Tile()->SetDrehung(float(v)); });
        AddLeftRow(QStringLiteral("Drehung:"), FIDrehung);
        auto* rotations = new QHBoxLayout();
        rotations->setSpacing(2);
        // In the same order as RotationButtons, since the loop uses one index for both.
        const std::array<std::pair<const char*, double>, 5> angles = {
            {{"-90°", -90}, {"-45°", -45}, {"0°", 0}, {"45°", 45}, {"90°", 90}}};
        for (size_t i = 0; i < angles.size(); ++i) {
            auto* button = new QToolButton(Sheet);
            button->setObjectName(QString::fromLatin1(FNames.RotationButtons[i]));
            // The degree sign takes two bytes in UTF-8, so the caption cannot be read as Latin-1
            // like the plain object name above.
            button->setText(QString::fromUtf8(angles[i].first));
            button->setFixedSize(38, 22);
            rotations->addWidget(button);
            // The angle is copied into the handler because the loop and its table are gone when
            // the button is clicked. With the sheet as context the connection ends when the sheet
            // is destroyed.
            QObject::connect(button, &QToolButton::clicked, Sheet, [this, angle = angles[i].second] {
                // The input gets the angle first, because the handler called next reads it back
                // from the input. The button thus takes the same path as an entry by hand,
                // including the check for loading in EditTile.
                FIDrehung->SetValue(angle);
                FIDrehung->OnChangeValue(FIDrehung);
            });
        }
        rotations->addStretch();
        FLeft->addLayout(rotations, FLeftRows++, 0, 1, 2);
        CreateChoices();
    }

    // Copies the working tile into the controls. Setting a check box can raise its signal; the
    // handler then ends in EditTile, which writes nothing while the dialog reports that it is
    // updating.
    void Load(TDlgFuellung&) override
    {
        const TPatternTileBasic* tile = Tile();
        // Returning here lets LoadSizes and LoadChoices use the tile without a check of their own.
        if (!tile)
            return;
        LoadSizes();
        // Divided by 10.0 and not by 10, so the fraction survives: 15 becomes 1.5.
        FIFugenBreite->SetValue(tile->FugenBreite() / 10.0);
        FIDrehung->SetValue(tile->Drehung());
        CBFugenFarbe->SetGPColor(tile->FugenFarbe());
        LoadChoices();
        // The fill boxes are given no value here; a repaint is requested so that they can show the
        // fills of the tile just loaded.
        for (TExpandBox* box : FFillBoxes)
            box->update();
    }

protected:
    // The tab's own inputs, above the joint rows.
    virtual void CreateSizes() = 0;
    // The tab's fill boxes and choice rows.
    virtual void CreateChoices() = 0;
    // This and LoadChoices are called by Load after it has found a tile, and after Create has made
    // the controls they fill.
    virtual void LoadSizes() = 0;
    virtual void LoadChoices() = 0;
    // The caption of the pop-up's box: how the colours of a colour list advance.
    virtual QString LineCaption() const { return QStringLiteral("Reihenweise"); }

    // Asked of the dialog at each use and not stored, so handlers made once in Create work on
    // whatever tile is the working one at that moment. FDlg is null until Create has run.
    TPatternTileBasic* Tile() const { return FDlg->WorkingTile(FKind); }
    template <class T>
    T* TileAs() const
    {
        // The cast is unchecked: T has to be the class that belongs to the FKind given to the
        // constructor. A null tile stays null.
        return static_cast<T*>(Tile());
    }

    // The user's change: written, then the texture rebuilt and the preview repainted; nothing while loading.
    void EditTile(const std::function<void()>& Write) const
    {
        // The tile is checked here, before Write runs, so the functions passed in may use it
        // directly.
        if (FDlg->Updating() || !Tile())
            return;
        // Written before the update, which would otherwise work from the old value.
        Write();
        FDlg->UpdateTileTexture(FKind);
    }

    void OnTileValue(TFloatInput* Input, const std::function<void(double)>& Write) const
    {
        // Input and Write are copied into the handler, which outlives this call. The inner
        // function may capture by reference because EditTile runs it before returning.
        Input->OnChangeValue = [this, Input, Write](QObject*) { EditTile([&] { Write(Input->Value()); }); };
    }

    // A length in millimetres from 5 to 100, stored in tenths.
    TFloatInput* AddLength(const char* Name, const QString& Caption, const std::function<void(float)>& Write)
    {
        // The range is kept in the tile's tenths while the input works in millimetres, so both
        // limits are divided by ten.
        TFloatInput* input = MakeFloatInput(FSheet, Name, TileLengthRange.Min / 10, TileLengthRange.Max / 10);
        // Write receives the value already in tenths: an entry of 20.5 arrives as 205. The callers
        // pass it on to the tile unchanged.
        OnTileValue(input, [Write](double v) { Write(float(v * 10)); });
        AddLeftRow(Caption, input);
        return input;
    }

    // Takes the current row and moves the counter on. Code that puts something into a grid
    // directly has to advance the same counter, or the next row would land in the same cells.
    void AddLeftRow(const QString& Caption, QWidget* Control) { AddRow(FLeft, FLeftRows++, Caption, Control); }
    void AddRightRow(const QString& Caption, QWidget* Control) { AddRow(FRight, FRightRows++, Caption, Control); }

    // A fill box of the tile; Tilt, when given, is the box "um 90° drehen" that only a texture or hatch can use.
    TExpandBox* AddFillBox(const char* Name, std::function<TPatternFill*()> Fill, bool RandomColors = true,
                           TMyCheckBox* Tilt = nullptr)
    {
        TFillBoxSetup setup;
        setup.RandomColors = RandomColors;
        // Sets the pop-up's check box to this fill's own flag on opening. That matters because one
        // pop-up instance serves all fill boxes, and OnChange reads the flag back from it. The
        // caption is fetched at each opening, so it can follow the tile's present settings.
        setup.AfterOpen = [this, Fill] {
            ShowPopupCheck(TFrmPatternFill::Instance()->CheckBox1(), LineCaption(), Fill()->LineByLine());
        };
        setup.OnChange = [this, Fill, Tilt] {
            // While the dialog is updating, the pop-up's check box is not read and no texture is
            // rebuilt.
            if (FDlg->Updating())
                return;
            Fill()->SetLineByLine(TFrmPatternFill::Instance()->CheckBox1()->isChecked());
            // Another kind of fill may gain or lose the ability to tilt, so the box is enabled
            // anew after each change. Its check mark is left as it was.
            if (Tilt)
                Tilt->setEnabled(Fill()->CanTilt());
            FDlg->UpdateTileTexture(FKind);
        };
        // Fill is moved only here, after both handlers above have taken their own copies.
        TExpandBox* box = MakeFillBox(*FDlg, FSheet, Name, std::move(Fill), setup);
        FFillBoxes.push_back(box);
        return box;
    }

    // The box is made but not placed: the caller puts it into the grid below its fill box. It has
    // to exist before AddFillBox is called, which takes it as Tilt.
    TMyCheckBox* MakeTiltBox(const char* Name, std::function<TPatternFill*()> Fill)
    {
        TMyCheckBox* box = MakeCheck(FSheet, Name, QStringLiteral("um 90° drehen"));
        QObject::connect(box, &QCheckBox::toggled, box,
                         [this, Fill](bool on) { EditTile([&] { Fill()->SetTilt(on); }); });
        return box;
    }

    // The mark shows the stored flag even when the fill cannot tilt; then the box is merely
    // disabled. Fill must not be null.
    static void LoadTilt(TMyCheckBox* Box, const TPatternFill* Fill)
    {
        Box->setChecked(Fill->Tilt());
        Box->setEnabled(Fill->CanTilt());
    }

    // A labelled row of choice buttons on the right; Write takes the value of the button pressed.
    std::unique_ptr<TChoiceButtons> AddChoices(const QString& Caption, const std::function<void(int)>& Write)
    {
        // The row starts without buttons; addTileChoices adds them afterwards. The caller keeps
        // the returned object, since it carries the OnChoice handler and Load needs it to show the
        // current value.
        auto choices = std::make_unique<TChoiceButtons>(FSheet);
        choices->OnChoice = [this, Write](int value) { EditTile([&] { Write(value); }); };
        // Caption and buttons share a row, so the counter moves on only with the second call.
        FRight->addWidget(new QLabel(Caption, FSheet), FRightRows, 0);
        FRight->addLayout(choices->Row, FRightRows++, 1);
        return choices;
    }

    TDlgFuellung* FDlg = nullptr;
    TMyTabSheet* FSheet = nullptr;
    // Selects the working tile in Tile() and the texture rebuilt after an edit, so that both
    // always concern the same kind.
    TPatternTileType FKind;
    QGridLayout* FLeft = nullptr;
    QGridLayout* FRight = nullptr;
    // The next free row of each grid; Create sets both back to 0.
    int FLeftRows = 0;
    int FRightRows = 0;

private:
    TTileTabNames FNames;
    TFloatInput* FIFugenBreite = nullptr;
    TOrvColorBox* CBFugenFarbe = nullptr;
    TFloatInput* FIDrehung = nullptr;
    // Filled by AddFillBox so that Load can repaint the boxes without knowing which ones a tab
    // has.
    std::vector<TExpandBox*> FFillBoxes;
};

// Adds two independent lengths, one fill, a check box and a four-way offset to the common
// controls. All edits go through the base class, which rebuilds the texture after each of them.
class TRechteckTab : public TTileTab {
public:
    TRechteckTab() : TTileTab(pttRechteck, standardNames("Re")) {}

protected:
    void CreateSizes() override
    {
        FITReKachelBreite = AddLength("FITReKachelBreite", QStringLiteral("Kachelbreite:"),
                                      [this](float v) { TileAs<TPatternTileRechteck>()->SetSizeX(v); });
        FITReKachelHoehe = AddLength("FITReKachelHoehe", QStringLiteral("Kachelhöhe:"),
                                     [this](float v) { TileAs<TPatternTileRechteck>()->SetSizeY(v); });
    }

    void CreateChoices() override
    {
        // Captures the tab and not the tile: each call looks up the working tile again, so the
        // handlers built from it do not hold on to an old one.
        auto tile = [this] { return TileAs<TPatternTileRechteck>(); };
        EBTReKachelFuellung = AddFillBox("EBTReKachelFuellung", [tile] { return tile()->KachelFuellung(); });
        AddRightRow(QStringLiteral("Kachelfüllung:"), EBTReKachelFuellung);
        CBTReFortlaufend = MakeCheck(FSheet, "CBTReFortlaufend", QStringLiteral("Fortlaufend über mehrere Reihen"));
        QObject::connect(CBTReFortlaufend, &QCheckBox::toggled, FSheet,
                         [this, tile](bool on) { EditTile([&] { tile()->SetFortlaufend(on); }); });
        // The check box carries its own text and spans both columns. It bypasses AddRightRow, so
        // the row counter is advanced here.
        FRight->addWidget(CBTReFortlaufend, FRightRows++, 0, 1, 2);
        Versatz = AddChoices(QStringLiteral("Versatz:"),
                             [tile](int v) { tile()->SetVersatz(TPatternTileRechteckVersatz(v)); });
        // SizeX is the measure for the pictures, so each button shows two and a half brick widths,
        // enough to make the shift between rows visible.
        addTileChoices(*Versatz, &TPatternTileRechteck::SetVersatz, &TPatternTileRechteck::SizeX,
                       {{"BtnTReVersatz0", ptrvKein, "Kein Versatz"},
                        {"BtnTReVersatz25", ptrvViertel, "Versatz um ein Viertel"},
                        {"BtnTReVersatz50", ptrvHalbe, "Versatz um die Hälfte"},
                        {"BtnTReVersatz75", ptrvDreiViertel, "Versatz um drei Viertel"}});
    }

    void LoadSizes() override
    {
        const auto* tile = TileAs<TPatternTileRechteck>();
        FITReKachelBreite->SetValue(tile->SizeX() / 10.0);
        FITReKachelHoehe->SetValue(tile->SizeY() / 10.0);
    }

    void LoadChoices() override
    {
        const auto* tile = TileAs<TPatternTileRechteck>();
        CBTReFortlaufend->setChecked(tile->Fortlaufend());
        // Passes the same int conversion of the enum that addTileChoices used for the buttons.
        Versatz->Show(int(tile->Versatz()));
    }

private:
    TFloatInput* FITReKachelBreite = nullptr;
    TFloatInput* FITReKachelHoehe = nullptr;
    TExpandBox* EBTReKachelFuellung = nullptr;
    TMyCheckBox* CBTReFortlaufend = nullptr;
    std::unique_ptr<TChoiceButtons> Versatz;
};

// The plainest of the tabs: two lengths and one fill, with no choice row and therefore no state to
// load beyond the sizes.
class TRauteTab : public TTileTab {
public:
    TRauteTab() : TTileTab(pttRaute, standardNames("Ra")) {}

protected:
    void CreateSizes() override
    {
        FITRaRautenBreite = AddLength("FITRaRautenBreite", QStringLiteral("Rautenbreite:"),
                                      [this](float v) { TileAs<TPatternTileRaute>()->SetRautenBreite(v); });
        FITRaRautenHoehe = AddLength("FITRaRautenHoehe", QStringLiteral("Rautenhöhe:"),
                                     [this](float v) { TileAs<TPatternTileRaute>()->SetRautenHoehe(v); });
    }

    void CreateChoices() override
    {
        // The lozenge texture takes the colours of a list but no random ones.
        EBTRaRautenFuellung = AddFillBox(
            "EBTRaRautenFuellung", [this] { return TileAs<TPatternTileRaute>()->RautenFuellung(); }, false);
        AddRightRow(QStringLiteral("Rautenfüllung:"), EBTRaRautenFuellung);
    }

    void LoadSizes() override
    {
        const auto* tile = TileAs<TPatternTileRaute>();
        FITRaRautenBreite->SetValue(tile->RautenBreite() / 10.0);
        FITRaRautenHoehe->SetValue(tile->RautenHoehe() / 10.0);
    }

    // Empty because the one control made in CreateChoices is a fill box, and Load repaints those
    // itself.
    void LoadChoices() override {}

private:
    TFloatInput* FITRaRautenBreite = nullptr;
    TFloatInput* FITRaRautenHoehe = nullptr;
    TExpandBox* EBTRaRautenFuellung = nullptr;
};

// One size governs the whole shape, and the choice row switches a bool that travels through the
// buttons as 0 or 1.
class TSechseckTab : public TTileTab {
public:
    // The names are listed in full because the first two rotation buttons differ from what
    // standardNames("Se") would give. The order by angle still applies.
    TSechseckTab()
        : TTileTab(pttSechseck, {"FITSeDrehung",
                                 "FITSeFugenBreite",
                                 "CBTSeFugenFarbe",
                                 {"BtnTSeDrerhungM90", "BtnTSeDrehungm45", "BtnTSeDrehung0", "BtnTSeDrehungP45",
                                  "BtnTSeDrehungP90"}})
    {
    }

protected:
    void CreateSizes() override
    {
        FITSeGroesse = AddLength("FITSeGroesse", QStringLiteral("Sechseckgröße:"),
                                 [this](float v) { TileAs<TPatternTileSechseck>()->SetGroesse(v); });
    }

    void CreateChoices() override
    {
        auto tile = [this] { return TileAs<TPatternTileSechseck>(); };
        EBTSeFuellung = AddFillBox("EBTSeFuellung", [tile] { return tile()->Fuellung(); });
        AddRightRow(QStringLiteral("Sechseckfüllung:"), EBTSeFuellung);
        // The buttons were added with int(false) = 0 and int(true) = 1, so the comparison with 0
        // restores the bool.
        Grundform = AddChoices(QStringLiteral("Grundform:"), [tile](int v) { tile()->SetAufSpitze(v != 0); });
        addTileChoices(
            *Grundform, &TPatternTileSechseck::SetAufSpitze, &TPatternTileSechseck::Groesse,
            {{"BtnTSeAufSeite", false, "Auf der Seite liegend"}, {"BtnTSeAufSpitze", true, "Auf der Spitze stehend"}});
    }

    void LoadSizes() override { FITSeGroesse->SetValue(TileAs<TPatternTileSechseck>()->Groesse() / 10.0); }
    void LoadChoices() override { Grundform->Show(int(TileAs<TPatternTileSechseck>()->AufSpitze())); }

private:
    TFloatInput* FITSeGroesse = nullptr;
    TExpandBox* EBTSeFuellung = nullptr;
    std::unique_ptr<TChoiceButtons> Grundform;
};

// Has two separate fills, one for the octagons and one for the squares between them; each box
// reads and writes its own through its own function.
class TAchteckTab : public TTileTab {
public:
    TAchteckTab() : TTileTab(pttAchteck, standardNames("Ac")) {}

protected:
    void CreateSizes() override
    {
        FITAcGroesse = AddLength("FITAcGroesse", QStringLiteral("Achteckgröße:"),
                                 [this](float v) { TileAs<TPatternTileAchteck>()->SetGroesse(v); });
    }

    void CreateChoices() override
    {
        auto tile = [this] { return TileAs<TPatternTileAchteck>(); };
        EBTAcFuellungA = AddFillBox("EBTAcFuellungA", [tile] { return tile()->FuellungA(); });
        AddRightRow(QStringLiteral("Achteckfüllung:"), EBTAcFuellungA);
        EBTAcFuellungQ = AddFillBox("EBTAcFuellungQ", [tile] { return tile()->FuellungQ(); });
        AddRightRow(QStringLiteral("Quadratfüllung:"), EBTAcFuellungQ);
        Anordnung = AddChoices(QStringLiteral("Anordnung:"), [tile](int v) { tile()->SetGedreht(v != 0); });
        addTileChoices(*Anordnung, &TPatternTileAchteck::SetGedreht, &TPatternTileAchteck::Groesse,
                       {{"BtnTAcRaute", false, "Quadrate als Rauten"}, {"BtnTAcQuadrat", true, "Quadrate gerade"}});
    }

    void LoadSizes() override { FITAcGroesse->SetValue(TileAs<TPatternTileAchteck>()->Groesse() / 10.0); }
    void LoadChoices() override { Anordnung->Show(int(TileAs<TPatternTileAchteck>()->Gedreht())); }

private:
    TFloatInput* FITAcGroesse = nullptr;
    TExpandBox* EBTAcFuellungA = nullptr;
    TExpandBox* EBTAcFuellungQ = nullptr;
    std::unique_ptr<TChoiceButtons> Anordnung;
};

// Stones lie in two directions with a fill each. Only the V fill has a tilt box, so the two kinds
// of stone are set up differently in CreateChoices and only one tilt is loaded.
class TEllenbogenTab : public TTileTab {
public:
    TEllenbogenTab() : TTileTab(pttEllenbogen, standardNames("El")) {}

protected:
    void CreateSizes() override
    {
        FITElLaenge = AddLength("FITElLaenge", QStringLiteral("Steinlänge:"),
                                [this](float v) { TileAs<TPatternTileEllenbogen>()->SetLaenge(v); });
    }

    void CreateChoices() override
    {
        auto tile = [this] { return TileAs<TPatternTileEllenbogen>(); };
        EBTElFuellungH = AddFillBox("EBTElFuellungH", [tile] { return tile()->FuellungH(); });
        AddRightRow(QStringLiteral("Füllung Stein H:"), EBTElFuellungH);
        // Made before the fill box, which needs the pointer to enable or disable it when the fill
        // changes. Its place in the grid comes later, below that fill box.
        CBTElKippenV = MakeTiltBox("CBTElKippenV", [tile] { return tile()->FuellungV(); });
        EBTElFuellungV = AddFillBox(
            "EBTElFuellungV", [tile] { return tile()->FuellungV(); }, true, CBTElKippenV);
        AddRightRow(QStringLiteral("Füllung Stein V:"), EBTElFuellungV);
        // Placed in the second column only, so that it lines up under the fill box it belongs to.
        FRight->addWidget(CBTElKippenV, FRightRows++, 1);
        Anordnung = AddChoices(QStringLiteral("Anordnung:"), [tile](int v) { tile()->SetGespiegelt(v != 0); });
        addTileChoices(*Anordnung, &TPatternTileEllenbogen::SetGespiegelt, &TPatternTileEllenbogen::Laenge,
                       {{"BtnTElNormal", false, "Normal"}, {"BtnTElGespiegelt", true, "Gespiegelt"}});
    }

    void LoadSizes() override { FITElLaenge->SetValue(TileAs<TPatternTileEllenbogen>()->Laenge() / 10.0); }

    void LoadChoices() override
    {
        const auto* tile = TileAs<TPatternTileEllenbogen>();
        Anordnung->Show(int(tile->Gespiegelt()));
        // Loaded along with the choices, since the base class repaints fill boxes but knows
        // nothing of tilt boxes.
        LoadTilt(CBTElKippenV, tile->FuellungV());
    }

private:
    TFloatInput* FITElLaenge = nullptr;
    TExpandBox* EBTElFuellungH = nullptr;
    TExpandBox* EBTElFuellungV = nullptr;
    TMyCheckBox* CBTElKippenV = nullptr;
    std::unique_ptr<TChoiceButtons> Anordnung;
};

// Four stones with a fill each, two of them with a tilt box, and two independent choice rows. It
// also replaces the pop-up's caption, because the direction in which the colours advance depends
// on the tile's settings.
class TParkettTab : public TTileTab {
public:
    // Listed in full because FITPaFugenbreite has a small b where standardNames("Pa") would give
    // FITPaFugenBreite; the other names follow the pattern.
    TParkettTab()
        : TTileTab(pttParkett,
                   {"FITPaDrehung",
                    "FITPaFugenbreite",
                    "CBTPaFugenFarbe",
                    {"BtnTPaDrehungM90", "BtnTPaDrehungM45", "BtnTPaDrehung0", "BtnTPaDrehungP45", "BtnTPaDrehungP90"}})
    {
    }

protected:
    void CreateSizes() override
    {
        FITPaLaenge = AddLength("FITPaLaenge", QStringLiteral("Steinlänge:"),
                                [this](float v) { TileAs<TPatternTileParkett>()->SetLaenge(v); });
    }

    void CreateChoices() override
    {
        auto tile = [this] { return TileAs<TPatternTileParkett>(); };
        // Both tilt boxes are made ahead of the table below, which copies their pointers. Made
        // later, the table would hold null or outdated ones.
        CBTPaKippenV1 = MakeTiltBox("CBTPaKippenV1", [tile] { return tile()->FuellungV1(); });
        CBTPaKippenV2 = MakeTiltBox("CBTPaKippenV2", [tile] { return tile()->FuellungV2(); });
        // One entry per stone, in the order of the rows. A null Tilt means that the stone gets no
        // tilt box and no extra row.
        const struct {
            const char* Box;
            const char* Pictogram;
            bool Lying;
            int Number;
            std::function<TPatternFill*()> Fill;
            TMyCheckBox* Tilt;
        } stones[] = {
            {"EBTPaFuellungH1", "ImgSpeedBtn1", true, 1, [tile] { return tile()->FuellungH1(); }, nullptr},
            {"EBTPaFuellungH2", "ImgSpeedBtn2", true, 2, [tile] { return tile()->FuellungH2(); }, nullptr},
            {"EBTPaFuellungV1", "ImgSpeedBtn3", false, 1, [tile] { return tile()->FuellungV1(); }, CBTPaKippenV1},
            {"EBTPaFuellungV2", "ImgSpeedBtn4", false, 2, [tile] { return tile()->FuellungV2(); }, CBTPaKippenV2},
        };
        for (const auto& stone : stones) {
            auto* pictogram = new QToolButton(FSheet);
            pictogram->setObjectName(QString::fromLatin1(stone.Pictogram));
            pictogram->setIcon(QIcon(stonePicture(stone.Lying, stone.Number)));
            pictogram->setFixedSize(24, 24);
            // Serves as a picture only, so it is disabled and cannot be clicked.
            pictogram->setEnabled(false);
            TExpandBox* box = AddFillBox(stone.Box, stone.Fill, true, stone.Tilt);
            auto* row = new QHBoxLayout();
            row->setSpacing(3);
            row->addWidget(pictogram);
            row->addWidget(box, 1);
            FRight->addWidget(new QLabel(QStringLiteral("Füllung Stein"), FSheet), FRightRows, 0);
            FRight->addLayout(row, FRightRows++, 1);
            // Stones with a tilt box take two rows. H1 and H2 use rows 0 and 1, V1 rows 2 and 3,
            // V2 rows 4 and 5, which leaves row 6 for the arrangement and row 7 for the offset.
            if (stone.Tilt)
                FRight->addWidget(stone.Tilt, FRightRows++, 1);
        }
        Anordnung =
            AddChoices(QStringLiteral("Anordnung:"), [tile](int v) { tile()->SetAnordnung(TTileParkettAnordnung(v)); });
        // Each picture varies one setting only: these samples keep the default offset, and those
        // of the offset row below keep the default arrangement, whatever the working tile has.
        addTileChoices(
            *Anordnung, &TPatternTileParkett::SetAnordnung, &TPatternTileParkett::Laenge,
            {{"BtnTPaHHVV", tpaHHVV, "Liegende Steine zuerst"}, {"BtnTPaVVHH", tpaVVHH, "Stehende Steine zuerst"}});
        Versatz = AddChoices(QStringLiteral("Versatz:"), [tile](int v) { tile()->SetVersatz(TTileParkettVersatz(v)); });
        addTileChoices(*Versatz, &TPatternTileParkett::SetVersatz, &TPatternTileParkett::Laenge,
                       {{"BtnTPaVersatzOhne", tpvOhne, "Ohne Versatz"},
                        {"BtnTPaVersatzRechts", tpvRechts, "Versatz nach rechts"},
                        {"BtnTPaVersatzLinks", tpvLinks, "Versatz nach links"},
                        {"BtnTPaVersatzUnten", tpvUnten, "Versatz nach unten"},
                        {"BtnTPaVersatzOben", tpvOben, "Versatz nach oben"}});
    }

    // Cells run in columns for an offset up or down: the colours of a list advance column by column.
    QString LineCaption() const override
    {
        // Evaluated each time the pop-up opens, so a change of the tile's settings shows in the
        // caption at the next opening.
        return TileAs<TPatternTileParkett>()->Horizontal() ? QStringLiteral("Reihenweise")
                                                           : QStringLiteral("Spaltenweise");
    }

    void LoadSizes() override { FITPaLaenge->SetValue(TileAs<TPatternTileParkett>()->Laenge() / 10.0); }

    void LoadChoices() override
    {
        const auto* tile = TileAs<TPatternTileParkett>();
        Anordnung->Show(int(tile->Anordnung()));
        Versatz->Show(int(tile->Versatz()));
        // The flags come from the same fills that the two tilt boxes write to: V1 to the first, V2
        // to the second.
        LoadTilt(CBTPaKippenV1, tile->FuellungV1());
        LoadTilt(CBTPaKippenV2, tile->FuellungV2());
    }

private:
    TFloatInput* FITPaLaenge = nullptr;
    TMyCheckBox* CBTPaKippenV1 = nullptr;
    TMyCheckBox* CBTPaKippenV2 = nullptr;
    std::unique_ptr<TChoiceButtons> Anordnung;
    std::unique_ptr<TChoiceButtons> Versatz;
};

} // namespace

// Hands over one tab object per tile kind; no controls are made yet, as that waits for Create. The
// kind given here has to match the one in the tab's constructor, since the tab edits the working
// tile of its own FKind.
void InstallTilesPage()
{
    SetTileSheetHook(pttRechteck, std::make_unique<TRechteckTab>());
    SetTileSheetHook(pttRaute, std::make_unique<TRauteTab>());
    SetTileSheetHook(pttSechseck, std::make_unique<TSechseckTab>());
    SetTileSheetHook(pttAchteck, std::make_unique<TAchteckTab>());
    SetTileSheetHook(pttEllenbogen, std::make_unique<TEllenbogenTab>());
    SetTileSheetHook(pttParkett, std::make_unique<TParkettTab>());
}
