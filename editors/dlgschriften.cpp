// Font dialog: the family list and class filter, the style samples, the preview, and writing back the choice.
#include "editors/dlgschriften.h"

#include "drawing/fontinfo.h"
#include "drawing/mygraphics.h"
#include "editors/dialogbuttons.h"
#include "editors/promptediting.h"
#include "editors/textframes/textframeparts.h"
#include "foundation/systemservices.h"
#include "text/formtext/formtextattributes.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "widgets/paintbox.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int SchriftenHelpContext = 249;
// The same size must be used for measuring in SampleSize and for drawing in paintStyleSample, or
// the samples would not fit their boxes.
constexpr float StyleSampleSize = 6;
constexpr float WrongStyleSize = 10;
// Indexed by style number, where bit 0 is bold and bit 1 is italic, so 1 is "Fett" and 2 is
// "Kursiv". The rich-text font dialog numbers its styles the other way round.
const char* const StyleNames[4] = {"Normal", "Fett", "Kursiv", "Fett kursiv"};

QString defaultPreviewText()
{
    return QStringLiteral("Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich.");
}

// Em height of the preview's sizes: size × 254 / 72 / 2 pixels.
float previewEmPixels(float size)
{
    // A size of 12 gives 12 × 254 / 72 / 2, about 21.2 pixels.
    return size * 254.0f / 72.0f / 2.0f;
}

TGPRectF rectOf(const QRect& r)
{
    return {float(r.x()), float(r.y()), float(r.width()), float(r.height())};
}

// A graphics that only measures.
struct TMeasuringSurface {
    // One pixel is enough, since nothing is drawn. The image is declared before the graphics
    // because members are built in that order and the graphics is given its address.
    QImage image{1, 1, QImage::Format_ARGB32_Premultiplied};
    TMyGraphics graphics{&image, false, true};
};

TARGB buttonFace(const QWidget* widget)
{
    const QColor c = widget->palette().color(QPalette::Button);
    // Packs the colour as alpha, red, green, blue with full alpha; a grey of 240 in all three
    // parts becomes 0xFFF0F0F0.
    return 0xFF000000u | (uint32_t(c.red()) << 16) | (uint32_t(c.green()) << 8) | uint32_t(c.blue());
}

} // namespace

QString FontSampleText()
{
    // The closing 0 is needed in both arrays, because fromUtf16 without a length reads up to it.
    static const char16_t line4[] = {0x40, 0x20AC, 0xB0, 0x21, 0x22, 0xA7, 0x24, 0x25, 0x26, 0x2F, 0x28, 0x29, 0x3D,
                                     0x3F, 0x60,   0x5E, 0x7B, 0x7D, 0x5B, 0x5D, 0x5C, 0xB4, 0x2A, 0x2B, 0x7E, 0x27,
                                     0x23, 0x3C,   0x3E, 0x7C, 0x2C, 0x2E, 0x3B, 0x3A, 0x2D, 0x5F, 0};
    static const char16_t line5[] = {0xA1, 0xBF, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA9, 0xAE,   0x2122, 0xBB, 0xAB,
                                     0xB1, 0xD7, 0xF7, 0xB9, 0xB2, 0xB3, 0xBC, 0xBD, 0x2030, 0xBE,   0};
    // The sample has seven lines, split by explicit line breaks. It is measured in a rectangle
    // wide enough that these breaks alone decide the lines.
    return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXZY\r\nabcdefghijklmnopqrstuvwxyz\r\nÄÖÜ äöüß 0123456789\r\n")
           + QString::fromUtf16(line4) + QStringLiteral("\r\n") + QString::fromUtf16(line5)
           + QStringLiteral("\r\nÀÁÂÃÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕØÙÚÛÝŸŒÞŠ\r\nàáâãåæçèéêëìíîïðñòóôõøùúûýÿœþš");
}

TDlgSchriften::TDlgSchriften(QWidget* Parent) : TModalDialog(Parent)
{
    setObjectName(QStringLiteral("DlgSchriften"));
    SetHelpContext(this, SchriftenHelpContext);
    auto* layout = new QVBoxLayout(this);

    // Family and class filter.
    const TFontChooserControls chooser = AddFontChooser(this, layout, -50);
    CBFontname = chooser.Names;
    BtnAllFamilies = chooser.AllFamilies;
    GBFontFamilies = chooser.Classes;

    // The four styles with their samples.
    auto* styles = new QGridLayout;
    FStyleGroup = new QButtonGroup(this);
    struct TStyleEntry {
        int Style;
        const char* Button;
        const char* Caption;
        const char* Scroll;
        const char* Box;
    };
    // Listed in the order of the grid cells, which differs from the style numbers: italic, 2,
    // stands beside normal, and bold, 1, starts the second pair.
    static const TStyleEntry entries[] = {
        {0, "RBNormal", "Normal:", "SCNormal", "PBNormal"},
        {2, "RBKursiv", "Kursiv:", "SCKursiv", "PbKursiv"},
        {1, "RBFett", "Fett:", "SCFett", "PBFett"},
        {3, "RBFettKursiv", "Fett Kursiv:", "SCFettKursiv", "PBFettKursiv"},
    };
    int cell = 0;
    for (const TStyleEntry& entry : entries) {
        auto* button = new TMyRadioButton(this);
        button->setObjectName(QString::fromLatin1(entry.Button));
        button->setText(QString::fromUtf8(entry.Caption));
        // The style number is the button's id, so checkedId gives the selected style without a
        // table.
        FStyleGroup->addButton(button, entry.Style);
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QString::fromLatin1(entry.Scroll));
        // Four whole lines of the sample above the horizontal bar (a face's lines are about 1.15 em apart).
        scroll->setFixedHeight(6 + int(std::ceil(4 * 1.15 * ListEmPixels(StyleSampleSize)))
                               + scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * scroll->frameWidth());
        // Created without a parent, because setWidget hands the box over to the scroll area.
        auto* box = new TPaintBox;
        box->setObjectName(QString::fromLatin1(entry.Box));
        const int style = entry.Style;
        box->OnPaint = [this, style](QPainter& Canvas) { paintStyleSample(Canvas, style); };
        scroll->setWidget(box);
        // Stored by style number and not by cell, since the other methods index these arrays by
        // style.
        SCStyles[size_t(style)] = scroll;
        PBStyles[size_t(style)] = box;
        // Each pair takes two grid rows, captions above samples. Cell 3 gets row 2 and column 1,
        // with its sample in row 3.
        const int row = (cell / 2) * 2;
        const int column = cell % 2;
        styles->addWidget(button, row, column);
        styles->addWidget(scroll, row + 1, column);
        ++cell;
    }
    RBNormal = static_cast<TMyRadioButton*>(FStyleGroup->button(0));
    RBFett = static_cast<TMyRadioButton*>(FStyleGroup->button(1));
    RBKursiv = static_cast<TMyRadioButton*>(FStyleGroup->button(2));
    RBFettKursiv = static_cast<TMyRadioButton*>(FStyleGroup->button(3));
    layout->addLayout(styles);

    // Size, colour and the user's own preview text.
    auto* inputs = new QHBoxLayout;
    auto* sizeLabel = new QLabel(QStringLiteral("Größe in Pt:"), this);
    FIFontSize = new TFloatInput(this);
    FIFontSize->setObjectName(QStringLiteral("FIFontSize"));
    SetupFontSizeInput(FIFontSize);
    FIFontSize->setFixedWidth(90);
    sizeLabel->setBuddy(FIFontSize);
    auto* colorLabel = new QLabel(QStringLiteral("Farbe:"), this);
    CBFontColor = new TOrvColorBox(this);
    CBFontColor->setObjectName(QStringLiteral("CBFontColor"));
    CBFontColor->setFixedSize(70, 30);
    PEVorschau = new TPromptEdit(this);
    PEVorschau->setObjectName(QStringLiteral("PEVorschau"));
    PEVorschau->SetPrompt(QStringLiteral("Geben Sie hier einen anderen Text für die Vorschau ein"));
    inputs->addWidget(sizeLabel);
    inputs->addWidget(FIFontSize);
    inputs->addSpacing(12);
    inputs->addWidget(colorLabel);
    inputs->addWidget(CBFontColor);
    inputs->addSpacing(12);
    inputs->addWidget(PEVorschau, 1);
    layout->addLayout(inputs);

    auto* previewGroup = new QGroupBox(QStringLiteral("Vorschau:   "), this);
    previewGroup->setObjectName(QStringLiteral("GBVorschau"));
    auto* previewLayout = new QVBoxLayout(previewGroup);
    SCVorschau = new QScrollArea(previewGroup);
    SCVorschau->setObjectName(QStringLiteral("SCVorschau"));
    PBVorschau = new TPaintBox;
    PBVorschau->setObjectName(QStringLiteral("PBVorschau"));
    PBVorschau->OnPaint = [this](QPainter& Canvas) { paintPreview(Canvas); };
    SCVorschau->setWidget(PBVorschau);
    // The preview fills at least the visible area, whatever the layout gives it.
    SCVorschau->viewport()->installEventFilter(this);
    // A line of the preview high, not the height of a vertical scroll bar: the samples above take the room.
    SCVorschau->setMinimumHeight(ScaleToDpi(32));
    previewLayout->addWidget(SCVorschau);
    layout->addWidget(previewGroup, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOK = AddDialogButton(this, buttons, "BtnOK", QStringLiteral("Übernehmen"), mrYes, true);
    BtnCancel = AddDialogButton(this, buttons, "BtnCancel", QStringLiteral("Verwerfen"), mrNo, false, true);
    ImgButton1 = AddDialogButton(this, buttons, "ImgButton1", QStringLiteral("Hilfe"));
    layout->addLayout(buttons);
    // Never smaller than the rows need: squeezed, the style captions lie over the samples' scroll bars.
    setFixedSize(QSize(727, ScaleToDpi(609)).expandedTo(minimumSizeHint()));

    GBFontFamilies->OnClassClicked = [this](int Family, bool Checked) {
        // Changes reported while the dialog is hidden, as during Prepare, are dropped; runDialog
        // sets the filter and fills the list itself.
        if (!isVisible())
            return;
        if (Checked)
            FFontFamilies |= FontFamilyBit(Family);
        else
            FFontFamilies &= ~FontFamilyBit(Family);
        fillFontList();
    };
    // The filter, its check boxes and the list are brought into line here, in that order, because
    // the list is filled from FFontFamilies.
    connect(BtnAllFamilies, &QPushButton::clicked, this, [this] {
        FFontFamilies = AllFontFamilies;
        GBFontFamilies->SetFamilies(FFontFamilies);
        fillFontList();
    });
    // activated comes from the user's choice and not from filling the list, so fillFontList does
    // not change the selected family.
    connect(CBFontname, &QComboBox::activated, this, [this](int Index) { SelectFamily(CBFontname->itemText(Index)); });
    // The order matters: updatePreviewText sets the text, size and style that sizePreview then
    // measures. As idClicked answers clicks and not setChecked, runDialog makes the same two calls
    // itself.
    connect(FStyleGroup, &QButtonGroup::idClicked, this, [this] {
        updatePreviewText();
        sizePreview();
    });
    FIFontSize->OnChangeValue = [this](QObject*) {
        updatePreviewText();
        sizePreview();
    };
    connect(PEVorschau, &QLineEdit::textChanged, this, [this] {
        updatePreviewText();
        sizePreview();
    });
    SetupFontColorBox(CBFontColor);
    connect(ImgButton1, &QPushButton::clicked, this, [] { ShowHelpContext(SchriftenHelpContext); });
}

TDlgSchriften::~TDlgSchriften() = default;

bool TDlgSchriften::eventFilter(QObject* Watched, QEvent* Event)
{
    // The preview box is sized from the viewport, so it has to follow when the layout or a scroll
    // bar changes that area. The event is still passed on.
    if (Watched == SCVorschau->viewport() && Event->type() == QEvent::Resize)
        sizePreview();
    return TModalDialog::eventFilter(Watched, Event);
}

TDlgSchriften* TDlgSchriften::Instance()
{
    // The one instance is reused, so the class filter of the last run is still set when the dialog
    // opens again.
    static TDlgSchriften* instance = new TDlgSchriften;
    return instance;
}

TMyRadioButton* TDlgSchriften::styleButton(int Style) const
{
    // The cast holds because the constructor puts nothing but TMyRadioButton into the group. Style
    // must be 0 to 3; for another id the group has no button and returns null.
    return static_cast<TMyRadioButton*>(FStyleGroup->button(Style));
}

int TDlgSchriften::SelectedStyle() const
{
    // Gives -1 when no button is checked, which stands for a mixed style.
    return FStyleGroup->checkedId();
}

void TDlgSchriften::SelectStyleButton(int Style)
{
    if (Style >= 0 && Style <= 3) {
        styleButton(Style)->setChecked(true);
        return;
    }
    // A mixed value leaves every button clear.
    FStyleGroup->setExclusive(false);
    // An exclusive group does not let its checked button be cleared, so exclusivity is off during
    // this loop and comes back on for the user's clicks.
    for (QAbstractButton* button : FStyleGroup->buttons())
        button->setChecked(false);
    FStyleGroup->setExclusive(true);
}

bool TDlgSchriften::Execute(const QString& Title, TGPFontInfo* Font, const QString& Text)
{
    TDlgSchriften* dialog = Instance();
    dialog->Prepare(Title, Font, Text);
    const bool accepted = RunModal(dialog) == mrYes;
    // Releasing the font family before Finish does no harm, since Finish reads the name from
    // FFamilyName and the rest from the controls.
    dialog->endRun();
    if (accepted)
        dialog->Finish(Font);
    return accepted;
}

bool TDlgSchriften::Execute(const QString& Title, TMyFormTextAttributes* Attributes, const QString& Text)
{
    TDlgSchriften* dialog = Instance();
    dialog->Prepare(Title, Attributes, Text);
    const bool accepted = RunModal(dialog) == mrYes;
    dialog->endRun();
    if (accepted)
        dialog->Finish(Attributes);
    return accepted;
}

void TDlgSchriften::Prepare(const QString& Title, const TGPFontInfo* Font, const QString& Text)
{
    setWindowTitle(Title);
    // Keeps the exact size beside the input, which may show it rounded; sizeEntered compares the
    // two later.
    FShownSize = Font->Size();
    FIFontSize->SetValue(Font->Size());
    CBFontColor->SetGPColor(Font->Color());
    SelectStyleButton(Font->GPStyle());
    // Comes last because it builds the preview from the size and style set above.
    runDialog(Font->Name(), Text);
}

void TDlgSchriften::Finish(TGPFontInfo* Font) const
{
    // Only bold and italic come from the dialog; underline and strike-out stay as the caller set them.
    const int style = SelectedStyle() < 0 ? Font->GPStyle() : SelectedStyle();
    // The two lowest bits are replaced and the others kept: old bits 5 with style 2 give (5 & ~3)
    // | 2 = 6. Without a checked button the font's own style goes back in unchanged.
    Font->SetStyle(TFontStyles::FromBits(uint8_t((Font->Style().Bits() & ~3u) | unsigned(style))));
    Font->SetColor(CBFontColor->GPColor());
    if (sizeEntered())
        Font->SetSize(float(FIFontSize->Value()));
    Font->SetName(FFamilyName);
}

// A mixed size is not finite and there is no old value to protect, so whatever the input holds
// counts as entered. The caller for form text checks for an empty input first.
bool TDlgSchriften::sizeEntered() const
{
    // A size the input shows only rounded or brought into its range stays as it was unless the user set another.
    return !std::isfinite(FShownSize) || !InputShows(FIFontSize, FShownSize);
}

void TDlgSchriften::Prepare(const QString& Title, const TMyFormTextAttributes* Attributes, const QString& Text)
{
    setWindowTitle(Title);
    const float size = Attributes->FontSize();
    FShownSize = size;
    // A size that is not finite stands for mixed sizes and is shown as an empty input, which
    // Finish then leaves alone.
    if (std::isfinite(size))
        FIFontSize->SetValue(size);
    else
        FIFontSize->SetText(QString());
    CBFontColor->SetGPColor(Attributes->FontColor());
    const TBoolState bold = Attributes->Bold();
    const TBoolState italic = Attributes->Italic();
    // Bold and italic share one set of buttons, so if either is indefinite no button is checked.
    // Bold without italic gives 1, both give 3.
    int style = -1;
    if (bold != bsIndefinite && italic != bsIndefinite)
        style = (bold == bsTrue ? 1 : 0) | (italic == bsTrue ? 2 : 0);
    SelectStyleButton(style);
    runDialog(Attributes->FontName(), Text);
}

void TDlgSchriften::Finish(TMyFormTextAttributes* Attributes) const
{
    Attributes->BeginUpdate();
    // The destructor ends the update on every way out of the method, so BeginUpdate cannot be left
    // without its EndUpdate. It runs after the last attribute is set.
    struct TEndUpdate {
        TMyFormTextAttributes* attributes;
        ~TEndUpdate() { attributes->EndUpdate(); }
    } endUpdate{Attributes};
    // An empty name, size or style choice and the mixed colour mean undecided: the attribute is
    // not written, and mixed text keeps its different values.
    if (!CBFontname->currentText().isEmpty())
        Attributes->SetFontName(FFamilyName);
    if (!FIFontSize->Text().trimmed().isEmpty() && sizeEntered())
        Attributes->SetFontSize(float(FIFontSize->Value()));
    if (CBFontColor->GPColor() != MFTMixedColor)
        Attributes->SetFontColor(CBFontColor->GPColor());
    const int style = SelectedStyle();
    if (style >= 0) {
        Attributes->SetBold((style & 1) ? bsTrue : bsFalse);
        Attributes->SetItalic((style & 2) ? bsTrue : bsFalse);
    }
}

void TDlgSchriften::runDialog(const QString& Name, const QString& Text)
{
    // With no class chosen yet, the filter starts with the class of the font passed in. Otherwise
    // the user's filter from the last run stays.
    if (FFontFamilies == 0)
        FFontFamilies = FontFamilyBit(FontClassOf(Name));
    GBFontFamilies->SetFamilies(FFontFamilies);
    // Must come before fillFontList, which hands FFamilyName on to the list.
    SelectFamily(Name);
    fillFontList();
    // setText would raise textChanged and update the preview through its handler; the two calls
    // below do that once instead. They are needed because SelectFamily still used the preview text
    // of the last run.
    const QSignalBlocker blocker(PEVorschau);
    PEVorschau->setText(Text);
    updatePreviewText();
    sizePreview();
}

void TDlgSchriften::endRun()
{
    // The family object is held just for the length of a run. The paint and measuring methods test
    // for null, so a late repaint draws an empty area.
    FFontFamily.reset();
}

void TDlgSchriften::SelectFamily(const QString& Name)
{
    FFamilyName = Name;
    FFontFamily = std::make_unique<TGPFontFamily>(Name);
    for (int style = 0; style < 4; ++style) {
        // An empty name, as with mixed fonts, offers no style at all, so all four samples are
        // hidden.
        const bool offered = !Name.isEmpty() && FFontFamily->IsStyleAvailable(style);
        FStyleAvailable[size_t(style)] = offered;
        // Disabling a button does not uncheck it. If the checked style is missing in the new
        // family, updatePreviewText finds that out and shows its message.
        styleButton(style)->setEnabled(offered);
        SCStyles[size_t(style)]->setVisible(offered);
        if (offered) {
            const QSizeF measured = SampleSize(style);
            // The 10 extra pixels cover the inset of 3 on each side in paintStyleSample and leave
            // some room: a width of 100.2 gives a box of 111 and a text area of 105.
            PBStyles[size_t(style)]->resize(int(std::ceil(measured.width())) + 10,
                                            int(std::ceil(measured.height())) + 10);
            // A resize to the same size causes no repaint, so a new family with equal measures
            // needs this call.
            PBStyles[size_t(style)]->update();
        }
    }
    updatePreviewText();
    sizePreview();
}

QSizeF TDlgSchriften::SampleSize(int Style) const
{
    if (!FFontFamily)
        return {};
    TMeasuringSurface surface;
    const TGPRectF box =
        MeasureFamilyText(surface.graphics, FontSampleText(), *FFontFamily, ListEmPixels(StyleSampleSize), Style,
                          TGPRectF(0, 0, 100000, 100000), nullptr);
    return {box.Width, box.Height};
}

void TDlgSchriften::fillFontList()
{
    CBFontname->Fill(FFontFamilies, FFamilyName);
}

void TDlgSchriften::updatePreviewText()
{
    const int style = SelectedStyle();
    // The test for a negative style comes first, because -1 must not be used as an index. A mixed
    // style is not a wrong one.
    FWrongStyle = style >= 0 && !FStyleAvailable[size_t(style)];
    BtnOK->setEnabled(!FWrongStyle);
    // The message takes the place of the preview text, with its own size and the normal style. The
    // user's text stays in PEVorschau and returns with the next valid style.
    if (FWrongStyle) {
        FVorschauText = QStringLiteral("Der Schriftschnitt \"") + QString::fromLatin1(StyleNames[style])
                        + QStringLiteral("\" ist bei dieser Schrift nicht verfügbar!\r\n"
                                         "Wählen Sie einen anderen Schriftschnitt aus.");
        FVorschauSize = WrongStyleSize;
        FVorschauStyle = 0;
        return;
    }
    FVorschauText = PEVorschau->text().isEmpty() ? defaultPreviewText() : PEVorschau->text();
    FVorschauSize = float(FIFontSize->Value());
    // Without a checked button the preview is drawn in the normal style: -1 becomes 0.
    FVorschauStyle = std::max(style, 0);
}

void TDlgSchriften::sizePreview()
{
    TMeasuringSurface surface;
    const TGPFontFamily arial(QStringLiteral("Arial"));
    // Must match the choice of family in paintPreview, which draws the message in Arial; measured
    // in another face, the box would not fit the text.
    const TGPFontFamily& family = FWrongStyle || !FFontFamily ? arial : *FFontFamily;
    // The text wraps a little inside the dialog's width: 697 pixels for a dialog 727 wide. The
    // height is left open, so long texts grow downwards and are scrolled.
    const float wrapWidth = float(width() - 30);
    const TGPRectF box = MeasureFamilyText(surface.graphics, FVorschauText, family, previewEmPixels(FVorschauSize),
                                           FVorschauStyle, TGPRectF(0, 0, wrapWidth, 100000), nullptr);
    const QSize client = SCVorschau->viewport()->size();
    // Taking the larger of text and viewport leaves no bare strip beside a short text and lets
    // paintPreview centre it in the visible area.
    PBVorschau->resize(std::max(int(std::ceil(box.Width)) + 10, client.width()),
                       std::max(int(std::ceil(box.Height)) + 10, client.height()));
    PBVorschau->update();
}

void TDlgSchriften::paintStyleSample(QPainter& Canvas, int Style)
{
    TPaintBox* box = PBStyles[size_t(Style)];
    TMyGraphics graphics(&Canvas, false, true);
    graphics.SetTextRenderingHint(TextRenderingHintAntiAlias);
    // The button colour remains visible as a two-pixel border around the white area filled below.
    graphics.Clear(buttonFace(this));
    const QRect client = box->rect();
    const TGPSolidBrush white(0xFFFFFFFF);
    graphics.FillRectangle(&white, rectOf(client.adjusted(2, 2, -2, -2)));
    // The white area is drawn in any case. The text needs both the family, which endRun releases,
    // and a style that the family has.
    if (!FFontFamily || !FStyleAvailable[size_t(Style)])
        return;
    DrawFamilyText(graphics, FontSampleText(), *FFontFamily, ListEmPixels(StyleSampleSize), Style, 0xFF000000,
                   rectOf(client.adjusted(3, 3, -3, -3)), nullptr);
}

void TDlgSchriften::paintPreview(QPainter& Canvas)
{
    TMyGraphics graphics(&Canvas, false, true);
    graphics.SetTextRenderingHint(TextRenderingHintAntiAlias);
    graphics.Clear(buttonFace(this));
    const QRect client = PBVorschau->rect();
    const TGPSolidBrush white(0xFFFFFFFF);
    graphics.FillRectangle(&white, rectOf(client.adjusted(2, 2, -2, -2)));
    TGPStringFormat centred;
    centred.SetAlignment(StringAlignmentCenter);
    // Vertical centring shows when the box is as high as the viewport and the text is shorter; for
    // a longer text the box follows the measured height.
    centred.SetLineAlignment(StringAlignmentCenter);
    const TGPRectF area = rectOf(client.adjusted(3, 3, -3, -3));
    // A missing style gives the message in red Arial. With no family and no message the area stays
    // white, because there is no face to draw with.
    if (FWrongStyle || !FFontFamily) {
        const TGPFontFamily arial(QStringLiteral("Arial"));
        if (FWrongStyle)
            DrawFamilyText(graphics, FVorschauText, arial, previewEmPixels(FVorschauSize), 0, 0xFFFF0000, area,
                           &centred);
        return;
    }
    DrawFamilyText(graphics, FVorschauText, *FFontFamily, previewEmPixels(FVorschauSize), FVorschauStyle, 0xFF000000,
                   area, &centred);
}
