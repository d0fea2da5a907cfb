// The frame-field frame: line, picture, symbol and pattern frame pages over the live frame field.
#include "properties/frames/fraobjrahmen.h"

#include "drawing/gradientsegments.h"
#include "drawing/metafile/metafile.h"
#include "drawing/mygraphics.h"
#include "editors/imagesource/imagesourceservices.h"
#include "editors/fill/fillcontrols.h"
#include "fields/frames/feldrahmen.h"
#include "fields/frames/rahmensymbole.h"
#include "fields/frames/rmusterinfo.h"
#include "foundation/format.h"
#include "foundation/systemservices.h"
#include "fills/passepartout/shapeinfo.h"
#include "foundation/zentral.h"
#include "outlines/frames/rahmeninfos.h"
#include "properties/dialogs/dlgfarbenmuster.h"
#include "properties/dialogs/dlgrahmenmuster.h"
#include "properties/dialogs/dlgrahmenzeichen.h"
#include "properties/dialogs/dlgshapeinfo.h"
#include "properties/frames/fralinien.h"
#include "properties/frames/framekit.h"
#include "properties/frames/frainnerefuellung.h"
#include "properties/frames/samplecombo.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "widgets/datacombobox.h"
#include "widgets/gridcolumns.h"
#include "widgets/inputgrid.h"
#include "widgets/myimagelist.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"
#include "widgets/paintbox.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace framekit;

namespace {

// Indexed by the page index of PCRahmen, which is also the value cast to TRahmenType. The four
// entries therefore stand in page order: lines, pictures, symbols, pattern. Moving a tab means
// moving its entry here as well.
constexpr int RahmenHelpContexts[4] = {86, 106, 171, 180};

// The values are the column numbers the grid passes to its callbacks as ACol, so they hold only as
// long as buildPatternPage adds its columns in this order: thickness, colour, gradient button,
// distance, pattern, motif button. A column inserted there needs its entry at the same place here.
enum TMusterCol { mcDicke, mcFarbe, mcVerlauf, mcAbstand, mcMuster, mcMotiv };

// A symbol graphic larger than this is no symbol: it is refused before it is read.
constexpr qint64 MaxSymbolGrafikBytes = 64 * 1024 * 1024;

// The glyphs of the grid's two button columns: the gradient colours (234) and the motif (235).
enum TMusterButtonImage { mbiVerlauf, mbiMotiv };

// Paints one 16 x 16 glyph in code on a transparent ground, so the cell's own colour shows around
// it. mbiVerlauf gives a framed three-colour bar, the other value a wave line.
QImage musterButtonImage(TMusterButtonImage Which)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (Which == mbiVerlauf) {
        QLinearGradient gradient(1, 0, 15, 0);
        gradient.setColorAt(0.0, QColor(0xE0, 0x20, 0x20));
        gradient.setColorAt(0.5, QColor(0xF0, 0xD0, 0x20));
        gradient.setColorAt(1.0, QColor(0x20, 0x90, 0x30));
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.setBrush(gradient);
        // The half-pixel offsets put the one-pixel outline on pixel centres. At whole coordinates
        // antialiasing would smear it over two pixels.
        p.drawRect(QRectF(1.5, 4.5, 13, 7));
    } else {
        QPainterPath wave;
        wave.moveTo(1, 8);
        wave.cubicTo(3, 2, 5, 2, 8, 8);
        wave.cubicTo(11, 14, 13, 14, 15, 8);
        p.setPen(QPen(QColor(0x20, 0x3A, 0x78), 2));
        p.drawPath(wave);
    }
    return image;
}

// One list for all instances of the frame, filled on the first call and kept until the program
// ends, so the address handed to a grid stays valid.
TCustomImageList& musterButtonImages()
{
    static TCustomImageList images(16, 16);
    if (images.Count() == 0) {
        // The order of the two Add calls must follow TMusterButtonImage, because buttonColumn uses
        // the enum value as the image index.
        images.Add(musterButtonImage(mbiVerlauf));
        images.Add(musterButtonImage(mbiMotiv));
    }
    return images;
}

// The grid carries its rows as void pointers. reloadMuster fills them with the objects from the
// field's MusterInfos list, and this cast takes them back, so a write through the result changes
// the field itself.
TRMusterInfo* musterOf(void* Item)
{
    return static_cast<TRMusterInfo*>(Item);
}

// Weighted brightness from 0 to 255; the alpha byte is ignored. The weights 77, 151 and 28 add up
// to 256, so the shift by 8 divides by their sum: white gives 255 and 0xC0C0C0 gives 192.
int rahmenBrightness(uint32_t Color)
{
    return int((((Color >> 16) & 0xFF) * 77 + ((Color >> 8) & 0xFF) * 151 + (Color & 0xFF) * 28) >> 8);
}

// A 48-pixel sample that paints through a callback with its rectangle.
TPaintBox* samplePaintBox(QWidget* Parent, std::function<void(QPainter&, const QRect&)> Paint)
{
    auto* box = new TPaintBox(Parent);
    box->setFixedSize(48, 48);
    // The callback belongs to the box it captures, so the raw pointer cannot outlive the box. The
    // rectangle is asked for at each paint and not fixed when the box is made.
    box->OnPaint = [box, Paint = std::move(Paint)](QPainter& P) { Paint(P, box->rect()); };
    return box;
}

} // namespace

// Draws seven squares in a row whose sizes show how the symbols change along a side. The W kinds
// look the same as the plain kinds here. With a height d of 14, rsvKleiner gives 14, 12, 10, 8, 6,
// 4, 2 and rsvGroesser the reverse; rsvIKleiner gives 14, 12, 10, 8, 10, 12, 14 and rsvIGroesser
// gives 8, 10, 12, 14, 12, 10, 8.
void DrawVarGroesse(QPainter& Canvas, const TRect& Rect, int Kind, const QColor& Color)
{
    // Four pixels go off at the top and the bottom, so a rectangle 22 pixels high leaves squares
    // of at most 14.
    QRect r = Rect.toQRect().adjusted(2, 4, -2, -4);
    const int d = r.height();
    QRect square(r.left(), r.top(), d, d);
    // Steps per move: index 0 is the move after the first square.
    auto step = [Kind](int Move) {
        switch (Kind) {
        case rsvIKleiner: return Move < 3 ? -1 : 1;
        case rsvIGroesser: return Move < 3 ? 1 : -1;
        case rsvWKleiner:
        case rsvKleiner: return -1;
        case rsvWGroesser:
        case rsvGroesser: return 1;
        default: return 0;
        }
    };
    // Growing rows must start small enough to end at full height. Six growing moves add 2 pixels
    // each, so the square starts 12 smaller (6 on each side); three growing moves need 6 (3 on
    // each side).
    if (Kind == rsvIGroesser)
        square.adjust(3, 3, -3, -3);
    else if (Kind == rsvWGroesser || Kind == rsvGroesser)
        square.adjust(6, 6, -6, -6);
    for (int i = 0; i < 7; ++i) {
        Canvas.fillRect(square, Color);
        const int s = step(i);
        // The move uses the width before the size changes, and the change then works on all four
        // sides, which keeps the squares on one centre line. The gap is 2 pixels for equal
        // squares, 3 when shrinking and 1 when growing.
        square.translate(square.width() + 2, 0);
        square.adjust(-s, -s, s, s);
    }
}

// Shows a line's colour in a grid cell: a gradient line as its colour bands, any other line as a
// strip of its single colour. A line marked Colored but with an empty colour list is drawn as a
// single-colour line.
void DrawMusterFarbe(QPainter& Canvas, const TRect& Rect, const TRMusterInfo& Info)
{
    const QRect cell = Rect.toQRect().adjusted(2, 2, -2, -2);
    if (Info.Colored && !Info.Colors.empty()) {
        FillChequerboard(Canvas, cell);
        const std::vector<TARGB> colors = MusterBandColors(Info);
        const int count = int(colors.size());
        // The widest band, up to 40 pixels, with which all bands fit: three bands in a cell 80
        // pixels wide get 26 each, since 3 x 27 = 81 is too much. The width stops at 1, and the
        // clip rectangle cuts off whatever still does not fit.
        int w = 40;
        while (w > 1 && count * w > cell.width())
            --w;
        Canvas.save();
        Canvas.setClipRect(cell);
        DrawGradientSegments(Canvas, QRectF(cell.left(), cell.top(), count * w, cell.height()), colors, 0, count);
        Canvas.restore();
        return;
    }
    // Only a fully opaque colour gets a white ground; any lower alpha gets the chequerboard, so
    // the transparency can be seen through the strip.
    if ((Info.Farbe >> 24) == 0xFF)
        Canvas.fillRect(cell, Qt::white);
    else
        FillChequerboard(Canvas, cell);
    const int y = cell.center().y();
    Canvas.fillRect(QRect(cell.left() + 4, y - 5, cell.width() - 8, 10), QColor::fromRgba(Info.Farbe));
}

// Builds the four pages first and attaches the page handler last, so the first page selection
// writes nothing. No field is bound yet: until SetInfos is called, the handlers find FFeld null
// and return.
TFraObjRahmen::TFraObjRahmen(QWidget* Parent) : QWidget(Parent), MsgRangeError(this), MsgGrafikFehler(this)
{
    setObjectName(QStringLiteral("FraObjRahmen"));
    SetupRangeError(MsgRangeError, false);
    MsgGrafikFehler.SetDialogType(mtError);
    MsgGrafikFehler.SetTitle(QStringLiteral("Grafik nicht lesbar!"));
    // The placeholder takes the file name that GrafikClick passes to ExecuteParams.
    MsgGrafikFehler.SetInfo({QStringLiteral("Die Datei \"%s\""), QStringLiteral("enthält keine lesbare Grafik.")});
    MsgGrafikFehler.SetBtnSystem({mbOK});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PCRahmen = Named(new TMyPageControl(this), "PCRahmen");
    // Where the width does not hold the four tabs, they take two rows.
    PCRahmen->SetMultiLine(true);
    auto page = [this](const char* Name, const QString& Caption) {
        auto* sheet = Named(new TMyTabSheet(PCRahmen), Name);
        sheet->SetCaption(Caption);
        return sheet;
    };
    // The order in which the sheets are created gives their page index, and that index is stored
    // in the field as its TRahmenType. RahmenHelpContexts and SetInfos count in the same order.
    TSRaLinien = page("TSRaLinien", QStringLiteral("Linien-Rahmen"));
    TSRaBild = page("TSRaBild", QStringLiteral("Bilder-Rahmen"));
    TSSymbol = page("TSSymbol", QStringLiteral("Symbol-Rahmen"));
    TSRaMuster = page("TSRaMuster", QStringLiteral("Muster-Rahmen"));
    outer->addWidget(PCRahmen);
    buildLinesPage();
    buildPicturePage();
    buildSymbolPage();
    buildPatternPage();
    PCRahmen->SetActivePage(TSRaLinien);
    FixPanelFrameSize(this);
    FitHeightToShownPages(this);

    PCRahmen->OnChange = [this](QObject*) {
        // Not guarded: loading selects pages only while the change guard holds the event back below.
        if (!FFeld || !PCRahmen->ActivePage())
            return;
        // The clamp keeps the index valid both for the table of help contexts and for the cast to
        // TRahmenType.
        const int index = std::clamp(PCRahmen->ActivePage()->PageIndex(), 0, 3);
        if (FUpdating)
            return;
        // Choosing a tab is more than a change of view: it makes that kind the frame of the field.
        // The field must have the new kind before the inner fill reads it again and before the
        // change is reported.
        FFeld->SetRahmenType(TRahmenType(index));
        SetHelpContext(this, RahmenHelpContexts[index]);
        if (OnHelpContext)
            OnHelpContext(this, RahmenHelpContexts[index]);
        // The inner-fill frame works on the same field and loads it again after the change of
        // kind. It is optional: SetInfos may have been given none.
        if (FInnereFuellung)
            FInnereFuellung->SetInfos(FFeld);
        DoRahmenChanged();
    };
}

// The way to the shared message for the line page and the pattern grid, whose range events carry
// the limits as text. The single inputs of the other pages are tied to the same message through
// ShowRangeError.
void TFraObjRahmen::RangeError(const QString& Min, const QString& Max)
{
    MsgRangeError.ExecuteParams(QStringList{Min, Max});
}

// Changes on all four pages are reported through here. While FUpdating is set nothing goes out, so
// handlers without a guard of their own may run during SetInfos: they write back the value just
// loaded, and the owner hears nothing.
void TFraObjRahmen::DoRahmenChanged()
{
    if (!FUpdating && OnRahmenChanged)
        OnRahmenChanged(this);
}

// The line page is a frame of its own that edits the infos SetInfos hands to it. Here it only gets
// its list of shapes and its ways to report changes and range errors.
void TFraObjRahmen::buildLinesPage()
{
    auto* layout = new QVBoxLayout(TSRaLinien);
    layout->setContentsMargins(2, 2, 2, 2);
    FraRahmenLinien = new TFraRahmenLinien(TSRaLinien);
    layout->addWidget(FraRahmenLinien);
    // The number is the shape's identity and travels as the item's data. The list is sorted for
    // the user, so the position says nothing about the number: the fourth entry is 23, the sixth
    // is 3.
    const std::pair<const char*, int> forms[] = {{"Rechteck", 0},
                                                 {"Abgerundetes Rechteck", 1},
                                                 {"Abgeflachtes Rechteck (Achteck)", 2},
                                                 {"Kissen (Seiten mit. Aus-/Einbuchtungen)", 23},
                                                 {"Zylinder (2D)", 24},
                                                 {"Oval", 3},
                                                 {"Ellipse", 4},
                                                 {"Sechseck, liegend", 6},
                                                 {"Sechseck, stehend", 7}};
    for (const auto& [caption, form] : forms)
        FraRahmenLinien->CBRahmenTyp->AddItem(QString::fromUtf8(caption), reinterpret_cast<void*>(qintptr(form)));
    FraRahmenLinien->SetOnChange([this](QObject*) { DoRahmenChanged(); });
    FraRahmenLinien->SetOnRangeError(
        [this](QObject*, const QString& Min, const QString& Max, const QString&) { RangeError(Min, Max); });
}

// Builds the picture page: a group for the look and the width, a group for the filling, then the
// handlers that write each choice straight into the field and report it.
void TFraObjRahmen::buildPicturePage()
{
    auto* layout = new QVBoxLayout(TSRaBild);
    auto* darstellung = new TOrvGroupBox(TSRaBild);
    darstellung->setTitle(QStringLiteral("Darstellung:"));
    auto* d = new QGridLayout(darstellung);
    RBBRaFlach = Named(new TMyRadioButton(darstellung), "RBBRaFlach");
    RBBRaFlach->setText(QStringLiteral("flach"));
    RBBRaErhoben = Named(new TMyRadioButton(darstellung), "RBBRaErhoben");
    RBBRaErhoben->setText(QStringLiteral("erhoben"));
    RBBRaVertieft = Named(new TMyRadioButton(darstellung), "RBBRaVertieft");
    RBBRaVertieft->setText(QStringLiteral("vertieft"));
    d->addWidget(RBBRaFlach, 0, 0);
    d->addWidget(RBBRaErhoben, 0, 1);
    d->addWidget(RBBRaVertieft, 0, 2);
    d->addWidget(Label(darstellung, QStringLiteral("Rahmen-Breite:")), 1, 0);
    // The ranges and the field count in tenths of a millimetre while the input shows millimetres,
    // hence the division here and the factor 10 in the handler: 2.5 in the box is 25 in the field.
    FIBRaBreite =
        FloatInput(darstellung, "FIBRaBreite", RahmenBreiteRange.Min / 10.0, RahmenBreiteRange.Max / 10.0, 0.1, 1);
    d->addWidget(FIBRaBreite, 1, 1);
    d->addWidget(Label(darstellung, QStringLiteral("mm")), 1, 2);
    layout->addWidget(darstellung);

    auto* fuellung = new TOrvGroupBox(TSRaBild);
    fuellung->setTitle(QStringLiteral("Füllung des Rahmens:"));
    auto* f = new QGridLayout(fuellung);
    RBBRaKeine = Named(new TMyRadioButton(fuellung), "RBBRaKeine");
    RBBRaKeine->setText(QStringLiteral("Keine"));
    RBBRaFarbe = Named(new TMyRadioButton(fuellung), "RBBRaFarbe");
    RBBRaFarbe->setText(QStringLiteral("Farbe:"));
    RBBRaMuster = Named(new TMyRadioButton(fuellung), "RBBRaMuster");
    RBBRaMuster->setText(QStringLiteral("Muster:"));
    CBBRaFarbe = Named(new TOrvColorBox(fuellung), "CBBRaFarbe");
    CBBRaFarbe->setFixedSize(120, 30);
    MBBRaMuster = Named(new TGPMusterBox(fuellung), "MBBRaMuster");
    MBBRaMuster->SetAutoLoad(true);
    MBBRaMuster->SetBtnWidth(90);
    MBBRaMuster->setMinimumSize(241, 34);
    f->addWidget(RBBRaKeine, 0, 0);
    f->addWidget(RBBRaFarbe, 1, 0);
    f->addWidget(CBBRaFarbe, 1, 1, Qt::AlignLeft);
    f->addWidget(RBBRaMuster, 2, 0);
    f->addWidget(MBBRaMuster, 2, 1);
    layout->addWidget(fuellung);
    layout->addStretch(1);

    // Ties one radio button to one write. A choice toggles two buttons, the old one off and the
    // new one on; only the one going on gets past the test, so each choice is written and reported
    // once.
    auto radio = [this](TMyRadioButton* Button, auto Write) {
        connect(Button, &QRadioButton::toggled, this, [this, Write](bool Checked) {
            if (!Checked || !FFeld)
                return;
            Write();
            DoRahmenChanged();
        });
    };
    radio(RBBRaFlach, [this] { FFeld->SetBilderRahmenType(brtFlach); });
    radio(RBBRaErhoben, [this] { FFeld->SetBilderRahmenType(brtErhoben); });
    radio(RBBRaVertieft, [this] { FFeld->SetBilderRahmenType(brtVertieft); });
    radio(RBBRaKeine, [this] {
        FFeld->SetBilderRahmenFuellung(fueKeine);
        UpdateFuellungControls();
    });
    radio(RBBRaFarbe, [this] {
        // The plain colour is stored as the fill kind fueVerlauf; SetInfos checks this button for
        // the same kind.
        FFeld->SetBilderRahmenFuellung(fueVerlauf);
        UpdateFuellungControls();
    });
    radio(RBBRaMuster, [this] {
        FFeld->SetBilderRahmenFuellung(fueMuster);
        UpdateFuellungControls();
    });
    FIBRaBreite->OnRangeError = ShowRangeError(MsgRangeError);
    FIBRaBreite->OnChangeValue = [this](QObject*) {
        if (FUpdating || !FFeld)
            return;
        // Rounded and not cut off: a value a hair below its tenth, such as 0.7999999, gives
        // 7.999999 and would otherwise be stored as 7 instead of 8.
        FFeld->SetBilderRahmenBreite(int(std::lround(FIBRaBreite->Value() * 10)));
        DoRahmenChanged();
    };
    // The picture frame's colour has no opacity.
    CBBRaFarbe->OnBtnClick = [](QObject* Sender, TColor& Color, uint8_t& Alpha, bool& Changed) {
        Alpha = 255;
        AskFillColor(Sender, Color, Alpha, Changed);
        // Set a second time because the dialog gets Alpha by reference and may come back with
        // another opacity.
        Alpha = 255;
    };
    CBBRaFarbe->OnChanged = [this](QObject*) {
        if (!FFeld)
            return;
        // The box holds a colour with alpha, the field one without: 0xFF203A78 is stored as
        // 0x203A78. SetInfos puts the opaque alpha byte back on.
        FFeld->SetBilderRahmenFarbe(TColor(CBBRaFarbe->GPColor() & 0xFFFFFF));
        DoRahmenChanged();
    };
    MBBRaMuster->OnChange = [this](QObject*) {
        // SetInfos sets the path and reloads the list before it reads the field's pattern name. An
        // event let through at that time could overwrite the name before it has been read.
        if (FUpdating || !FFeld)
            return;
        FFeld->SetBilderRahmenName(MBBRaMuster->Text());
        DoRahmenChanged();
    };
}

// Builds the symbol page in two halves: first the controls with the three sheets for characters,
// graphics and shapes, then the handlers. Each sheet has a horizontal symbol and, in a check
// panel, a different one for the vertical sides. The previews fetch their data when they paint, so
// after a change an update() of the preview is enough.
void TFraObjRahmen::buildSymbolPage()
{
    auto* layout = new QGridLayout(TSSymbol);
    layout->addWidget(Label(TSSymbol, QStringLiteral("Symbolgröße:")), 0, 0);
    // Each entry drawn as its seven squares.
    CBSRVarGroesse = Named<QComboBox>(new TSampleCombo(
                                          TSSymbol,
                                          [](QPainter& Canvas, int Index, const QRect& Rect, const QColor& FontColor) {
                                              DrawVarGroesse(Canvas, TRect::fromQRect(Rect), Index, FontColor);
                                          },
                                          22, RSVarGroesseLast + 1),
                                      "CBSRVarGroesse");
    layout->addWidget(CBSRVarGroesse, 0, 1, 1, 2);
    PnSRMinGroesse = Named(new TOrvPanel(TSSymbol), "PnSRMinGroesse");
    PnSRMinGroesse->SetBevelOuter(bvNone);
    PnSRMinGroesse->SetTransparent(true);
    auto* min = new QHBoxLayout(PnSRMinGroesse);
    min->setContentsMargins(0, 0, 0, 0);
    min->addWidget(Label(PnSRMinGroesse, QStringLiteral("Verkleinerung:")));
    IISRMinGroesse = IntInput(PnSRMinGroesse, "IISRMinGroesse", SymbolGroesseRange.Min, SymbolGroesseRange.Max, 1);
    IISRMinGroesse->SetValue(50);
    min->addWidget(IISRMinGroesse);
    min->addWidget(Label(PnSRMinGroesse, QStringLiteral("%")));
    min->addStretch(1);
    layout->addWidget(PnSRMinGroesse, 1, 0, 1, 3);
    layout->addWidget(Label(TSSymbol, QStringLiteral("Abstand der Symbole: ")), 2, 0);
    FISRMinAbstand =
        FloatInput(TSSymbol, "FISRMinAbstand", SymbolAbstandRange.Min / 10.0, SymbolAbstandRange.Max / 10.0, 0.1, 1);
    layout->addWidget(FISRMinAbstand, 2, 1);
    layout->addWidget(Label(TSSymbol, QStringLiteral("mm")), 2, 2);
    auto* ganze = new TOrvGroupBox(TSSymbol);
    ganze->setTitle(QStringLiteral("Damit nur ganze Symbole ausgegeben werden ..."));
    auto* g = new QVBoxLayout(ganze);
    RBVarAbstand = Named(new TMyRadioButton(ganze), "RBVarAbstand");
    RBVarAbstand->setText(QStringLiteral("... die Abstände der Symbole ggf. vergrößern."));
    RBFixAbstand = Named(new TMyRadioButton(ganze), "RBFixAbstand");
    RBFixAbstand->setText(QStringLiteral("... die Breite bzw. die Höhe des Rahmens verkleinern."));
    g->addWidget(RBVarAbstand);
    g->addWidget(RBFixAbstand);
    layout->addWidget(ganze, 3, 0, 1, 3);
    CBSRSpiegeln = Named(new TMyCheckBox(TSSymbol), "CBSRSpiegeln");
    CBSRSpiegeln->setText(QStringLiteral("Symbole drehen"));
    layout->addWidget(CBSRSpiegeln, 4, 0, 1, 3);

    PCSymbole = Named(new TMyPageControl(TSSymbol), "PCSymbole");
    auto sheet = [this](const char* Name, const QString& Caption) {
        auto* s = Named(new TMyTabSheet(PCSymbole), Name);
        s->SetCaption(Caption);
        return s;
    };
    // As with the outer tabs, the page index is stored in the field, here as TRSymbolArt, so these
    // three sheets must stay in the order of that enum.
    TSZeichen = sheet("TSZeichen", QStringLiteral("Zeichen"));
    TSGrafik = sheet("TSGrafik", QStringLiteral("Grafiken"));
    TSShape = sheet("TSShape", QStringLiteral("Shapes"));
    layout->addWidget(PCSymbole, 5, 0, 1, 3);
    layout->setRowStretch(6, 1);

    auto button = [](QWidget* Parent, const char* Name) {
        return Named(new QPushButton(QStringLiteral("Auswählen ..."), Parent), Name);
    };
    auto checkPanel = [](QWidget* Parent, const char* Name) {
        auto* panel = Named(new TOrvCheckPanel(Parent), Name);
        panel->SetCaption(QStringLiteral("vertikal anders:"));
        panel->setMinimumHeight(80);
        return panel;
    };
    auto charPreview = [this](QWidget* Parent, const char* Name, bool Vertical) {
        return Named<QWidget>(
            samplePaintBox(
                Parent,
                [this, Vertical](QPainter& P, const QRect& R) {
                    // Read from the field at each paint, so the preview follows a newly bound
                    // field and paints just a white square when there is none.
                    const TRSFontChar* c = !FFeld ? nullptr : Vertical ? FFeld->SFontCharV() : FFeld->SFontCharH();
                    if (!c) {
                        P.fillRect(R, Qt::white);
                        return;
                    }
                    // A vertical character that is not switched on is still shown, but in grey.
                    // The check panel is looked at only for the vertical preview, which is created
                    // inside that panel and so after it.
                    const bool greyed = Vertical && !CPSRZVertikal->Checked();
                    const uint32_t color = greyed ? 0xFFC0C0C0 : c->FontColor();
                    // Light characters get a grey ground, since they would vanish on white. The
                    // limit lets the grey of the switched-off sample, brightness 192, just keep
                    // its white ground, while pure yellow with 227 gets the grey one.
                    P.fillRect(R, rahmenBrightness(color) < 193 ? QColor(Qt::white) : QColor(0x80, 0x80, 0x80));
                    // Drawn as the frame draws it: look-alikes for an uninstalled symbol font.
                    const TFrameGlyph glyph = FrameGlyph(c->FontName(), c->Char().unicode());
                    QFont font(glyph.Family);
                    font.setPointSizeF(10);
                    P.setFont(font);
                    P.setPen(QColor::fromRgba(color));
                    P.drawText(R, Qt::AlignCenter, QString(glyph.Shown));
                }),
            Name);
    };
    auto* zeichen = new QHBoxLayout(TSZeichen);
    PBSRZeichenH = charPreview(TSZeichen, "PBSRZeichenH", false);
    BtnSRZeichenH = button(TSZeichen, "BtnSRZeichenH");
    CPSRZVertikal = checkPanel(TSZeichen, "CPSRZVertikal");
    auto* zv = new QHBoxLayout(CPSRZVertikal);
    zv->setContentsMargins(8, 22, 8, 4);
    PBSRZeichenV = charPreview(CPSRZVertikal, "PBSRZeichenV", true);
    BtnSRZeichenV = button(CPSRZVertikal, "BtnSRZeichenV");
    zv->addWidget(PBSRZeichenV);
    zv->addWidget(BtnSRZeichenV);
    zeichen->addWidget(PBSRZeichenH);
    zeichen->addWidget(BtnSRZeichenH);
    zeichen->addWidget(CPSRZVertikal, 1);

    auto sizeInput = [](QWidget* Parent, const char* Name) {
        TFloatInput* input =
            FloatInput(Parent, Name, SymbolGrafikRange.Min / 10.0, SymbolGrafikRange.Max / 10.0, 0.1, 1);
        input->SetShowButtons(false);
        return input;
    };
    auto grafikPreview = [this](QWidget* Parent, const char* Name, bool Vertical) {
        return Named<QWidget>(
            samplePaintBox(Parent,
                           [this, Vertical](QPainter& P, const QRect& R) {
                               P.fillRect(R, Qt::white);
                               // Drawn from the frame's working copy and not from the field: the
                               // copy stays when the vertical graphic is switched off and the
                               // field has given its own up, so the picture remains visible.
                               const QByteArray& grafik = Vertical ? FGrafikV : FGrafikH;
                               if (grafik.isEmpty())
                                   return;
                               TMyGraphics graphics(&P, false, true);
                               DrawMetafile(&graphics, grafik,
                                            TGPRectF(float(R.x()), float(R.y()), float(R.width()), float(R.height())),
                                            true, QString());
                           }),
            Name);
    };
    // Makes the width and height inputs of one graphic in a panel that can be enabled as a whole.
    // The two inputs come back through the pointer references, which are the members the handlers
    // and SetInfos use later.
    auto sizePanel = [&](QWidget* Parent, const char* Name, TFloatInput*& Breite, TFloatInput*& Hoehe,
                         const char* BreiteName, const char* HoeheName) {
        auto* panel = Named(new TOrvPanel(Parent), Name);
        // A container only: no edge nor ground of its own, which showed as a stray frame while it is disabled.
        panel->SetBevelOuter(bvNone);
        panel->SetTransparent(true);
        auto* grid = new QGridLayout(panel);
        grid->setContentsMargins(0, 0, 0, 0);
        Breite = sizeInput(panel, BreiteName);
        Hoehe = sizeInput(panel, HoeheName);
        grid->addWidget(Label(panel, QStringLiteral("Breite:")), 0, 0);
        grid->addWidget(Breite, 0, 1);
        grid->addWidget(Label(panel, QStringLiteral("Höhe:")), 1, 0);
        grid->addWidget(Hoehe, 1, 1);
        return panel;
    };
    // Two rows: the horizontal graphic with its sizes, then the vertical one in its check panel.
    auto* grafikPage = new QVBoxLayout(TSGrafik);
    auto* grafik = new QHBoxLayout;
    grafikPage->addLayout(grafik);
    PBSRGrafikH = grafikPreview(TSGrafik, "PBSRGrafikH", false);
    PnSRGrafikH = sizePanel(TSGrafik, "PnSRGrafikH", FISRBreiteH, FISRHoeheH, "FISRBreiteH", "FISRHoeheH");
    BtnSRGrafikH = button(TSGrafik, "BtnSRGrafikH");
    CPSRGVertikal = checkPanel(TSGrafik, "CPSRGVertikal");
    auto* gv = new QHBoxLayout(CPSRGVertikal);
    gv->setContentsMargins(8, 22, 8, 4);
    PBSRGrafikV = grafikPreview(CPSRGVertikal, "PBSRGrafikV", true);
    PnSRGrafikV = sizePanel(CPSRGVertikal, "PnSRGrafikV", FISRBreiteV, FISRHoeheV, "FISRBreiteV", "FISRHoeheV");
    BtnSRGrafikV = button(CPSRGVertikal, "BtnSRGrafikV");
    gv->addWidget(PBSRGrafikV);
    gv->addWidget(PnSRGrafikV);
    gv->addWidget(BtnSRGrafikV);
    gv->addStretch(1);
    grafik->addWidget(PBSRGrafikH);
    grafik->addWidget(PnSRGrafikH);
    grafik->addWidget(BtnSRGrafikH);
    grafik->addStretch(1);
    grafikPage->addWidget(CPSRGVertikal);

    auto shapePreview = [this](QWidget* Parent, const char* Name, bool Vertical) {
        return Named<QWidget>(
            samplePaintBox(
                Parent,
                [this, Vertical](QPainter& P, const QRect& R) {
                    P.fillRect(R, Qt::white);
                    TShapeInfo* info = !FFeld ? nullptr : Vertical ? FFeld->SShapeInfoV() : FFeld->SShapeInfoH();
                    if (!info)
                        return;
                    TMyGraphics graphics(&P, false, true);
                    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
                    // As with the characters, a vertical shape that is not switched on is drawn
                    // greyed and not left out.
                    const bool greyed = Vertical && !CPSRSVertikal->Checked();
                    info->Draw(&graphics, TGPRectF(float(R.x()), float(R.y()), float(R.width()), float(R.height())),
                               greyed);
                }),
            Name);
    };
    auto* shape = new QHBoxLayout(TSShape);
    PBSRShapeH = shapePreview(TSShape, "PBSRShapeH", false);
    BtnSRShapeH = button(TSShape, "BtnSRShapeH");
    CPSRSVertikal = checkPanel(TSShape, "CPSRSVertikal");
    auto* sv = new QHBoxLayout(CPSRSVertikal);
    sv->setContentsMargins(8, 22, 8, 4);
    PBSRShapeV = shapePreview(CPSRSVertikal, "PBSRShapeV", true);
    BtnSRShapeV = button(CPSRSVertikal, "BtnSRShapeV");
    sv->addWidget(PBSRShapeV);
    sv->addWidget(BtnSRShapeV);
    shape->addWidget(PBSRShapeH);
    shape->addWidget(BtnSRShapeH);
    shape->addWidget(CPSRSVertikal, 1);

    // Handlers.
    for (TCustomInput* input : std::initializer_list<TCustomInput*>{IISRMinGroesse, FISRMinAbstand, FISRBreiteH,
                                                                    FISRHoeheH, FISRBreiteV, FISRHoeheV})
        input->OnRangeError = ShowRangeError(MsgRangeError);
    PCSymbole->OnChange = [this](QObject*) {
        if (FUpdating || !FFeld || !PCSymbole->ActivePage())
            return;
        FFeld->SetSymbolArt(TRSymbolArt(std::clamp(PCSymbole->ActivePage()->PageIndex(), 0, 2)));
        // Reads the symbol kind from the field, so it has to come after SetSymbolArt.
        updateSpiegelnCaption();
        DoRahmenChanged();
    };
    connect(CBSRSpiegeln, &QCheckBox::toggled, this, [this](bool Checked) {
        if (!FFeld)
            return;
        FFeld->SetSSpiegeln(Checked);
        DoRahmenChanged();
    });
    connect(CBSRVarGroesse, &QComboBox::currentIndexChanged, this, [this](int Index) {
        // A combo box without a current entry reports the index -1, which is no size pattern and
        // must not reach the field.
        if (FUpdating || !FFeld || Index < 0)
            return;
        FFeld->SetSVarGroesse(TRSVarGroesse(std::clamp(Index, 0, int(RSVarGroesseLast))));
        // Equal symbols have no smallest size, so the reduction can be set only for the other
        // patterns. SetInfos applies the same rule.
        PnSRMinGroesse->SetEnabled(Index != rsvGleich);
        DoRahmenChanged();
    });
    IISRMinGroesse->OnChangeValue = [this](QObject*) {
        if (FUpdating || !FFeld)
            return;
        // The box shows by how much the symbols shrink, the field holds what remains: 30 % in the
        // box is stored as 70. SetInfos turns it back the same way.
        FFeld->SetSMinGroesse(100 - IISRMinGroesse->Value());
        DoRahmenChanged();
    };
    FISRMinAbstand->OnChangeValue = [this](QObject*) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetSMinAbstand(int(std::lround(FISRMinAbstand->Value() * 10)));
        DoRahmenChanged();
    };
    connect(RBFixAbstand, &QRadioButton::toggled, this, [this](bool Checked) {
        if (!FFeld)
            return;
        FFeld->SetSFixAbstand(Checked);
        // The pair toggles together: one report for the pair.
        if (Checked)
            DoRahmenChanged();
    });
    connect(RBVarAbstand, &QRadioButton::toggled, this, [this](bool Checked) {
        if (!FFeld)
            return;
        FFeld->SetSFixAbstand(!Checked);
        if (Checked)
            DoRahmenChanged();
    });
    // The picker reports a change only when confirmed.
    auto zeichenPicker = [this](QPushButton* Button, bool Vertical) {
        connect(Button, &QPushButton::clicked, this, [this, Vertical] {
            // Fetched at the click and not when the button is built, because SetInfos can bind
            // another field in the meantime. The dialog gets the field's own object, so nothing
            // has to be copied back after it is confirmed.
            TRSFontChar* c = !FFeld ? nullptr : Vertical ? FFeld->SFontCharV() : FFeld->SFontCharH();
            if (!c)
                return;
            TDlgRahmenZeichen dialog(this);
            if (!dialog.Execute(*c))
                return;
            (Vertical ? PBSRZeichenV : PBSRZeichenH)->update();
            DoRahmenChanged();
        });
    };
    zeichenPicker(BtnSRZeichenH, false);
    zeichenPicker(BtnSRZeichenV, true);
    // Like the character picker, the shape picker reports a change only when confirmed.
    auto shapePicker = [this](QPushButton* Button, bool Vertical) {
        connect(Button, &QPushButton::clicked, this, [this, Vertical] {
            TShapeInfo* info = !FFeld ? nullptr : Vertical ? FFeld->SShapeInfoV() : FFeld->SShapeInfoH();
            if (!info || !TDlgShapeInfo::Execute(*info, false))
                return;
            (Vertical ? PBSRShapeV : PBSRShapeH)->update();
            DoRahmenChanged();
        });
    };
    shapePicker(BtnSRShapeH, false);
    shapePicker(BtnSRShapeV, true);
    connect(BtnSRGrafikH, &QPushButton::clicked, this, [this] { GrafikClick(false); });
    connect(BtnSRGrafikV, &QPushButton::clicked, this, [this] { GrafikClick(true); });
    CPSRZVertikal->OnChecked = [this](QObject*) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetSFontVert(CPSRZVertikal->Checked());
        DoRahmenChanged();
        // The check state decides whether the vertical sample is greyed, so it has to be painted
        // again.
        PBSRZeichenV->update();
    };
    CPSRSVertikal->OnChecked = [this](QObject*) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetSShapeVert(CPSRSVertikal->Checked());
        DoRahmenChanged();
        PBSRShapeV->update();
    };
    CPSRGVertikal->OnChecked = [this](QObject*) {
        if (FUpdating || !FFeld)
            return;
        grafikVertikalChecked(CPSRGVertikal->Checked());
    };
    // One handler for the four size boxes. A new size means a new meta info with the same graphic:
    // the changed extent comes from the box, the other from the present info. With a graphic of
    // 10.0 x 10.0 mm, a width of 12.5 creates it again as 125 x 100 tenths.
    auto metaSize = [this](TFloatInput* Input, bool Vertical, bool Width) {
        Input->OnChangeValue = [this, Input, Vertical, Width](QObject*) {
            // SetInfos fills the boxes while it still reads the sizes through the field's info
            // object. Creating that info again from here in the middle of loading would pull it
            // away, so loading must stop at this test.
            if (FUpdating || !FFeld)
                return;
            TRSMetaInfo* info = Vertical ? FFeld->SMetaInfoV() : FFeld->SMetaInfoH();
            const int value = int(std::lround(Input->Value() * 10));
            if (info) {
                // The graphic and both extents are taken out first, so nothing is read through
                // info any more once the field creates its new one.
                const QByteArray emf = info->EMF();
                const int w = Width ? value : info->Width();
                const int h = Width ? info->Height() : value;
                if (Vertical)
                    FFeld->CreateMetaInfoV(emf, w, h);
                else
                    FFeld->CreateMetaInfoH(emf, w, h);
            } else if (!Vertical) {
                return;
            }
            DoRahmenChanged();
        };
    };
    metaSize(FISRBreiteH, false, true);
    metaSize(FISRHoeheH, false, false);
    metaSize(FISRBreiteV, true, true);
    metaSize(FISRHoeheV, true, false);
}

// Switches the separate vertical graphic on or off. The field keeps no flag for it: the vertical
// meta info exists or it does not. Switching off frees it, but FGrafikV and the size boxes keep
// their contents, so switching on again restores the same graphic at the same size. The caller
// must have made sure that a field is bound.
void TFraObjRahmen::grafikVertikalChecked(bool Checked)
{
    if (FFeld->SMetaInfoV()) {
        PnSRGrafikV->SetEnabled(Checked);
        if (Checked)
            FFeld->CreateMetaInfoV(FGrafikV, FFeld->SMetaInfoV()->Width(), FFeld->SMetaInfoV()->Height());
        else
            FFeld->FreeMetaInfoV();
    } else if (!Checked) {
        PnSRGrafikV->SetEnabled(false);
    } else if (!FGrafikV.isEmpty()) {
        // The way back after switching off: the size comes from the boxes, in tenths, so 12.5 mm
        // by 10.0 mm becomes 125 and 100.
        FFeld->CreateMetaInfoV(FGrafikV, int(std::lround(FISRBreiteV->Value() * 10)),
                               int(std::lround(FISRHoeheV->Value() * 10)));
        PnSRGrafikV->SetEnabled(true);
    } else {
        // The check panel enabled its contents: the sizes wait for a graphic.
        PnSRGrafikV->SetEnabled(false);
    }
    DoRahmenChanged();
}

// Lets the user choose a graphic file, reads and checks it, and hands the bytes to TakeGrafik.
// Without a bound field or without the image services the click does nothing.
void TFraObjRahmen::GrafikClick(bool Vertical)
{
    TImageSourceServices* services = ImageSourceServices();
    if (!FFeld || !services)
        return;
    QString showPath = OldSymbolPath;
    QString fileName;
    const bool chosen =
        services->ChooseGraphicFile(showPath, RSymbolFolder, QStringLiteral("Symbol auswählen:"), fileName);
    // The folder the user left the dialog in is where it opens next time.
    if (!showPath.isEmpty())
        OldSymbolPath = showPath;
    // Tested only after the folder has been kept, so a cancelled dialog leaves its folder behind
    // too.
    if (!chosen)
        return;
    QFile file(fileName);
    QByteArray bytes;
    // The size is compared before anything is read. A file that cannot be opened or is too large
    // leaves bytes empty and so ends in the same message as a file without a metafile.
    if (file.open(QIODevice::ReadOnly) && file.size() <= MaxSymbolGrafikBytes)
        bytes = file.readAll();
    // A file that holds no metafile changes nothing: the working graphic and the field keep theirs.
    if (bytes.isEmpty() || !TMetafile(bytes).IsValid()) {
        MsgGrafikFehler.ExecuteParams(QStringList{QFileInfo(fileName).fileName()});
        return;
    }
    TakeGrafik(bytes, Vertical);
}

// Makes a metafile the working graphic of one direction and puts it into the field. A graphic that
// replaces another takes over its size; the first one starts at 100 x 100 tenths, which is 10.0 mm
// each way. Empty data changes nothing.
void TFraObjRahmen::TakeGrafik(const QByteArray& Metafile, bool Vertical)
{
    if (!FFeld || Metafile.isEmpty())
        return;
    QByteArray& working = Vertical ? FGrafikV : FGrafikH;
    working = Metafile;
    TRSMetaInfo* info = Vertical ? FFeld->SMetaInfoV() : FFeld->SMetaInfoH();
    if (info) {
        // Read before the new meta info is created, so the size of the replaced graphic is carried
        // over.
        const int w = info->Width();
        const int h = info->Height();
        Vertical ? FFeld->CreateMetaInfoV(working, w, h) : FFeld->CreateMetaInfoH(working, w, h);
    } else {
        Vertical ? FFeld->CreateMetaInfoV(working, 100, 100) : FFeld->CreateMetaInfoH(working, 100, 100);
        // Without the guard, setting the boxes could run their handlers, which would create the
        // meta info again and report each time. It ends with this block, so the one report at the
        // end of the method still goes out.
        const QScopedValueRollback<bool> updating(FUpdating, true);
        (Vertical ? FISRBreiteV : FISRBreiteH)->SetValue(10.0);
        (Vertical ? FISRHoeheV : FISRHoeheH)->SetValue(10.0);
    }
    (Vertical ? PnSRGrafikV : PnSRGrafikH)->SetEnabled(true);
    (Vertical ? PBSRGrafikV : PBSRGrafikH)->update();
    DoRahmenChanged();
}

// The same check box and the same field value mean mirroring for graphics and turning for
// characters and shapes, so only the caption changes. Without a field it reads as turning.
void TFraObjRahmen::updateSpiegelnCaption()
{
    CBSRSpiegeln->setText(FFeld && FFeld->SymbolArt() == rsaEMFImage ? QStringLiteral("Symbole spiegeln")
                                                                     : QStringLiteral("Symbole drehen"));
}

// Builds the pattern page around a grid whose rows are the line objects of the field, the
// outermost first. The grid holds pointers only: cell edits go straight into the objects, while
// the buttons change the field's list and then have reloadMuster bind the rows anew.
void TFraObjRahmen::buildPatternPage()
{
    auto* layout = new QVBoxLayout(TSRaMuster);
    auto* gridRow = new QHBoxLayout;
    IGMuster = Named(new TInputGrid(TSRaMuster), "IGMuster");
    IGMuster->SetOptions(igoFixedVertLine | igoFixedHorzLine | igoVertLine | igoHorzLine | igoRowSelect
                         | igoRowIndicator);
    // A row needs a line object in the field behind it, so the grid may not add rows by itself;
    // the buttons below do that.
    IGMuster->SetAutoAppend(false);
    gridRow->addWidget(IGMuster, 1);
    auto* moves = new QVBoxLayout;
    auto move = [this, moves](const char* Name, const QString& Caption, const QString& Hint) {
        auto* b = Named(new QPushButton(Caption, TSRaMuster), Name);
        b->setFixedSize(26, 26);
        b->setToolTip(QStringLiteral("Verschiebt die ausgewählte\n") + Hint);
        moves->addWidget(b);
        return b;
    };
    BtnZumAnfang = move("BtnZumAnfang", QStringLiteral("⤒"), QStringLiteral("Linie an den Anfang (Außen)"));
    BtnNachOben = move("BtnNachOben", QStringLiteral("↑"), QStringLiteral("Linie eine Position höher (nach außen)"));
    BtnNachUnten = move("BtnNachUnten", QStringLiteral("↓"), QStringLiteral("Linie eine Position tiefer (nach innen)"));
    BtnZumEnde = move("BtnZumEnde", QStringLiteral("⤓"), QStringLiteral("Linie an das Ende (Innen)"));
    moves->addStretch(1);
    gridRow->addLayout(moves);
    layout->addLayout(gridRow, 1);
    auto* buttons = new QHBoxLayout;
    BtnMRHinzufuegen = Named(new QPushButton(QStringLiteral("Linie hinzufügen"), TSRaMuster), "BtnMRHinzufuegen");
    BtnMREinfuegen = Named(new QPushButton(QStringLiteral("Linie einfügen"), TSRaMuster), "BtnMREinfuegen");
    BtnMREntfernen = Named(new QPushButton(QStringLiteral("Linie entfernen"), TSRaMuster), "BtnMREntfernen");
    buttons->addWidget(BtnMRHinzufuegen);
    buttons->addWidget(BtnMREinfuegen);
    buttons->addWidget(BtnMREntfernen);
    layout->addLayout(buttons);

    // From here on the order of the columns counts: it has to match TMusterCol.
    TGridColumns& columns = IGMuster->Columns();
    columns.BeginUpdate();
    // A column for millimetres with one decimal. The limits arrive already divided by ten, while
    // the line objects hold tenths.
    auto floatColumn = [&](const QString& Caption, double Min, double Max) {
        TGridColumn* c = columns.Add();
        c->SetCaption(Caption);
        c->SetGridColType(gctFloatInput);
        c->SetCellAlignment(taRightJustify);
        c->SetMinValue(Min);
        c->SetMaxValue(Max);
        c->SetIncrement(0.1);
        c->SetPrecision(1);
        c->SetCheckRange(true);
        c->SetWidth(56);
    };
    IGMuster->SetEnabledImages(&musterButtonImages());
    auto buttonColumn = [&](TMusterButtonImage Image) {
        TGridColumn* c = columns.Add();
        c->SetGridColType(gctButton);
        c->SetCaption(QString());
        c->SetEnabledIndex(Image);
        c->SetDisabledIndex(Image);
        c->SetWidth(22);
    };
    floatColumn(QStringLiteral("Dicke"), RMusterDickeRange.Min / 10.0, RMusterDickeRange.Max / 10.0);
    // Narrow enough that both button columns fit the panel without scrolling.
    TGridColumn* farbe = columns.Add();
    farbe->SetCaption(QStringLiteral("Farbe"));
    farbe->SetGridColType(gctColorBox);
    farbe->SetWidth(84);
    buttonColumn(mbiVerlauf);
    floatColumn(QStringLiteral("Abstand"), RMusterAbstandRange.Min / 10.0, RMusterAbstandRange.Max / 10.0);
    TGridColumn* muster = columns.Add();
    muster->SetCaption(QStringLiteral("Muster"));
    muster->SetGridColType(gctFixText);
    muster->SetAutoSizing(true);
    muster->SetWidth(80);
    buttonColumn(mbiMotiv);
    columns.EndUpdate();

    // Gives text for the two measure columns only: a Dicke of 25 reads 2.5 mm. For the other
    // columns, and for a row without an object, OK stays false.
    IGMuster->OnGetText = [](QObject*, int ACol, int, void* Item, QString& Text, bool& OK) {
        OK = Item && (ACol == mcDicke || ACol == mcAbstand);
        if (OK)
            Text = Format(QStringLiteral("%.1f mm"),
                          {double(ACol == mcDicke ? musterOf(Item)->Dicke : musterOf(Item)->Abstand) / 10});
    };
    // The editor's counterpart to the text: the same value as a bare number in millimetres. Only
    // the two float columns are edited this way, so whatever is not the thickness is the distance.
    IGMuster->OnGetFloat = [](QObject*, int ACol, int, void* Item, double& Value, bool& OK) {
        OK = Item != nullptr;
        if (OK)
            Value = double(ACol == mcDicke ? musterOf(Item)->Dicke : musterOf(Item)->Abstand) / 10;
    };
    // Takes the edited number back to tenths, 1.5 becoming 15, right in the field's line object. A
    // row without an object refuses the value.
    IGMuster->OnSetFloat = [this](QObject*, int ACol, int, void* Item, const double& Value, bool& Accept) {
        Accept = Item != nullptr;
        if (!Accept)
            return;
        (ACol == mcDicke ? musterOf(Item)->Dicke : musterOf(Item)->Abstand) = float(Value * 10);
        UpdateMusterButtons();
        DoRahmenChanged();
    };
    IGMuster->OnGetColor = [](QObject*, int, int, void* Item, uint32_t& Color) {
        if (Item)
            Color = musterOf(Item)->Farbe;
    };
    IGMuster->OnChangeColor = [this](QObject*, int, int, void* Item, const uint32_t& Color) {
        if (!Item)
            return;
        // A single colour turns a gradient line back into a single-colour line.
        musterOf(Item)->Farbe = Color;
        // Only the mark is taken off; the list of gradient colours stays in the line.
        // DrawMusterFarbe looks at the mark first and so shows the single colour from now on.
        musterOf(Item)->Colored = false;
        IGMuster->viewport()->update();
        DoRahmenChanged();
    };
    IGMuster->OnColorBtnClick = AskFillColor;
    IGMuster->OnRangeError = [this](QObject*, const QString& Min, const QString& Max, const QString&) {
        RangeError(Min, Max);
    };
    IGMuster->OnChangeRow = [this](QObject*, int, void*) { UpdateMusterButtons(); };
    IGMuster->OnBtnClick = [this](QObject*, int ACol, int, void* Item, QString&) {
        if (!Item || (ACol != mcVerlauf && ACol != mcMotiv))
            return;
        // Both dialogs get the line object itself. After a confirmed change the row still points
        // to the same object, so a repaint is enough and the grid need not be loaded again.
        if (ACol == mcVerlauf) {
            TDlgFarbenMuster dialog(this);
            if (!dialog.Execute(*musterOf(Item)))
                return;
        } else {
            TDlgRahmenMuster dialog(this);
            if (!dialog.Execute(*musterOf(Item)))
                return;
        }
        IGMuster->viewport()->update();
        DoRahmenChanged();
    };
    IGMuster->OnDrawCell = [this](QObject*, int ACol, int, void* Item, QPainter& Canvas, const TRect& ARect,
                                  TGridDrawState State, bool& Drawed) {
        // Leaving Drawed untouched hands the button columns, and rows without an object, back to
        // the grid's own drawing.
        if (!Item || ACol == mcVerlauf || ACol == mcMotiv)
            return;
        const bool selected = State.testFlag(gdSelected);
        const QPalette pal = IGMuster->palette();
        Canvas.fillRect(ARect.toQRect(), selected ? pal.highlight() : pal.base());
        const TRMusterInfo& info = *musterOf(Item);
        if (ACol == mcDicke || ACol == mcAbstand) {
            Canvas.setPen(selected ? pal.highlightedText().color() : pal.text().color());
            Canvas.drawText(
                ARect.toQRect().adjusted(2, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter,
                Format(QStringLiteral("%.1f mm"), {double(ACol == mcDicke ? info.Dicke : info.Abstand) / 10}));
        } else if (ACol == mcFarbe) {
            DrawMusterFarbe(Canvas, ARect, info);
        } else if (ACol == mcMuster) {
            const QRect box = ARect.toQRect().adjusted(2, 2, -2, -2);
            // The pattern stands on white in a selected row too; the two pixels left free around
            // it show the selection colour.
            Canvas.fillRect(box, Qt::white);
            info.DrawMuster(Canvas, box.adjusted(2, 2, -2, -2));
        }
        Drawed = true;
    };

    // Each call makes a fresh line with its default values as a unique_ptr, so ownership passes to
    // the field's list when it is added or inserted.
    auto newMuster = [] { return std::make_unique<TRMusterInfo>(); };
    connect(BtnMRHinzufuegen, &QPushButton::clicked, this, [this, newMuster] {
        if (!FFeld)
            return;
        FFeld->MusterInfos()->Add(newMuster());
        reloadMuster(FFeld->MusterInfos()->Count() - 1);
        DoRahmenChanged();
    });
    connect(BtnMREinfuegen, &QPushButton::clicked, this, [this, newMuster] {
        if (!FFeld)
            return;
        // The new line takes the place of the current row, which moves one further in. With no
        // current row the index is -1, and the line goes to the front.
        const int row = std::max(IGMuster->Row(), 0);
        FFeld->MusterInfos()->Insert(row, newMuster());
        reloadMuster(row);
        DoRahmenChanged();
    });
    connect(BtnMREntfernen, &QPushButton::clicked, this, [this] {
        // A pattern keeps at least one line. UpdateMusterButtons disables the button at the same
        // limit.
        if (!FFeld || FFeld->MusterInfos()->Count() <= 1)
            return;
        const int row = IGMuster->Row();
        FFeld->MusterInfos()->Delete(row);
        // The row that moves up is selected, or the new last one when the last was deleted: with
        // three lines and row 2 removed, min(2, 1) selects row 1.
        reloadMuster(std::min(row, FFeld->MusterInfos()->Count() - 1));
        DoRahmenChanged();
    });
    // One handler for the four move buttons; Target works out the wished position from the row and
    // the number of lines. The functions given below capture nothing, which is what lets them pass
    // as plain function pointers.
    auto mover = [this](QPushButton* Button, int (*Target)(int, int)) {
        connect(Button, &QPushButton::clicked, this, [this, Target] {
            if (!FFeld)
                return;
            const int count = FFeld->MusterInfos()->Count();
            const int row = IGMuster->Row();
            // A step past either end is brought back to the end. Moving row 0 up asks for -1, gets
            // 0, and as this is the same row nothing is moved or reported.
            const int to = std::clamp(Target(row, count), 0, count - 1);
            if (row < 0 || row >= count || to == row)
                return;
            FFeld->MusterInfos()->Move(row, to);
            reloadMuster(to);
            DoRahmenChanged();
        });
    };
    mover(BtnZumAnfang, [](int, int) { return 0; });
    mover(BtnNachOben, [](int Row, int) { return Row - 1; });
    mover(BtnNachUnten, [](int Row, int) { return Row + 1; });
    mover(BtnZumEnde, [](int, int Count) { return Count - 1; });
}

// Binds the grid to the field's present lines and selects Row, limited to the rows there are. It
// has to run after each add, insert, delete or move, because the grid holds bare pointers in its
// old order. Without a field the list is empty and the grid lets go of the old objects.
void TFraObjRahmen::reloadMuster(int Row)
{
    std::vector<void*> rows;
    if (FFeld)
        for (int i = 0; i < FFeld->MusterInfos()->Count(); ++i)
            rows.push_back(FFeld->MusterInfos()->GetInfo(i));
    IGMuster->AssignData(rows);
    if (!rows.empty())
        IGMuster->SetRow(std::clamp(Row, 0, int(rows.size()) - 1));
    IGMuster->UpdateData();
    IGMuster->viewport()->update();
    // Called directly and not left to the row event: the number of lines can change while the row
    // number stays the same.
    UpdateMusterButtons();
}

// Fits the buttons to the current row and the number of lines. With three lines and row 2
// selected, removing and both upward moves are possible, the downward ones are not. Without a
// current row, -1, no move is offered.
void TFraObjRahmen::UpdateMusterButtons()
{
    const int count = IGMuster->RowCount();
    const int row = IGMuster->Row();
    BtnMREntfernen->setEnabled(count > 1);
    BtnZumAnfang->setEnabled(row > 0);
    BtnNachOben->setEnabled(row > 0);
    BtnNachUnten->setEnabled(row >= 0 && row < count - 1);
    BtnZumEnde->setEnabled(row >= 0 && row < count - 1);
}

// Enables the colour box or the pattern box for the chosen filling. It goes by the radio buttons
// and not by the field, so the buttons must be set before it is called.
void TFraObjRahmen::UpdateFuellungControls()
{
    CBBRaFarbe->SetEnabled(RBBRaFarbe->isChecked());
    MBBRaMuster->SetEnabled(RBBRaMuster->isChecked());
}

// Binds a field and fills the four pages from it without reporting a change. The field is not
// copied: the controls write into it from now on, so the owner has to call this again with another
// field or null before the bound one goes away. InnereFuellung may be null.
void TFraObjRahmen::SetInfos(TFeldRahmen* Feld, TFraInnereFuellung* InnereFuellung)
{
    // Holds for the whole method and is undone on every way out, including the early return for a
    // null field.
    const QScopedValueRollback<bool> updating(FUpdating, true);
    // Set before any control is touched: handlers without a guard run during loading, and what
    // they write must go to the new field and not to the one bound before.
    FFeld = Feld;
    FInnereFuellung = InnereFuellung;
    if (!Feld) {
        // The line and pattern rows let go of the field's values too: the field may be gone.
        FraRahmenLinien->SetInfos(nullptr);
        reloadMuster(0);
        return;
    }
    // The rows take the field's values before the kind's page shows: the focus that moves with the page may reach
    // a row's input, which reads its row at once (after a reset the rows held before are gone).
    FraRahmenLinien->SetInfos(Feld->LinienInfos());
    reloadMuster(0);
    // A kind outside 0 to 3 leaves the page as it is; the page handler returns early during
    // loading, so the field's kind is not changed by the selection.
    const int kind = int(Feld->RahmenType());
    if (kind >= 0 && kind <= 3)
        PCRahmen->SetActivePage(PCRahmen->Page(kind));

    // Picture frame.
    for (TMyRadioButton* b : {RBBRaFlach, RBBRaErhoben, RBBRaVertieft, RBBRaKeine, RBBRaFarbe, RBBRaMuster})
        b->setAutoExclusive(false);
    // With automatic exclusion on, Qt does not let the checked button of a group be switched off
    // by itself. With it off, each button simply takes its own comparison, and a value that fits
    // none leaves the whole group unchecked.
    RBBRaFlach->setChecked(Feld->BilderRahmenType() == brtFlach);
    RBBRaErhoben->setChecked(Feld->BilderRahmenType() == brtErhoben);
    RBBRaVertieft->setChecked(Feld->BilderRahmenType() == brtVertieft);
    RBBRaKeine->setChecked(Feld->BilderRahmenFuellung() == fueKeine);
    RBBRaFarbe->setChecked(Feld->BilderRahmenFuellung() == fueVerlauf);
    RBBRaMuster->setChecked(Feld->BilderRahmenFuellung() == fueMuster);
    // Exclusion returns only after both groups are set; from here a click on one button switches
    // its neighbours off again.
    for (TMyRadioButton* b : {RBBRaFlach, RBBRaErhoben, RBBRaVertieft, RBBRaKeine, RBBRaFarbe, RBBRaMuster})
        b->setAutoExclusive(true);
    FIBRaBreite->SetValue(Feld->BilderRahmenBreite() / 10.0);
    // The field's colour has no alpha byte, so the opaque one is added; otherwise the box would
    // show the colour as fully transparent.
    CBBRaFarbe->SetGPColor(0xFF000000 | (Feld->BilderRahmenFarbe() & 0xFFFFFF));
    // The folder is set and the list loaded before the name, so the name can be looked up among
    // the patterns that are there.
    MBBRaMuster->SetPath(TextureFolder);
    MBBRaMuster->Reload();
    MBBRaMuster->SetText(Feld->BilderRahmenName());
    // An empty or unknown name becomes the name the picker shows.
    if (Feld->BilderRahmenName() != MBBRaMuster->Text())
        Feld->SetBilderRahmenName(MBBRaMuster->Text());
    // The radio handlers already ran this while the buttons were only partly set; this last call
    // goes by the finished state.
    UpdateFuellungControls();

    // Symbol frame.
    PCSymbole->SetActivePage(PCSymbole->Page(std::clamp(int(Feld->SymbolArt()), 0, 2)));
    CPSRZVertikal->SetChecked(Feld->SFontVert());
    CPSRSVertikal->SetChecked(Feld->SShapeVert());
    // The working graphic and the boxes follow the field. Without a graphic the boxes show 10.0
    // mm, the size TakeGrafik gives a first one, and stay disabled until a graphic has been
    // chosen.
    if (TRSMetaInfo* h = Feld->SMetaInfoH()) {
        FGrafikH = h->EMF();
        FISRBreiteH->SetValue(h->Width() / 10.0);
        FISRHoeheH->SetValue(h->Height() / 10.0);
        PnSRGrafikH->SetEnabled(true);
    } else {
        FGrafikH.clear();
        FISRBreiteH->SetValue(10.0);
        FISRHoeheH->SetValue(10.0);
        PnSRGrafikH->SetEnabled(false);
    }
    if (TRSMetaInfo* v = Feld->SMetaInfoV()) {
        FGrafikV = v->EMF();
        FISRBreiteV->SetValue(v->Width() / 10.0);
        FISRHoeheV->SetValue(v->Height() / 10.0);
    } else {
        // The graphic of the field shown before must go: otherwise checking the vertical panel
        // would put it into this field through grafikVertikalChecked.
        FGrafikV.clear();
        FISRBreiteV->SetValue(10.0);
        FISRHoeheV->SetValue(10.0);
    }
    // The check state is derived from whether the field has a vertical graphic. The button and the
    // sizes are set after it, as the check panel can switch the controls it holds.
    CPSRGVertikal->SetChecked(Feld->SMetaInfoV() != nullptr);
    BtnSRGrafikV->setEnabled(Feld->SMetaInfoV() != nullptr);
    PnSRGrafikV->SetEnabled(Feld->SMetaInfoV() != nullptr);
    updateSpiegelnCaption();
    CBSRSpiegeln->setChecked(Feld->SSpiegeln());
    FISRMinAbstand->SetValue(Feld->SMinAbstand() / 10.0);
    (Feld->SFixAbstand() ? RBFixAbstand : RBVarAbstand)->setChecked(true);
    CBSRVarGroesse->setCurrentIndex(std::clamp(int(Feld->SVarGroesse()), 0, int(RSVarGroesseLast)));
    // Turns the remaining size in the field into the reduction shown: a stored 70 appears as 30 %.
    IISRMinGroesse->SetValue(100 - Feld->SMinGroesse());
    PnSRMinGroesse->SetEnabled(Feld->SVarGroesse() != rsvGleich);
    // The previews keep no data from their last painting, so a repaint is all they need to show
    // the new field.
    for (QWidget* w : {PBSRZeichenH, PBSRZeichenV, PBSRGrafikH, PBSRGrafikV, PBSRShapeH, PBSRShapeV})
        w->update();
}
