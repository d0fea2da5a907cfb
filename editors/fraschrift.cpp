// Font frame: binding, showing a font, writing each user change into the own font, and the 20-point preview.
#include "editors/fraschrift.h"

#include "drawing/fontinfopersistent.h"
#include "drawing/mygraphics.h"
#include "editors/dlgschriften.h"
#include "editors/fontclasses.h"
#include "editors/textframes/textframeparts.h"
#include "foundation/fonthelpers.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "widgets/datacombobox.h"
#include "widgets/imgbutton.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/paintbox.h"
#include "widgets/speedbuttons.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Edits one font with two possible sources, the parent's font and an own font, both bound through
// SetInfos. Whichever is followed is copied by showFont into FAktFontInfo, which fills the
// controls and feeds the preview. A user's change in a control goes into FDefinedFont, is mirrored
// in FAktFontInfo where the preview depends on it, and is reported through OnChange. FShowing and
// FChanging keep signals raised by the frame's own updates from being taken for user input.
// Without a bound own font the editing handlers do nothing.
constexpr int SchriftFrameHelpContext = 8;
constexpr float PreviewPoints = 20;

// The style list as the font description reads and selects it.
class TStyleBoxAdapter : public IFontStyleBox {
public:
    explicit TStyleBoxAdapter(TDataComboBox* box) : FBox(box) {}
    int Count() const override { return FBox->count(); }
    int ItemIndex() const override { return FBox->currentIndex(); }
    void SetItemIndex(int index) override { FBox->setCurrentIndex(index); }
    int ItemData(int index) const override { return FBox->Values(index); }
    void SetData(int value) override
    {
        // The search stops at the first match; a value that no entry carries leaves found at -1,
        // which clears the selection.
        int found = -1;
        for (int i = 0; i < FBox->count() && found < 0; ++i)
            if (FBox->Values(i) == value)
                found = i;
        FBox->setCurrentIndex(found);
    }
    void SetItems(const TFontNameItems& items) override
    {
        FBox->clear();
        // The class number travels in the entry's data pointer, and ItemData and SetData read it
        // back through Values.
        for (const TFontNameItem& item : items)
            FBox->AddItem(item.Name, reinterpret_cast<void*>(intptr_t(item.Family)));
    }

private:
    TDataComboBox* FBox;
};

} // namespace

QString FontPreviewText()
{
    return QStringLiteral("AaBbCc ÄäÖöÜüß 01234");
}

TFraSchrift::TFraSchrift(QWidget* Parent) : QWidget(Parent), FAktFontInfo(std::make_unique<TFontInfo>())
{
    setObjectName(QStringLiteral("FraSchrift"));
    SetHelpContext(this, SchriftFrameHelpContext);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    GBSchrift = new QGroupBox(QStringLiteral(" Schrift: "), this);
    GBSchrift->setObjectName(QStringLiteral("GBSchrift"));
    outer->addWidget(GBSchrift);
    auto* layout = new QVBoxLayout(GBSchrift);

    auto* choice = new QHBoxLayout;
    RBFontParent = new TMyRadioButton(GBSchrift);
    RBFontParent->setObjectName(QStringLiteral("RBFontParent"));
    RBFontParent->setText(QStringLiteral("wie Bereich"));
    RBFontParent->setChecked(true);
    RBFontDefined = new TMyRadioButton(GBSchrift);
    RBFontDefined->setObjectName(QStringLiteral("RBFontDefined"));
    RBFontDefined->setText(QStringLiteral("wie angegeben:"));
    choice->addWidget(RBFontParent);
    choice->addWidget(RBFontDefined);
    choice->addStretch();
    layout->addLayout(choice);

    PnFontInfos = new TOrvPanel(GBSchrift);
    PnFontInfos->setObjectName(QStringLiteral("PnFontInfos"));
    PnFontInfos->SetBevelOuter(bvNone);
    auto* grid = new QGridLayout(PnFontInfos);
    grid->setContentsMargins(0, 0, 0, 0);
    CBFontName = new TDataComboBox(PnFontInfos);
    CBFontName->setObjectName(QStringLiteral("CBFontName"));
    CBFontName->setMaxVisibleItems(12);
    CBFontStyle = new TDataComboBox(PnFontInfos);
    CBFontStyle->setObjectName(QStringLiteral("CBFontStyle"));
    // Room for the longest style name ("Fett Kursiv") beside the arrow.
    CBFontStyle->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CBFontStyle->setMinimumContentsLength(11);
    FIFontSize = new TFloatInput(PnFontInfos);
    FIFontSize->setObjectName(QStringLiteral("FIFontSize"));
    SetupFontSizeInput(FIFontSize);
    CBFontColor = new TOrvColorBox(PnFontInfos);
    CBFontColor->setObjectName(QStringLiteral("CBFontColor"));
    CBFontColor->setFixedHeight(30);
    CBUnderline = new TMyCheckBox(PnFontInfos);
    CBUnderline->setObjectName(QStringLiteral("CBUnderline"));
    CBUnderline->setText(QStringLiteral("Unterstrichen"));
    CBStrikeOut = new TMyCheckBox(PnFontInfos);
    CBStrikeOut->setObjectName(QStringLiteral("CBStrikeOut"));
    CBStrikeOut->setText(QStringLiteral("Durchgestrichen"));
    BtnSchrift = new TImgSpeedBtn(PnFontInfos);
    BtnSchrift->setObjectName(QStringLiteral("BtnSchrift"));
    BtnSchrift->SetCaption(QStringLiteral("…"));
    BtnSchrift->setFixedSize(26, 24);
    // The labels are children of the panel, so they are disabled together with the inputs.
    // fromUtf8 is needed for the umlauts in "Größe:".
    auto label = [this](const char* text, QWidget* buddy) {
        auto* result = new QLabel(QString::fromUtf8(text), PnFontInfos);
        result->setBuddy(buddy);
        return result;
    };
    grid->addWidget(label("Art:", CBFontName), 0, 0);
    grid->addWidget(CBFontName, 0, 1, 1, 3);
    grid->addWidget(BtnSchrift, 0, 4);
    grid->addWidget(label("Schnitt:", CBFontStyle), 1, 0);
    grid->addWidget(CBFontStyle, 1, 1);
    grid->addWidget(label("Größe:", FIFontSize), 1, 2);
    grid->addWidget(FIFontSize, 1, 3, 1, 2);
    grid->addWidget(label("Farbe:", CBFontColor), 2, 0);
    grid->addWidget(CBFontColor, 2, 1);
    // The two styles on a row of their own: beside the colour they have no room with larger fonts.
    grid->addWidget(CBUnderline, 3, 1);
    grid->addWidget(CBStrikeOut, 3, 2, 1, 3);
    grid->setColumnStretch(1, 1);
    layout->addWidget(PnFontInfos);

    PBVorschau = new TPaintBox(GBSchrift);
    PBVorschau->setObjectName(QStringLiteral("PBVorschau"));
    PBVorschau->setMinimumHeight(46);
    PBVorschau->OnPaint = [this](QPainter& Canvas) { paintPreview(Canvas); };
    layout->addWidget(PBVorschau);
    BtnBereich = new TImgButton(GBSchrift);
    BtnBereich->setObjectName(QStringLiteral("BtnBereich"));
    BtnBereich->setText(QStringLiteral("Übernehme Bereichsschrift"));
    layout->addWidget(BtnBereich, 0, Qt::AlignRight);
    // Matches the initial state: RBFontParent is checked and FUseParentFont starts as true.
    setFontInputsEnabled(false);

    // setChecked does not raise clicked, so SetInfos can move the radio buttons without running
    // this handler.
    connect(RBFontParent, &QRadioButton::clicked, this, [this] {
        if (quiet())
            return;
        if (RBFontParent->isChecked()) {
            FUseParentFont = true;
            showFont(FParentFont);
            setFontInputsEnabled(false);
        }
        notify();
    });
    connect(RBFontDefined, &QRadioButton::clicked, this, [this] {
        if (quiet())
            return;
        if (RBFontDefined->isChecked()) {
            FUseParentFont = false;
            // With no own font bound showFont leaves the display as it is; the inputs are still
            // enabled, but their handlers return on the null FDefinedFont.
            showFont(FDefinedFont);
            setFontInputsEnabled(true);
        }
        notify();
    });
    connect(CBFontName, &QComboBox::currentIndexChanged, this, [this](int Index) {
        if (quiet() || !FDefinedFont || Index < 0)
            return;
        // The style bits must be read before fillStyles, which rebuilds the list and loses the
        // selection.
        int flags = getStyleFlags();
        const QString name = CBFontName->itemText(Index);
        FDefinedFont->SetName(name);
        // Refilling and selecting styles moves the index of CBFontStyle; with FShowing set, its
        // handler does not write these intermediate states into the own font or report them.
        FShowing = true;
        fillStyles(name);
        // When selectStyle returns true, the bits are read again from the entry now selected;
        // otherwise the bits from before the family change are kept.
        if (selectStyle(flags))
            flags = getStyleFlags();
        FShowing = false;
        setOwnStyleBits(flags);
        // Only name and style are mirrored, because assigning the whole font would replace the
        // fixed preview size.
        FAktFontInfo->SetName(name);
        FAktFontInfo->SetStyle(FDefinedFont->Style());
        notify();
    });
    connect(CBFontStyle, &QComboBox::currentIndexChanged, this, [this] {
        if (quiet() || !FDefinedFont)
            return;
        setOwnStyleBits(getStyleFlags());
        FAktFontInfo->SetStyle(FDefinedFont->Style());
        notify();
    });
    // The preview has a fixed size, so a new size goes into the own font alone, and OnChange is
    // called directly instead of through notify, without a repaint.
    FIFontSize->OnChangeValue = [this](QObject*) {
        if (FShowing || !FDefinedFont || InputShows(FIFontSize, FDefinedFont->Size()))
            return;
        // Rounds to one decimal. With the default rounding mode halves go to the even digit: 12.25
        // becomes 122.5, then 122, and 12.2 is stored.
        FDefinedFont->SetSize(float(std::nearbyint(FIFontSize->Value() * 10) / 10));
        if (OnChange)
            OnChange(this);
    };
    // Reports edits of the text as such; the font is written only by OnChangeValue.
    FIFontSize->OnChangeText = [this](QObject*) {
        if (!FShowing && OnChangeInput)
            OnChangeInput(this);
    };
    SetupFontColorBox(CBFontColor);
    CBFontColor->OnChanged = [this](QObject*) {
        if (FShowing || !FDefinedFont)
            return;
        FAktFontInfo->SetColor(CBFontColor->GPColor());
        FDefinedFont->SetColor(CBFontColor->GPColor());
        notify();
    };
    // toggled also fires when showFont calls setChecked, hence the quiet() test. The bit is
    // changed in each font's own style, so the other style bits of both stay as they were.
    auto lineStyle = [this](TMyCheckBox* box, TFontStyle bit) {
        connect(box, &QCheckBox::toggled, this, [this, bit](bool checked) {
            if (quiet() || !FDefinedFont)
                return;
            TFontStyles style = FDefinedFont->Style();
            checked ? style.Include(bit) : style.Exclude(bit);
            FDefinedFont->SetStyle(style);
            TFontStyles shown = FAktFontInfo->Style();
            checked ? shown.Include(bit) : shown.Exclude(bit);
            FAktFontInfo->SetStyle(shown);
            notify();
        });
    };
    lineStyle(CBUnderline, fsUnderline);
    lineStyle(CBStrikeOut, fsStrikeOut);
    connect(BtnBereich, &QPushButton::clicked, this, [this] {
        if (!FDefinedFont || !FParentFont)
            return;
        // Takes over the parent's values but not the binding: FUseParentFont is unchanged, and
        // later edits still go to the own font.
        FDefinedFont->Assign(FParentFont);
        showFont(FDefinedFont);
        notify();
    });
    connect(BtnSchrift, &TCustomSpeedBtn::clicked, this, [this] {
        // The dialog works on the own font directly. If Execute returns false, nothing is shown
        // again or reported.
        if (!FDefinedFont || !TDlgSchriften::Execute(FDlgTitle, FDefinedFont, FText))
            return;
        showFont(FDefinedFont);
        notify();
    });
}

// Defined here because the header only forward-declares TFontInfo, and unique_ptr needs the
// complete type to delete it.
TFraSchrift::~TFraSchrift() = default;

void TFraSchrift::SetInfos(TFontInfo* DefinedFont, TFontInfo* ParentFont, bool UseParentFont, const QString& Text,
                           const QString& DlgTitle)
{
    FChanging = true;
    FDefinedFont = DefinedFont;
    FParentFont = ParentFont;
    FUseParentFont = UseParentFont;
    // Resets FChanging on every return path, including the early one below. It ends as false even
    // if SetChanging(true) was in force before the call.
    struct TClearGuard {
        bool& flag;
        ~TClearGuard() { flag = false; }
    } guard{FChanging};
    // Unbound (the field went): nothing to show, and the font list is filled again by the next field.
    if (!DefinedFont && !ParentFont)
        return;
    {
        // Clearing and refilling move the current index; the block ends with this scope, before
        // showFont selects the name. The refill also drops names that showFontName inserted for an
        // earlier font.
        const QSignalBlocker blocker(CBFontName);
        CBFontName->clear();
        for (const QString& name : GetTrueTypeFontList())
            CBFontName->AddItem(name, nullptr);
    }
    if (UseParentFont) {
        RBFontParent->setChecked(true);
        showFont(FParentFont);
    } else {
        RBFontDefined->setChecked(true);
        showFont(FDefinedFont);
    }
    setFontInputsEnabled(!UseParentFont);
    PBVorschau->update();
    // The text is only handed to the font dialog; the preview draws FontPreviewText instead.
    FText = Text;
    if (!DlgTitle.isEmpty())
        FDlgTitle = DlgTitle;
}

void TFraSchrift::UpdateParentFont(TFontInfo* ParentFont)
{
    // A null parent is stored too, but showFont then returns at once and the last font stays on
    // display.
    FParentFont = ParentFont;
    if (FUseParentFont)
        showFont(FParentFont);
}

void TFraSchrift::UpdateLineStyles(bool Enabled)
{
    CBUnderline->setEnabled(Enabled);
    CBStrikeOut->setEnabled(Enabled);
}

// Loads a font into the controls by way of the copy in FAktFontInfo, so the source font is never
// changed here. The style list depends on the family, so the name comes first, then fillStyles,
// then selectStyle.
void TFraSchrift::showFont(const TFontInfo* Font)
{
    if (!Font)
        return;
    FShowing = true;
    FAktFontInfo->Assign(Font);
    showFontName(FAktFontInfo->Name());
    fillStyles(FAktFontInfo->Name());
    selectStyle(FAktFontInfo->GPStyle());
    FIFontSize->SetValue(FAktFontInfo->Size());
    CBFontColor->SetGPColor(FAktFontInfo->Color());
    CBUnderline->setChecked(FAktFontInfo->Underline());
    CBStrikeOut->setChecked(FAktFontInfo->StrikeOut());
    // Must follow the size input above, which needs the real size: a 12-point font shows 12 in
    // FIFontSize and is previewed at 20. From here on AktFontInfo() reports the preview size, not
    // the font's own.
    FAktFontInfo->SetSize(PreviewPoints);
    FShowing = false;
    PBVorschau->update();
}

void TFraSchrift::showFontName(const QString& Name)
{
    // MatchFixedString compares the whole name without regard to case.
    int index = CBFontName->findText(Name, Qt::MatchFixedString);
    if (index < 0 && !Name.isEmpty()) {
        // A name the installed list lacks (a font of another computer, or one fontconfig stands in for, as for
        // "Arial") is still the field's font: it shows in its sorted place.
        index = 0;
        // Relies on the list being sorted without regard to case. With Calibri, Georgia and
        // Verdana listed, "Courier" passes Calibri, stops at Georgia and is inserted at index 1.
        while (index < CBFontName->count() && CBFontName->itemText(index).compare(Name, Qt::CaseInsensitive) < 0)
            ++index;
        // Inserting can shift the current index; the block covers that and ends before
        // setCurrentIndex below.
        const QSignalBlocker blocker(CBFontName);
        CBFontName->insertItem(index, Name, StoredEntryData(nullptr));
    }
    CBFontName->setCurrentIndex(index);
}

// Callers set FShowing first, because the refill changes the current style, and call selectStyle
// afterwards to choose the entry.
void TFraSchrift::fillStyles(const QString& Family)
{
    TFontNameItems items;
    FillFontStyles(Family, items);
    TStyleBoxAdapter(CBFontStyle).SetItems(items);
}

int TFraSchrift::getStyleFlags() const
{
    TFontStyles styles;
    TFontInfo::GetStyles(TStyleBoxAdapter(CBFontStyle), styles);
    // Only the two low bits belong to the style list; selectStyle and setOwnStyleBits use the same
    // mask.
    return styles.Bits() & 3;
}

bool TFraSchrift::selectStyle(int Flags)
{
    TStyleBoxAdapter adapter(CBFontStyle);
    return TFontInfo::SetStyles(adapter, TFontStyles::FromBits(uint8_t(Flags & 3)));
}

void TFraSchrift::setOwnStyleBits(int Flags)
{
    // Replaces the two low bits and keeps the rest: style bits 5 with Flags 2 give (5 & ~3) | 2 =
    // 6. FDefinedFont must not be null; both callers check it.
    FDefinedFont->SetStyle(TFontStyles::FromBits(uint8_t((FDefinedFont->Style().Bits() & ~3u) | unsigned(Flags & 3))));
}

void TFraSchrift::setFontInputsEnabled(bool Enabled)
{
    // The radio buttons and the preview lie outside the panel, so the user can still switch back
    // to the own font.
    PnFontInfos->SetEnabled(Enabled);
    BtnBereich->setEnabled(Enabled);
}

void TFraSchrift::notify()
{
    // update() only queues the repaint, so the preview is normally drawn after OnChange has
    // returned.
    PBVorschau->update();
    if (OnChange)
        OnChange(this);
}

void TFraSchrift::paintPreview(QPainter& Canvas)
{
    TMyGraphics graphics(&Canvas, false, true);
    graphics.SetTextRenderingHint(TextRenderingHintAntiAlias);
    // The background is computed from the text colour, so it changes along with it.
    graphics.Clear(ContrastColorARGB(FAktFontInfo->Color()));
    const QRect client = PBVorschau->rect();
    const TGPRectF area(0, 0, float(client.width()), float(client.height()));
    const TGPFontPtr font = graphics.CreateFont(FAktFontInfo->Name(), FAktFontInfo->Size(), FAktFontInfo->Style());
    graphics.DrawString(FontPreviewText(), font.get(), FAktFontInfo->Color(), area, StringAlignmentCenter,
                        StringAlignmentCenter);
    const TGPPen grey(0xFF808080);
    // Drawn last so that the text cannot cover the frame. The 1 is subtracted to keep the right
    // and bottom lines inside: at a width of 200 the right line lies at x = 199.
    graphics.DrawRectangle(&grey, 0.0f, 0.0f, float(client.width() - 1), float(client.height() - 1));
}
