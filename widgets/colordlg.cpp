// The colour chooser's form: its pages and controls, the three entry points and the colour state they share.
#include "widgets/colordlg.h"
#include "widgets/colordlg_grid.h"

#include "foundation/basics.h"
#include "foundation/colornames.h"
#include "foundation/services.h"
#include "foundation/systemservices.h"
#include "platform/colors.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorctrls.h"
#include "widgets/colorpictures.h"
#include "widgets/colorset.h"
#include "widgets/colorstuff.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/myimagelist.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"
#include "widgets/paintbox.h"
#include "widgets/zoomtrackbar.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>

#include <cmath>

namespace {

// Not owned: it points to the form on the stack of the running Execute and is null at other times.
TDlgColors* CurrentForm = nullptr;

// Positions and sizes are given for 96 dots per inch.
void Place(QWidget* widget, int x, int y, int w, int h)
{
    widget->setGeometry(ScaleToDpi(x), ScaleToDpi(y), ScaleToDpi(w), ScaleToDpi(h));
}

// Hands the widget back with its own type, so that creating, naming and storing it fit in one
// expression.
template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The form exists only while one Execute runs.
class TCurrentForm {
public:
    // Ties the pointer to a scope, so it is cleared on each way out of Execute. The destructor
    // sets null and does not bring back an earlier form.
    explicit TCurrentForm(TDlgColors* form) { CurrentForm = form; }
    ~TCurrentForm() { CurrentForm = nullptr; }
};

} // namespace

TDlgColors::TDlgColors(QWidget* Parent) : TModalDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("DlgColors"));
    setWindowTitle(QStringLiteral("Farben"));
    setFixedSize(ScaleToDpi(670), ScaleToDpi(470));
    MyImageList1 = new TMyImageList(this, 22, 22);
    MyImageList1->setObjectName(QStringLiteral("MyImageList1"));
    // The order fixes the indexes: 0 is used by BtnPipette and 1 by BtnKeineFarbe.
    MyImageList1->AddPngImage(PipetteImage(22));
    MyImageList1->AddPngImage(NoColorImage(22));

    PageControl1 = Named(new TMyPageControl(this), "PageControl1");
    Place(PageControl1, 0, -2, 666, 422);
    TSStandard = Named(new TMyTabSheet(PageControl1), "TSStandard");
    TSStandard->SetCaption(QStringLiteral("Standard"));
    TSErweitert = Named(new TMyTabSheet(PageControl1), "TSErweitert");
    TSErweitert->SetCaption(QStringLiteral("Erweitert"));
    TSFarbkreis = Named(new TMyTabSheet(PageControl1), "TSFarbkreis");
    TSFarbkreis->SetCaption(QStringLiteral("Farbkreis"));
    SetHelpContext(TSStandard, ColorDlgHelpContexts[2]);
    SetHelpContext(TSErweitert, ColorDlgHelpContexts[0]);
    SetHelpContext(TSFarbkreis, ColorDlgHelpContexts[1]);

    BuildStandardPage();
    BuildErweitertPage();
    BuildFarbkreisPage();
    BuildButtons();
    BuildSlider();
    BuildTransBG();
    // Set only after the pages are built, because PageChanged moves panels that the builders
    // create.
    PageControl1->OnChange = [this](QObject*) { PageChanged(); };
    // Has to come after the builders, as findChildren returns just the widgets that exist by now.
    // The filter lets eventFilter see their keys first.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

TDlgColors::~TDlgColors() = default;

// Null unless an Execute is running, so a caller has to test the result.
TDlgColors* TDlgColors::Current()
{
    return CurrentForm;
}

void TDlgColors::BuildStandardPage()
{
    DGColors = new TPaletteGrid(this, TSStandard);
    Place(DGColors, 5, 3, 342, 296);
    LbFarbe = Named(new QLabel(QStringLiteral("Ausgewählt:"), TSStandard), "LbFarbe");
    LbFarbe->move(ScaleToDpi(5), ScaleToDpi(308));
    PnFarbe = Named(new TOrvPanel(TSStandard), "PnFarbe");
    Place(PnFarbe, 88, 304, 259, 24);
    PnFarbe->SetColor(clWhite);
    PnFarbe->SetBevelOuter(bvNone);
    PnFarbe->SetBorderWidth(1);
    PnFarbe->SetBorderColor(clBlack);
    FPUsedColors = Named(new TOrvPanel(TSStandard), "FPUsedColors");
    Place(FPUsedColors, 356, 3, 301, 382);
    FPUsedColors->SetBevelInner(bvRaised);
    FPUsedColors->SetBevelOuter(bvLowered);

    NBZusatz = Named(new QStackedWidget(TSStandard), "NBZusatz");
    Place(NBZusatz, 5, 335, 342, 55);
    // ShowZusatz uses the TZusatz value as an index into this stack, so the pages must be added in
    // the order of that type: nothing, the transparent tick, the opacity. The stack becomes the
    // parent of each page.
    NBZusatz->addWidget(Named(new QWidget, "Nichts"));
    auto* transparent = Named(new QWidget, "Transparent");
    CBTransparent = Named(new TMultilineCheckBox(transparent), "CBTransparent");
    CBTransparent->setText(QStringLiteral("Transparent, d.h. der Hintergrund scheint durch"));
    CBTransparent->setGeometry(ScaleToDpi(4), ScaleToDpi(8), ScaleToDpi(330), ScaleToDpi(40));
    // The clicked signal comes from the user and not from setChecked, so code that changes the
    // tick calls ApplyTransparent itself.
    connect(CBTransparent, &QAbstractButton::clicked, this, [this] { ApplyTransparent(); });
    NBZusatz->addWidget(transparent);
    auto* deckung = Named(new QWidget, "Deckung");
    Label9 = Named(new QLabel(QStringLiteral("Deckungskraft\r\nder Farbe in %:"), deckung), "Label9");
    Label9->setGeometry(ScaleToDpi(4), ScaleToDpi(8), ScaleToDpi(110), ScaleToDpi(36));
    TBDeckung = Named(new TZoomTrackBar(deckung), "TBDeckung");
    TBDeckung->setGeometry(ScaleToDpi(116), 0, ScaleToDpi(222), ScaleToDpi(55));
    TBDeckung->SetMin(0);
    TBDeckung->SetMax(100);
    TBDeckung->SetLineSize(5);
    TBDeckung->SetPageSize(10);
    // Turns percent into 0 to 255: 40 becomes 102. Just FColorA changes, not the alpha in
    // FAktColor, so results have to take the opacity from FColorA or the track bar. The handler is
    // set after the range, since PBAktTrans does not exist until BuildFarbkreisPage has run.
    TBDeckung->OnScroll = [this](QObject*, TScrollCode, int& ScrollPos) {
        FColorA = uint8_t(RoundInt(ScrollPos * 255 / 100.0));
        PBAktTrans->update();
    };
    NBZusatz->addWidget(deckung);
}

void TDlgColors::BuildErweitertPage()
{
    PnFarbraum = Named(new TOrvPanel(TSErweitert), "PnFarbraum");
    Place(PnFarbraum, 4, 4, 272, 272);
    PnFarbraum->SetBevelOuter(bvNone);
    PnFarbraum->SetBorderWidth(1);
    PnFarbraum->SetBorderColor(clBlack);
    PBFarbraum = Named(new TPaintBox(PnFarbraum), "PBFarbraum");
    Place(PBFarbraum, 6, 6, 256, 256);
    PBFarbraum->OnPaint = [this](QPainter& Canvas) { PaintFarbraum(Canvas); };
    // A press picks a colour at once, and moves go on picking while the left button is held.
    PBFarbraum->OnMouseDown = [this](QMouseEvent* Event) {
        FMouseDown = true;
        PointToHSV(Event->position().toPoint().x(), Event->position().toPoint().y());
    };
    PBFarbraum->OnMouseMove = [this](QMouseEvent* Event) {
        if (Event->buttons() & Qt::LeftButton)
            PointToHSV(Event->position().toPoint().x(), Event->position().toPoint().y());
    };
    PBFarbraum->OnMouseUp = [this](QMouseEvent*) {
        FMouseDown = false;
        PBFarbraum->update();
    };
    PBSlider = Named(new TPaintBox(TSErweitert), "PBSlider");
    Place(PBSlider, 285, 10, 25, 260);
    PBSlider->OnPaint = [this](QPainter& Canvas) { PaintSlider(Canvas); };
    PBSlider->OnMouseDown = [this](QMouseEvent* Event) {
        FMouseDown = true;
        StripToSV(Event->position().toPoint().y());
    };
    PBSlider->OnMouseMove = [this](QMouseEvent* Event) {
        if (Event->buttons() & Qt::LeftButton)
            StripToSV(Event->position().toPoint().y());
    };
    PBSlider->OnMouseUp = [this](QMouseEvent*) {
        FMouseDown = false;
        PBFarbraum->update();
    };
    BtnPipette = Named(new TImgButton(TSErweitert), "BtnPipette");
    Place(BtnPipette, 4, 282, 158, 30);
    BtnPipette->SetCaption(QStringLiteral("Farbe aufnehmen"));
    BtnPipette->SetEnabledImages(MyImageList1);
    BtnPipette->SetEnabledIndex(0);
    // Without a source for screen pixels the button stays disabled. StartPipette asks again before
    // it grabs the mouse.
    BtnPipette->setEnabled(ScreenPixelSource()->Available());
    connect(BtnPipette, &QAbstractButton::clicked, this, [this] { StartPipette(); });
    PBPipette = Named(new TPaintBox(TSErweitert), "PBPipette");
    Place(PBPipette, 171, 282, 105, 30);
    PBPipette->OnPaint = [this](QPainter& Canvas) {
        // clNone means that nothing has been picked up yet, and the box then stays empty.
        if (FPipetteClr != clNone)
            Canvas.fillRect(PBPipette->rect(), ColorToQColor(FPipetteClr));
    };
}

void TDlgColors::BuildFarbkreisPage()
{
    ColorCircle1 = Named(new TColorCircle(TSFarbkreis), "ColorCircle1");
    Place(ColorCircle1, 4, 4, 300, 300);
    ColorCircle1->SetBevelInner(bvRaised);
    ColorCircle1->SetBevelOuter(bvLowered);
    ColorCircle1->SetClientIndent(4);
    // The circle reports mouse picks only. SetAktColor passes the colour back to it through
    // SetColorHSV, which does not report, so there is no loop.
    ColorCircle1->OnColorChanged = [this](TColorControl*) { SetAktColor(ColorCircle1->GPColor()); };

    PnFarbwerte = Named(new TOrvPanel(TSFarbkreis), "PnFarbwerte");
    Place(PnFarbwerte, 315, 3, 342, 173);
    static const char* const sliderNames[6] = {"CSHue", "CSSat", "CSVal", "CSRed", "CSGreen", "CSBlue"};
    static const char* const inputNames[6] = {"IIHue", "IISat", "IIVal", "IIRed", "IIGreen", "IIBlue"};
    static const char* const labels[6] = {"H:", "S:", "V:", "R:", "G:", "B:"};
    static const char* const hints[6] = {
        "Farbton (Hue)", "Sättigung (Saturation)", "Intensität (Value)", "Rotanteil", "Grünanteil", "Blauanteil"};
    static const int rows[6] = {8, 34, 60, 89, 115, 141};
    static const int maxima[6] = {360, 100, 100, 255, 255, 255};
    // One index ties everything in a row together: label, slider, input, hint and maximum, and
    // later the cases in SliderChanged and InputChanged. It is also cast to TColorSliderType, so
    // the first six values of that type have to keep the order hue, saturation, value, red, green,
    // blue.
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(QString::fromUtf8(labels[i]), PnFarbwerte);
        label->setGeometry(ScaleToDpi(6), ScaleToDpi(rows[i] + 4), ScaleToDpi(16), ScaleToDpi(16));
        TColorSlider* slider = Named(new TColorSlider(PnFarbwerte), sliderNames[i]);
        Place(slider, 24, rows[i], 248, 24);
        slider->SetSliderType(TColorSliderType(i));
        slider->setToolTip(QString::fromUtf8(hints[i]));
        // The index is captured by value, because the loop variable is gone when the handler runs.
        slider->OnColorChanged = [this, i](TColorControl*) { SliderChanged(i); };
        Sliders[i] = slider;
        TIntInput* input = Named(new TIntInput(PnFarbwerte), inputNames[i]);
        Place(input, 275, rows[i], 58, 24);
        input->SetMin(0);
        input->SetMax(maxima[i]);
        // The blue field's hint has always read this way.
        input->setToolTip(i == 5 ? QStringLiteral("Blaunateil") : QString::fromUtf8(hints[i]));
        // Set after the limits, so that giving the input its range cannot run InputChanged while
        // later rows are still missing.
        input->OnChangeValue = [this, i](QObject*) { InputChanged(i); };
        Inputs[i] = input;
    }

    PnVorschau = Named(new TOrvPanel(TSFarbkreis), "PnVorschau");
    Place(PnVorschau, 315, 236, 342, 68);
    auto* aktuell = new QLabel(QStringLiteral("Aktuell:"), PnVorschau);
    aktuell->move(ScaleToDpi(8), ScaleToDpi(10));
    auto* vorher = new QLabel(QStringLiteral("Vorher:"), PnVorschau);
    vorher->move(ScaleToDpi(8), ScaleToDpi(40));
    PBAktuell = Named(new TPaintBox(PnVorschau), "PBAktuell");
    Place(PBAktuell, 60, 4, 50, 28);
    PBAktuell->OnPaint = [this](QPainter& Canvas) {
        Canvas.fillRect(PBAktuell->rect(), QColor(FColorR, FColorG, FColorB));
    };
    PBAktTrans = Named(new TPaintBox(PnVorschau), "PBAktTrans");
    Place(PBAktTrans, 110, 4, 225, 28);
    // The left box shows the colour opaque, this one with its opacity. The pair for the old colour
    // below works the same way.
    PBAktTrans->OnPaint = [this](QPainter& Canvas) {
        DrawTransPreview(Canvas, MakeARGB(FColorA, FColorR, FColorG, FColorB));
    };
    PBVorher = Named(new TPaintBox(PnVorschau), "PBVorher");
    Place(PBVorher, 60, 34, 50, 28);
    PBVorher->OnPaint = [this](QPainter& Canvas) {
        // Forces the alpha to 255, so the old colour is shown in full whatever its opacity.
        Canvas.fillRect(PBVorher->rect(), ARGBToQColor(FOldColor | 0xFF000000));
    };
    PBVorTrans = Named(new TPaintBox(PnVorschau), "PBVorTrans");
    Place(PBVorTrans, 110, 34, 225, 28);
    PBVorTrans->OnPaint = [this](QPainter& Canvas) { DrawTransPreview(Canvas, FOldColor); };
}

void TDlgColors::BuildButtons()
{
    BtnOK = Named(new TImgButton(this), "BtnOK");
    BtnOK->SetKind(bkOK);
    BtnKeineFarbe = Named(new TImgButton(this), "BtnKeineFarbe");
    BtnKeineFarbe->SetCaption(QStringLiteral("Keine Farbe"));
    BtnKeineFarbe->SetEnabledImages(MyImageList1);
    BtnKeineFarbe->SetEnabledIndex(1);
    // mrNo is a result of its own beside OK and Cancel: each Execute answers it with the empty
    // colour and returns true.
    BtnKeineFarbe->SetModalResult(mrNo);
    BtnCancel = Named(new TImgButton(this), "BtnCancel");
    BtnCancel->SetKind(bkCancel);
    BtnHelp = Named(new TImgButton(this), "BtnHelp");
    BtnHelp->SetKind(bkHelp);
    BtnHelp->SetCaption(QStringLiteral("Hilfe"));
    // The help shown is the active page's, taken right before the button acts.
    connect(BtnHelp, &QAbstractButton::pressed, this,
            [this] { SetHelpContext(this, GetHelpContext(PageControl1->ActivePage())); });
    // The step of 131 is the button width of 125 plus a gap of 6.
    const int xs[4] = {76, 207, 338, 469};
    TImgButton* buttons[4] = {BtnOK, BtnKeineFarbe, BtnCancel, BtnHelp};
    for (int i = 0; i < 4; ++i)
        Place(buttons[i], xs[i], 432, 125, 30);
}

// ---- entry points ----

bool TDlgColors::Execute(TColor& Color, bool Transparent)
{
    TDlgColors form;
    // Declared after the form and therefore destroyed before it, so Current never hands out a form
    // that is already gone.
    const TCurrentForm current(&form);
    form.ShowZusatz(Transparent ? zTransparent : zNichts);
    form.Prepare(Color, 255);
    // Must follow Prepare, because SetAktColor inside it removes the tick. ApplyTransparent is
    // then needed to hide or show the other pages to match.
    form.CBTransparent->setChecked(Transparent && Color == clTransparentColor);
    form.ApplyTransparent();
    form.FOldColor = form.FAktColor;
    const int result = RunModal(&form);
    if (result == mrOk) {
        // The tick wins over the colour shown, but just for a caller that allowed transparency. On
        // Cancel Color is left as it was.
        Color = Transparent && form.TransparentTicked() ? clTransparentColor : ARGBToColor(form.FAktColor);
        return true;
    }
    if (result == mrNo) {
        Color = clNone;
        return true;
    }
    return false;
}

// Deckung is an alpha from 0 to 255 on the way in and out, although the track bar shows percent.
// The choice of no colour returns clNone with an opacity of 0, and Cancel changes neither
// argument.
bool TDlgColors::Execute(TColor& Color, uint8_t& Deckung)
{
    TDlgColors form;
    const TCurrentForm current(&form);
    form.ShowZusatz(zDeckung);
    form.Prepare(Color, Deckung);
    form.FOldColor = MakeARGB(form.FColorA, form.FColorR, form.FColorG, form.FColorB);
    const int result = RunModal(&form);
    if (result == mrOk) {
        Color = ARGBToColor(form.FAktColor);
        Deckung = form.FColorA;
        return true;
    }
    if (result == mrNo) {
        Color = clNone;
        Deckung = 0;
        return true;
    }
    return false;
}

bool TDlgColors::Execute(TARGB& Color)
{
    TDlgColors form;
    const TCurrentForm current(&form);
    form.ShowZusatz(zDeckung);
    form.Prepare(ARGBToColor(Color), uint8_t(ARGBAlpha(Color)));
    // The caller's own value, so the preview of the old colour shows its exact opacity and not one
    // rounded to whole percent.
    form.FOldColor = Color;
    const int result = RunModal(&form);
    if (result == mrOk) {
        // The opacity returned is the track bar's whole percent: a position of 39 gives 99.45 and
        // so an alpha of 99.
        const int alpha = RoundInt(form.TBDeckung->Position() * 255 / 100.0);
        Color = MakeARGB(alpha, ARGBRed(form.FAktColor), ARGBGreen(form.FAktColor), ARGBBlue(form.FAktColor));
        return true;
    }
    if (result == mrNo) {
        Color = 0;
        return true;
    }
    return false;
}

void TDlgColors::ShowZusatz(TZusatz Page)
{
    NBZusatz->setCurrentIndex(int(Page));
}

// PageChanged is called directly, so the shared panels are put in place even if the page was
// already the active one.
void TDlgColors::ShowPage(TMyTabSheet* Page)
{
    PageControl1->SetActivePage(Page);
    PageChanged();
}

// Brings a fresh form to the caller's colour. The two special colours have no components of their
// own and start as opaque white and opaque black, whatever Alpha says.
void TDlgColors::Prepare(TColor Color, uint8_t Alpha)
{
    if (Color == clTransparentColor)
        FAktColor = 0xFFFFFFFF;
    else if (Color == clNone)
        FAktColor = 0xFF000000;
    else
        FAktColor = MakeColor(Alpha, ColorToRGB(Color));
    FColorA = ARGBAlpha(FAktColor);
    SetAktColor(FAktColor);
    // Needed before ShowPage below, which opens the palette page only if the colour was found in
    // the palette.
    FindPaletteIndex();
    UpdateViews();
    UpdateControls();
    ShowPage(FIdxX < 0 || FIdxY < 0 ? TSErweitert : TSStandard);
    FPipetteClr = clNone;
    BuildUserColorTiles();
}

// OK adds the colour to the user colours with its opacity from FColorA, and mrNo clears it. Cancel
// does neither.
void TDlgColors::done(int Result)
{
    if (Result == mrOk)
        AddUserColor(MakeARGB(FColorA, ARGBRed(FAktColor), ARGBGreen(FAktColor), ARGBBlue(FAktColor)));
    else if (Result == mrNo)
        FAktColor = 0;
    // Runs for every result, so that the mouse and keyboard grabs and the override cursor do not
    // outlast the dialog.
    StopPipette();
    TModalDialog::done(Result);
}

// ---- colour state ----

void TDlgColors::SetAktColor(TARGB Color)
{
    // The way in for a complete colour: it replaces all the components, the opacity included.
    // FromHSV and FromRGB serve for changes to a single one.
    FAktColor = Color;
    FColorA = uint8_t(ARGBAlpha(Color));
    // An alpha of 128 gives 50.2 and so position 50. If the track bar already stands there it is
    // left alone, and FColorA keeps its exact value.
    const int position = RoundInt(FColorA / 255.0 * 100);
    if (position != TBDeckung->Position())
        TBDeckung->SetPosition(position); // its scroll report holds the opacity in whole percent
    GPColorToHSV(Color, FColorH, FColorS, FColorV);
    FColorR = uint8_t(ARGBRed(Color));
    FColorG = uint8_t(ARGBGreen(Color));
    FColorB = uint8_t(ARGBBlue(Color));
    // Choosing a colour ends transparency. ApplyTransparent brings the hidden pages back, as
    // setChecked alone does not trigger the click handler.
    if (CBTransparent->isChecked()) {
        CBTransparent->setChecked(false);
        ApplyTransparent();
    }
    UpdateControls();
    UpdateViews();
}

// Hue, saturation and value stay as the user set them and are not derived from the new colour.
// Otherwise dragging the value down to 0 would lose the hue and saturation.
void TDlgColors::FromHSV()
{
    FAktColor = HSVToGPColor(FColorH, FColorS, FColorV);
    FColorR = uint8_t(ARGBRed(FAktColor));
    FColorG = uint8_t(ARGBGreen(FAktColor));
    FColorB = uint8_t(ARGBBlue(FAktColor));
    UpdateControls();
    UpdateViews();
}

// The colour is built opaque, while the chosen opacity stays in FColorA. Here hue, saturation and
// value do follow from the colour.
void TDlgColors::FromRGB()
{
    FAktColor = MakeARGB(255, FColorR, FColorG, FColorB);
    GPColorToHSV(FAktColor, FColorH, FColorS, FColorV);
    UpdateControls();
    UpdateViews();
}

void TDlgColors::UpdateControls()
{
    // Filling the inputs may report changes. With this flag set InputChanged and SliderChanged
    // return at once; without it the first input could start a new calculation while the others
    // still hold old numbers.
    FUpdating = true;
    // The controls take the hue, saturation and value the inputs show, not those the RGB colour gives back.
    ColorCircle1->SetColorHSV(FAktColor, FColorH, FColorS, FColorV);
    for (TColorSlider* slider : Sliders)
        slider->SetColorHSV(FAktColor, FColorH, FColorS, FColorV);
    // The same order as the rows in BuildFarbkreisPage. FColorH may be 360 here, which the input
    // shows as typed and the colour controls store as 0.
    const int values[6] = {FColorH, FColorS, FColorV, FColorR, FColorG, FColorB};
    for (int i = 0; i < 6; ++i)
        Inputs[i]->SetValue(values[i]);
    FUpdating = false;
    const TColor rgb = ARGBToColor(FAktColor);
    PnFarbe->SetColor(rgb);
    QPalette palette = PnFarbe->palette();
    // Keeps the name readable on its own colour: white text up to a brightness of 128, black
    // above.
    palette.setColor(QPalette::WindowText, ColorBrightness(rgb) < 129 ? Qt::white : Qt::black);
    PnFarbe->setPalette(palette);
    PBAktuell->update();
    PBAktTrans->update();
}

void TDlgColors::UpdateViews()
{
    BuildSlider();
    PBSlider->update();
    PBFarbraum->update();
    PnFarbe->SetCaption(ColorName());
}

// The tick comes first, since a colour is still held beneath it. An ARGB value of 0 stands for no
// colour and cannot be mistaken for opaque black, which is 0xFF000000.
QString TDlgColors::ColorName() const
{
    if (TransparentTicked())
        return QStringLiteral("Transparent");
    if (FAktColor == 0)
        return QStringLiteral("(keine / ohne Farbe)");
    return ColorToName(ARGBToColor(FAktColor));
}

bool TDlgColors::TransparentTicked() const
{
    return CBTransparent->isChecked();
}

// Takes just the component that was moved and keeps the others from the form's own fields. The
// first three rows lead to FromHSV, the rest to FromRGB.
void TDlgColors::SliderChanged(int Index)
{
    if (FUpdating)
        return;
    switch (Index) {
    case 0: FColorH = Sliders[0]->Hue(); break;
    case 1: FColorS = Sliders[1]->Saturation(); break;
    case 2: FColorV = Sliders[2]->Value(); break;
    case 3: FColorR = Sliders[3]->Red(); break;
    case 4: FColorG = Sliders[4]->Green(); break;
    default: FColorB = Sliders[5]->Blue(); break;
    }
    if (Index < 3)
        FromHSV();
    else
        FromRGB();
}

void TDlgColors::InputChanged(int Index)
{
    if (FUpdating)
        return;
    const int value = Inputs[Index]->Value();
    switch (Index) {
    case 0: FColorH = std::clamp(value, 0, 360); break;
    // Limited before the cast, because a uint8_t would wrap: 300 would turn into 44.
    case 1: FColorS = uint8_t(std::clamp(value, 0, 100)); break;
    case 2: FColorV = uint8_t(std::clamp(value, 0, 100)); break;
    case 3: FColorR = uint8_t(std::clamp(value, 0, 255)); break;
    case 4: FColorG = uint8_t(std::clamp(value, 0, 255)); break;
    default: FColorB = uint8_t(std::clamp(value, 0, 255)); break;
    }
    if (Index < 3)
        FromHSV();
    else
        FromRGB();
}

// ---- palette ----

void TDlgColors::FindPaletteIndex()
{
    // The palette holds no opacity, so the alpha is masked off before comparing.
    const uint32_t rgb = FAktColor & 0xFFFFFF;
    // A cell that still fits is kept. If the same colour appears twice in the palette, the
    // selection does not jump to the first one.
    if (FIdxX >= 0 && FIdxY >= 0 && PaletteRGB(FIdxY, FIdxX) == rgb)
        return;
    for (int col = 0; col < PaletteCols; ++col)
        for (int row = 0; row < PaletteRows; ++row)
            if (PaletteRGB(row, col) == rgb) {
                FIdxX = col;
                FIdxY = row;
                return;
            }
    // Both at -1 mean that the colour is not in the palette. Prepare and PaletteKey test for this.
    FIdxX = -1;
    FIdxY = -1;
}

// The cell is stored first so that it is already right while SetAktColor updates the views.
// Palette colours are opaque, so an opacity set earlier goes back to full.
void TDlgColors::SelectPaletteCell(int Row, int Col)
{
    FIdxY = Row;
    FIdxX = Col;
    SetAktColor(0xFF000000 | PaletteRGB(Row, Col));
    CBTransparent->setChecked(false);
    ApplyTransparent();
    DGColors->update();
}

// A user colour brings its own alpha and need not be in the palette, so the selected cell is
// looked up again and may end up as none.
void TDlgColors::TakeUserColor(TARGB Color)
{
    SetAktColor(Color);
    FindPaletteIndex();
    DGColors->update();
}

// Returns true when the key belongs to the palette, and the callers then pass it no further. An
// arrow at the edge also counts as used, so it does not move the focus instead.
bool TDlgColors::PaletteKey(int Key, const QString& Text)
{
    if (PageControl1->ActivePage() != TSStandard)
        return false;
    // Either may be -1 when no cell is selected. The arrows and the last call below raise that to
    // 0, so Down without a selection goes to row 0, column 0.
    int row = FIdxY;
    int col = FIdxX;
    switch (Key) {
    case Qt::Key_Left:
        if (col > 0)
            SelectPaletteCell(std::max(row, 0), col - 1);
        return true;
    case Qt::Key_Up:
        if (row > 0)
            SelectPaletteCell(row - 1, std::max(col, 0));
        return true;
    case Qt::Key_Right:
        if (col < PaletteCols - 1)
            SelectPaletteCell(row < 0 ? 0 : row, col + 1);
        return true;
    case Qt::Key_Down:
        if (row < PaletteRows - 1)
            SelectPaletteCell(row + 1, col < 0 ? 0 : col);
        return true;
    default: break;
    }
    if (Text.size() != 1)
        return false;
    // A letter picks the column and keeps the row, a digit the other way round: C is column 2, 7
    // is row 7, and the minus sign is the last row.
    const QChar c = Text.at(0).toUpper();
    if (c >= QLatin1Char('A') && c <= QLatin1Char('M'))
        col = c.unicode() - 'A';
    else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        row = c.unicode() - '0';
    else if (c == QLatin1Char('-'))
        row = PaletteRows - 1;
    else
        return false;
    SelectPaletteCell(std::max(row, 0), std::max(col, 0));
    return true;
}

void TDlgColors::keyPressEvent(QKeyEvent* Event)
{
    // The form holds the keyboard while the pipette runs. Escape ends it without taking a colour,
    // and other keys are swallowed so that they reach neither the palette nor the dialog.
    if (FPipetteActive) {
        if (Event->key() == Qt::Key_Escape) {
            StopPipette();
            FPipetteClr = clNone;
            PBPipette->update();
        }
        return;
    }
    if (PaletteKey(Event->key(), Event->text()))
        return;
    TModalDialog::keyPressEvent(Event);
}

// Returning true keeps the key from the control it was meant for. On the palette page this gives
// arrows, digits and the letters A to M to the palette whichever control has the focus.
bool TDlgColors::eventFilter(QObject* Watched, QEvent* Event)
{
    // The form sees the keys before its controls.
    if (Event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(Event);
        if (PaletteKey(key->key(), key->text()))
            return true;
    }
    return TModalDialog::eventFilter(Watched, Event);
}

// ---- transparency and pages ----

void TDlgColors::ApplyTransparent()
{
    // With the tick set no colour can be mixed, so the other two pages lose their tabs. The
    // caption changes as well, because ColorName depends on the tick.
    const bool ticked = CBTransparent->isChecked();
    TSErweitert->SetTabVisible(!ticked);
    TSFarbkreis->SetTabVisible(!ticked);
    PnFarbe->SetCaption(ColorName());
    DGColors->update();
}

// There is one set of shared panels, which moves to whichever page is active. A widget is hidden
// when it gets a new parent, so each one moved has to be shown again.
void TDlgColors::PageChanged()
{
    TMyTabSheet* page = PageControl1->ActivePage();
    if (!page)
        return;
    if (page == TSStandard) {
        NBZusatz->setParent(TSStandard);
        Place(NBZusatz, 5, 335, 342, 55);
        FPUsedColors->setParent(TSStandard);
        Place(FPUsedColors, 356, 3, 301, 382);
        // The colour may have been changed on another page, where the selected cell is not kept up
        // to date.
        FindPaletteIndex();
    } else {
        PnFarbwerte->setParent(page);
        PnVorschau->setParent(page);
        NBZusatz->setParent(page);
        Place(NBZusatz, 317, 176, 342, 55);
        FPUsedColors->setParent(page);
        Place(FPUsedColors, 3, 321, 654, 65);
        // The height of 65 holds at 96 dots per inch. At other densities it is 61 before scaling,
        // which makes 76 instead of 81 at 120.
        if (ScreenDpi() != 96)
            FPUsedColors->resize(FPUsedColors->width(), ScaleToDpi(61));
        PnFarbwerte->show();
        PnVorschau->show();
    }
    NBZusatz->show();
    FPUsedColors->show();
    // Comes last, when the panel has the size for this page: tall and narrow on the palette page,
    // wide and low on the others.
    ArrangeUserColorTiles();
}

// ---- pipette ----

void TDlgColors::StartPipette()
{
    if (!ScreenPixelSource()->Available())
        return;
    FPipetteActive = true;
    QGuiApplication::setOverrideCursor(PipetteCursor());
    // The pipette follows the mouse with no button held: a grab hands such moves only to a tracking widget. The keys
    // come here too, so that Escape ends the pipette and not the dialog.
    FTrackedBeforePipette = hasMouseTracking();
    setMouseTracking(true);
    grabMouse();
    grabKeyboard();
}

void TDlgColors::StopPipette()
{
    // Makes a second call harmless, which done relies on. Without it a cursor would be restored
    // that StartPipette never set.
    if (!FPipetteActive)
        return;
    FPipetteActive = false;
    releaseKeyboard();
    releaseMouse();
    setMouseTracking(FTrackedBeforePipette);
    QGuiApplication::restoreOverrideCursor();
}

// If no pixel can be read here, the last colour picked up stays.
void TDlgColors::PipetteMove(const QPoint& GlobalPos)
{
    TColor color = clNone;
    if (ScreenPixelSource()->PixelAt(GlobalPos, color))
        FPipetteClr = color;
    PBPipette->update();
}

void TDlgColors::PipetteRelease()
{
    // No colour has been read yet, so the pipette stays active and waits for another click.
    if (FPipetteClr == clNone)
        return;
    // Ends the grabs before the colour is taken. FPipetteClr is still needed for that and is
    // cleared afterwards.
    StopPipette();
    SetAktColor(MakeColor(255, FPipetteClr));
    FPipetteClr = clNone;
    PBPipette->update();
}

void TDlgColors::mouseMoveEvent(QMouseEvent* Event)
{
    if (FPipetteActive)
        PipetteMove(Event->globalPosition().toPoint());
    TModalDialog::mouseMoveEvent(Event);
}

void TDlgColors::mousePressEvent(QMouseEvent* Event)
{
    // A click takes the colour under it, also with no move before.
    if (FPipetteActive) {
        PipetteMove(Event->globalPosition().toPoint());
        // The press only reads the colour; it is taken over when the button is released.
        return;
    }
    TModalDialog::mousePressEvent(Event);
}

void TDlgColors::mouseReleaseEvent(QMouseEvent* Event)
{
    if (FPipetteActive)
        PipetteRelease();
    TModalDialog::mouseReleaseEvent(Event);
}
