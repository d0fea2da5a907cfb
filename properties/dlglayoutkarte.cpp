// The card dialog: card kind, bleeds, print format, printer, crop marks and the card font of the whole sheet.
#include "properties/dlglayoutkarte.h"

#include "document/docstate.h"
#include "document/fieldbase/felderbasis.h"
#include "document/undo/undoredo.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "foundation/fonthelpers.h"
#include "foundation/fontstuff.h"
#include "foundation/zentral.h"
#include "platform/sheetsize.h"
#include "editors/dlgschriften.h"
#include "editors/fill/fillcontrols.h"
#include "editors/fontclasses.h"
#include "properties/frames/framekit.h"
#include "widgets/appservices.h"
#include "widgets/colorstuff.h"
#include "widgets/numinput.h"
#include "widgets/contrastpanel.h"
#include "widgets/extdialog.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/wholetext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// Serves as the window title and as the name of the undo step.
const QString LayoutKarteCaption = QStringLiteral("Layout-Infos zum kompletten Blatt");

// The kinds are compared by their enum numbers, and the lists below are written in those numbers.
// Renumbering TKartenArt would silently change every one of these lists.
bool karteIn(TKartenArt Art, std::initializer_list<int> Kinds)
{
    for (int k : Kinds)
        if (int(Art) == k)
            return true;
    return false;
}

// Kinds 1 to 20 lie on an A4 sheet and 21 to 24 on an A5 sheet; the ranges rely on the enum
// keeping these groups together.
bool isA4Blatt(TKartenArt Art)
{
    return int(Art) >= 1 && int(Art) <= 20;
}
bool isA5Blatt(TKartenArt Art)
{
    return int(Art) >= 21 && int(Art) <= 24;
}
// The kinds whose card is wider than high. This concerns the card only: the sheet label in
// updateSizeLabels always gives the upright sheet.
bool isQuer(TKartenArt Art)
{
    return karteIn(Art, {2, 3, 5, 7, 9, 11, 14, 16, 18, 20, 22, 24});
}

// Which bleeds can be entered: all four; right follows left; bottom follows top; or all follow
// left.
enum TAnschnittSeite { asAlle, asLinksRechts, asObenUnten, asGleich };

// Kinds in none of the lists, such as 1, 2, 12 or 19 to 22, have four independent bleeds, and so
// does a kind not chosen yet.
TAnschnittSeite anschnittSeite(TKartenArt Art)
{
    if (karteIn(Art, {5, 7, 14, 15, 18, 24}))
        return asLinksRechts;
    if (karteIn(Art, {4, 6, 13, 16, 17, 23}))
        return asObenUnten;
    if (karteIn(Art, {8, 9, 10, 11}))
        return asGleich;
    return asAlle;
}

// The picture of the kind under the list: the box cleared, then the kind's fold scheme.
class TKartenArtBox : public QWidget {
public:
    explicit TKartenArtBox(QWidget* Parent) : QWidget(Parent) { setMinimumSize(160, 150); }
    // Draws the scheme once into a transparent image and takes the bounding rectangle of every
    // pixel that is not fully transparent. For kaUnbekannt the rectangle stays empty, and
    // paintEvent then only clears the box.
    void SetKartenArt(TKartenArt Art)
    {
        FArt = Art;
        FInk = QRect();
        if (Art != kaUnbekannt) {
            // The scheme fills only a part of its 160 × 72 pixels, a single page 34 × 48 of them: that part is
            // what the box shows.
            QImage scheme(160, 72, QImage::Format_ARGB32_Premultiplied);
            scheme.fill(Qt::transparent);
            QPainter painter(&scheme);
            DrawKartenArtBitmap(painter, Art);
            // The painter has to finish with the image before its pixels are read.
            painter.end();
            for (int y = 0; y < scheme.height(); ++y)
                for (int x = 0; x < scheme.width(); ++x)
                    if (qAlpha(scheme.pixel(x, y)) != 0)
                        FInk |= QRect(x, y, 1, 1);
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        if (FInk.isEmpty())
            return;
        // Centred and enlarged by whole steps as far as the box has room, to four times at most: its lines stay
        // sharp and a single page does not turn into a poster.
        constexpr int margin = 8;
        // Whole-number division: in a box of 160 × 150, a page of 34 × 48 gives 144 / 34 = 4 and
        // 134 / 48 = 2, so it is doubled to 68 × 96. A scheme 160 wide gives 0 there and is raised
        // to 1, giving up the margin.
        const int room = std::min((width() - 2 * margin) / FInk.width(), (height() - 2 * margin) / FInk.height());
        const int factor = std::clamp(room, 1, 4);
        // The painter applies the last transformation first: the drawn part is moved to the
        // origin, then enlarged, then centred. In the example above the doubled page starts at
        // (46, 27).
        painter.translate((width() - FInk.width() * factor) / 2, (height() - FInk.height() * factor) / 2);
        painter.scale(factor, factor);
        painter.translate(-FInk.topLeft());
        DrawKartenArtBitmap(painter, FArt);
    }

private:
    TKartenArt FArt = kaUnbekannt;
    // The drawn part of the scheme in its own pixels, before any enlargement.
    QRect FInk;
};

} // namespace

// The order in the list box, which is not the order of the enum numbers. Code must therefore get
// from a row to its kind through the item data, never through the row index.
const TKartenArt TDlgLayoutKarte::ListOrder[KartenArtCount] = {
    kaA4_A4_Hochformat, kaA4_A4_Querformat, kaA4_A4_GedritteltH, kaA4_A4_GedritteltQ, kaA4_A5_Hochformat,
    kaA4_A5_Querformat, kaA4_A5_KlappHoch,  kaA4_A5_KlappQuer,   kaA4_DL_KlappHochZ,  kaA4_DL_KlappQuerZ,
    kaA4_DL_KlappHochN, kaA4_DL_KlappQuerN, kaA4_A6_FaltKHoch,   kaA4_A6_FaltKQuer,   kaA4_A6_FaltLHoch,
    kaA4_A6_FaltLQuer,  kaA4_A6_KlappKHoch, kaA4_A6_KlappKQuer,  kaA4_A6_KlappLHoch,  kaA4_A6_KlappLQuer,
    kaA5_A5_Hochformat, kaA5_A5_Querformat, kaA5_A6_KlappHoch,   kaA5_A6_KlappQuer,
};

// Two kinds are compatible when one group holds both, in either direction: 8 to 23 is, 8 to 9 is
// not. A kind outside the groups, such as 1, is not even compatible with itself, so the caller has
// to test for an unchanged kind first.
bool TDlgLayoutKarte::KartenArtenKompatibel(TKartenArt Alt, TKartenArt Neu)
{
    static const std::initializer_list<int> Gruppen[] = {{6, 13},  {7, 14}, {8, 10, 15, 17, 23}, {9, 11, 16, 18, 24},
                                                         {19, 21}, {20, 22}};
    for (const auto& gruppe : Gruppen)
        if (karteIn(Alt, gruppe) && karteIn(Neu, gruppe))
            return true;
    return false;
}

// Builds all controls first and connects them at the end, so filling the lists does not run the
// handlers on a half-built dialog. The values of a layout come in later through Prepare.
TDlgLayoutKarte::TDlgLayoutKarte(QWidget* Parent) : TModalDialog(Parent)
{
    setObjectName(QStringLiteral("DlgLayoutKarte"));
    setWindowTitle(LayoutKarteCaption);
    const auto named = [](QWidget* Widget, const char* Name) {
        Widget->setObjectName(QString::fromLatin1(Name));
        return Widget;
    };

    // Card kind and its picture.
    auto* groupArt = new QGroupBox(QStringLiteral("Kartenart:"), this);
    groupArt->setObjectName(QStringLiteral("GBKartenArt"));
    CBKartenArt = new QComboBox(groupArt);
    named(CBKartenArt, "CBKartenArt");
    // Makes room for all kinds in the open list without scrolling.
    CBKartenArt->setMaxVisibleItems(KartenArtCount);
    for (TKartenArt art : ListOrder)
        CBKartenArt->addItem(KartenArtName(art), int(art));
    PBLayout = named(new TKartenArtBox(groupArt), "PBLayout");
    TxtBlattFormat = new QLabel(groupArt);
    named(TxtBlattFormat, "TxtBlattFormat");
    TxtKartenFormat = new QLabel(groupArt);
    named(TxtKartenFormat, "TxtKartenFormat");
    auto* artLayout = new QVBoxLayout(groupArt);
    artLayout->addWidget(CBKartenArt);
    artLayout->addWidget(PBLayout, 1);
    auto* sizes = new QFormLayout;
    sizes->addRow(QStringLiteral("Blattformat:"), TxtBlattFormat);
    sizes->addRow(QStringLiteral("Kartenformat:"), TxtKartenFormat);
    artLayout->addLayout(sizes);

    // Bleeds.
    CPAnschnitte = new QGroupBox(QStringLiteral("Blattanschnitte:"), this);
    named(CPAnschnitte, "CPAnschnitte");
    CPAnschnitte->setCheckable(true);
    CPAnschnitte->setChecked(true);
    CBAddAnschnitte = new QCheckBox(QStringLiteral("Angaben zum Blattformat hinzuaddieren"), CPAnschnitte);
    named(CBAddAnschnitte, "CBAddAnschnitte");
    // Created before the inputs because their range handlers refer to it; the four bleeds and the
    // font size share this one message.
    FMsgRangeError = std::make_unique<TExtDialog>(this);
    framekit::SetupRangeError(*FMsgRangeError, false);
    const auto input = [&](const char* Name) {
        TIntInput* box = framekit::IntInput(CPAnschnitte, Name, 0, 30, 1);
        box->OnRangeError = framekit::ShowRangeError(*FMsgRangeError);
        return box;
    };
    IILinks = input("IILinks");
    IIRechts = input("IIRechts");
    IIOben = input("IIOben");
    IIUnten = input("IIUnten");
    // A mirror label shows the value of the input its side follows. anschnittChanged keeps the
    // texts current and arrangeAnschnitte chooses which of them are visible.
    const auto mirror = [&](const char* Name) {
        auto* label = new QLabel(CPAnschnitte);
        named(label, Name);
        return label;
    };
    TxtLRRechts = mirror("TxtLRRechts");
    TxtOUUnten = mirror("TxtOUUnten");
    TxtAGOben = mirror("TxtAGOben");
    TxtAGRechts = mirror("TxtAGRechts");
    TxtAGUnten = mirror("TxtAGUnten");
    auto* bleedGrid = new QGridLayout(CPAnschnitte);
    const QString sideCaptions[] = {QStringLiteral("Links:"), QStringLiteral("Rechts:"), QStringLiteral("Oben:"),
                                    QStringLiteral("Unten:")};
    // Runs parallel to sideCaptions, and the row numbers of the mirror labels below depend on the
    // same order.
    TIntInput* const sideInputs[] = {IILinks, IIRechts, IIOben, IIUnten};
    for (int row = 0; row < 4; ++row) {
        bleedGrid->addWidget(new QLabel(sideCaptions[row], CPAnschnitte), row, 0);
        bleedGrid->addWidget(sideInputs[row], row, 1);
        auto* unit = new QLabel(QStringLiteral("mm"), CPAnschnitte);
        // arrangeAnschnitte finds the unit label by this name, the input's name plus "Mm", so both
        // places must use the same suffix.
        unit->setObjectName(sideInputs[row]->objectName() + QStringLiteral("Mm"));
        bleedGrid->addWidget(unit, row, 2);
    }
    // A mirrored side shows its value where its input would stand (the input and its unit are hidden then).
    bleedGrid->addWidget(TxtLRRechts, 1, 1, 1, 2);
    // Shares its cell with TxtLRRechts, as the two labels for the lower side share theirs. That
    // works because each belongs to a different bleed arrangement and only one arrangement applies
    // at a time.
    bleedGrid->addWidget(TxtAGRechts, 1, 1, 1, 2);
    bleedGrid->addWidget(TxtAGOben, 2, 1, 1, 2);
    bleedGrid->addWidget(TxtOUUnten, 3, 1, 1, 2);
    bleedGrid->addWidget(TxtAGUnten, 3, 1, 1, 2);
    bleedGrid->setColumnStretch(3, 1);
    bleedGrid->addWidget(CBAddAnschnitte, 4, 0, 1, 4);

    // Print format, printer and crop marks.
    auto* groupDruck = new QGroupBox(QStringLiteral("Druck:"), this);
    groupDruck->setObjectName(QStringLiteral("GBDruck"));
    TxtAktBlattformat = new QLabel(groupDruck);
    named(TxtAktBlattformat, "TxtAktBlattformat");
    CBDruckformat = new QComboBox(groupDruck);
    named(CBDruckformat, "CBDruckformat");
    // ssUnknown as item data stands for the automatic choice; updateFormate then derives the paper
    // from the card kind.
    CBDruckformat->addItem(QStringLiteral("automatisch (wird durch die Kartenart bestimmt)"), int(ssUnknown));
    for (TSheetSize size : {ssDIN_A5, ssDIN_A4, ssDIN_A3, ssDIN_RA4, ssDIN_RA3, ssDIN_SRA4, ssDIN_SRA3})
        CBDruckformat->addItem(OrvPrinters::FormatSheetSize(size), int(size));
    CBDrucker = new QComboBox(groupDruck);
    named(CBDrucker, "CBDrucker");
    // Editable, so the printer name stored in a layout can be shown and kept even when that
    // printer is not in the list.
    CBDrucker->setEditable(true);
    KeepWholeText(CBDrucker->lineEdit());
    CBSchnittmarken = new QCheckBox(QStringLiteral("Schnittmarken:"), groupDruck);
    named(CBSchnittmarken, "CBSchnittmarken");
    CBSchnittmarken->setToolTip(QStringLiteral("Zwischen den Kalenderseiten auf einem Blatt\n"
                                               "werden Schnittmarken in der angegebenen\n"
                                               "Farbe ausgegeben."));
    CBSchnittMFarbe = new TOrvColorBox(groupDruck);
    named(CBSchnittMFarbe, "CBSchnittMFarbe");
    CBSchnittMFarbe->setFixedHeight(30);
    CBSchnittMFarbe->OnBtnClick = AskFillColor;
    auto* druckLayout = new QFormLayout(groupDruck);
    druckLayout->addRow(QStringLiteral("Aktuelles Papierformat: "), TxtAktBlattformat);
    druckLayout->addRow(QStringLiteral("Ausgewähltes Papierformat:"), CBDruckformat);
    druckLayout->addRow(QStringLiteral("Bevorzugter Drucker:"), CBDrucker);
    druckLayout->addRow(CBSchnittmarken, CBSchnittMFarbe);

    // Card font.
    auto* groupFont = new QGroupBox(QStringLiteral(" Schrift: "), this);
    groupFont->setObjectName(QStringLiteral("GBSchrift"));
    CBFontName = new QComboBox(groupFont);
    named(CBFontName, "CBFontName");
    CBFontName->addItems(GetTrueTypeFontList());
    CBFontStyle = new QComboBox(groupFont);
    named(CBFontStyle, "CBFontStyle");
    FIFontSize = framekit::FloatInput(groupFont, "FIFontSize", 4, 72, 1, 1);
    FIFontSize->OnRangeError = framekit::ShowRangeError(*FMsgRangeError);
    CBFontColor = new TOrvColorBox(groupFont);
    named(CBFontColor, "CBFontColor");
    CBFontColor->setFixedHeight(30);
    SetupFontColorBox(CBFontColor);
    BtnSchrift = new TImgButton(groupFont);
    named(BtnSchrift, "BtnSchrift");
    BtnSchrift->setText(QStringLiteral("..."));
    BtnSchrift->setToolTip(QStringLiteral("Generelle Kartenschrift auswählen:"));
    PnFontPreview = new QLabel(QStringLiteral("AaBbCc ÄäÖöÜüß 01234"), groupFont);
    named(PnFontPreview, "PnFontPreview");
    PnFontPreview->setAlignment(Qt::AlignCenter);
    PnFontPreview->setAutoFillBackground(true);
    PnFontPreview->setMinimumHeight(40);
    auto* fontLayout = new QFormLayout(groupFont);
    fontLayout->addRow(QStringLiteral("Schriftart:"), CBFontName);
    fontLayout->addRow(QStringLiteral("Schnitt:"), CBFontStyle);
    fontLayout->addRow(QStringLiteral("Größe:"), FIFontSize);
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(CBFontColor, 1);
    colorRow->addWidget(BtnSchrift);
    fontLayout->addRow(QStringLiteral("Farbe:"), colorRow);
    fontLayout->addRow(PnFontPreview);

    BtnUebernehmen = new TImgButton(this);
    named(BtnUebernehmen, "BtnUebernehmen");
    BtnUebernehmen->setText(QStringLiteral("&Übernehmen"));
    // This button gets no modal result, unlike "Verwerfen": uebernehmenClicked may have to ask
    // first and closes the dialog itself.
    static_cast<TImgButton*>(BtnUebernehmen)->SetDefault(true);
    BtnVerwerfen = new TImgButton(this);
    named(BtnVerwerfen, "BtnVerwerfen");
    BtnVerwerfen->setText(QStringLiteral("&Verwerfen"));
    static_cast<TImgButton*>(BtnVerwerfen)->SetCancel(true);
    static_cast<TImgButton*>(BtnVerwerfen)->SetModalResult(mrNo);
    BtnHilfe = new TImgButton(this);
    named(BtnHilfe, "BtnHilfe");
    BtnHilfe->setText(QStringLiteral("&Hilfe"));
    for (TCustomInput* box : std::initializer_list<TCustomInput*>{IILinks, IIRechts, IIOben, IIUnten, FIFontSize})
        box->SetCancelButton(BtnVerwerfen);
    SetHelpContext(this, 107);
    SetHelpContext(groupFont, 113);
    SetHelpContext(groupArt, 143);
    SetHelpContext(groupDruck, 112);
    SetHelpContext(CPAnschnitte, 111);

    auto* columns = new QHBoxLayout;
    columns->addWidget(groupArt, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(CPAnschnitte);
    right->addWidget(groupDruck);
    right->addWidget(groupFont);
    columns->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnUebernehmen);
    buttons->addWidget(BtnVerwerfen);
    buttons->addWidget(BtnHilfe);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);

    FDlgLayoutProblem = std::make_unique<TExtDialog>(this);
    FDlgLayoutProblem->SetDialogType(mtConfirmation);
    FDlgLayoutProblem->SetTitle(QStringLiteral("Bestätigung"));
    // ExecuteParams fills the two "%s", first with the name of the old kind and then with that of
    // the new one.
    FDlgLayoutProblem->SetInfo({QStringLiteral("Die aktuelle Kartenart wurde von"), QStringLiteral("\"%s\""),
                                QStringLiteral("in die Kartenart"), QStringLiteral("\"%s\""),
                                QStringLiteral("geändert."), QString(),
                                QStringLiteral("Durch die ggf. unterschiedliche Anzahl von Seiten bzw."),
                                QStringLiteral("Bereichen oder unterschiedliche Formate kann es zu "),
                                QStringLiteral("größeren Layout-Verändeungen kommen."), QString(),
                                QStringLiteral("Trotzdem die neue Kartenart verwenden?"),
                                QStringLiteral("(Bei \"Nein\" wird weiterhin die alte Kartenart verwendet.)")});
    FDlgLayoutProblem->SetBtnSystem({mbYes, mbNo, mbCancel});

    connect(CBKartenArt, &QComboBox::currentIndexChanged, this, [this] { kartenArtChanged(); });
    // While the list is open the picture follows the hovered kind.
    connect(CBKartenArt, &QComboBox::highlighted, this, [this](int Index) {
        static_cast<TKartenArtBox*>(PBLayout)->SetKartenArt(TKartenArt(CBKartenArt->itemData(Index).toInt()));
    });
    // The group's check mark alone does not decide: a kind without bleed disables the group but
    // leaves the mark, and bleeds then count as off.
    connect(CPAnschnitte, &QGroupBox::toggled, this, [this] {
        FAnschnitte = CPAnschnitte->isChecked() && CPAnschnitte->isEnabled();
        updateFormate();
    });
    connect(CBAddAnschnitte, &QCheckBox::toggled, this, [this](bool On) {
        FAddAnschnitte = On;
        updateFormate();
    });
    for (TIntInput* box : {IILinks, IIRechts, IIOben, IIUnten})
        box->OnChangeValue = [this](QObject*) { anschnittChanged(); };
    // The handler stores the choice even while Prepare is loading; only the recalculation is held
    // back by FUpdating.
    connect(CBDruckformat, &QComboBox::currentIndexChanged, this, [this] {
        FSelBlattFormat = TSheetSize(CBDruckformat->currentData().toInt());
        updateFormate();
    });
    connect(CBFontName, &QComboBox::currentTextChanged, this, [this] { fontNameChanged(); });
    connect(CBFontStyle, &QComboBox::currentIndexChanged, this, [this] { fontStyleChanged(); });
    FIFontSize->OnChangeValue = [this](QObject*) {
        FFontInfo.SetSize(float(FIFontSize->Value()));
        updateFontPreview();
    };
    CBFontColor->OnChanged = [this](QObject*) {
        FFontInfo.SetColor(CBFontColor->GPColor());
        updateFontPreview();
    };
    connect(BtnSchrift, &QPushButton::clicked, this, [this] { schriftClicked(); });
    connect(BtnHilfe, &QPushButton::clicked, this, [] { ShowHelpContext(107); });
    connect(BtnUebernehmen, &QPushButton::clicked, this, [this] { uebernehmenClicked(); });
}

// Defined here, where TExtDialog is a complete type, as the unique_ptr members need it to delete
// their dialogs.
TDlgLayoutKarte::~TDlgLayoutKarte() = default;

// The bleed taken up across the width, in tenths of a millimetre. With 3 mm left and right this is
// 60; for kinds 16, 17 and 19 it counts twice and gives 120.
int TDlgLayoutKarte::ZusBreite() const
{
    int l = 0, r = 0, o = 0, u = 0;
    anschnitteMM(l, r, o, u);
    const int total = (l + r) * 10;
    return karteIn(FNewKartenArt, {16, 17, 19}) ? 2 * total : total;
}

// The counterpart for the height, doubled for other kinds: 2 mm at the top and 3 mm at the bottom
// give 50, or 100 for kinds 15, 18 and 20.
int TDlgLayoutKarte::ZusHoehe() const
{
    int l = 0, r = 0, o = 0, u = 0;
    anschnitteMM(l, r, o, u);
    const int total = (o + u) * 10;
    return karteIn(FNewKartenArt, {15, 18, 20}) ? 2 * total : total;
}

// Gives the bleeds that apply, not the raw inputs. Inputs of 3, 7, 2 and 4 mm (left, right, top,
// bottom) become 3, 3, 2, 4 for kind 5 and four times 3 for kind 8. Hidden inputs keep their own
// values, which count again once a kind uses them. Whether bleeds are switched on at all is not
// considered here; callers check FAnschnitte.
void TDlgLayoutKarte::anschnitteMM(int& Links, int& Rechts, int& Oben, int& Unten) const
{
    Links = IILinks->Value();
    Rechts = IIRechts->Value();
    Oben = IIOben->Value();
    Unten = IIUnten->Value();
    switch (anschnittSeite(FNewKartenArt)) {
    case asLinksRechts: Rechts = Links; break;
    case asObenUnten: Unten = Oben; break;
    case asGleich: Rechts = Oben = Unten = Links; break;
    case asAlle: break;
    }
}

// setCurrentIndex emits nothing when the row stays the same, so the handler is also called
// directly; running it twice gives the same result. A kind missing from the list clears the
// selection and ends as kaUnbekannt.
void TDlgLayoutKarte::selectKartenArt(TKartenArt KartenArt)
{
    CBKartenArt->setCurrentIndex(CBKartenArt->findData(int(KartenArt)));
    kartenArtChanged();
}

// FNewKartenArt is set first because every later step reads it. arrangeAnschnitte must precede
// updateFormate, since it settles FAnschnitte, on which paper and sizes depend.
void TDlgLayoutKarte::kartenArtChanged()
{
    const int index = CBKartenArt->currentIndex();
    FNewKartenArt = index >= 0 ? TKartenArt(CBKartenArt->itemData(index).toInt()) : kaUnbekannt;
    // A new layout cannot be accepted before a kind is chosen.
    BtnUebernehmen->setEnabled(FNewKartenArt != kaUnbekannt);
    arrangeAnschnitte();
    updateFormate();
    static_cast<TKartenArtBox*>(PBLayout)->SetKartenArt(FNewKartenArt);
}

// The left input is always there; each other side shows either its input or one mirror label. The
// units follow isHidden() rather than isVisible(), because Prepare gets here before the dialog is
// shown, when isVisible() would be false for every input.
void TDlgLayoutKarte::arrangeAnschnitte()
{
    const TAnschnittSeite seite = anschnittSeite(FNewKartenArt);
    IIRechts->setVisible(seite == asAlle || seite == asObenUnten);
    IIOben->setVisible(seite != asGleich);
    IIUnten->setVisible(seite == asAlle || seite == asLinksRechts);
    TxtLRRechts->setVisible(seite == asLinksRechts);
    TxtOUUnten->setVisible(seite == asObenUnten);
    TxtAGOben->setVisible(seite == asGleich);
    TxtAGRechts->setVisible(seite == asGleich);
    TxtAGUnten->setVisible(seite == asGleich);
    // The unit goes with its input where a mirror stands in for it.
    for (const TIntInput* box : {IILinks, IIRechts, IIOben, IIUnten})
        if (auto* unit = CPAnschnitte->findChild<QLabel*>(box->objectName() + QStringLiteral("Mm")))
            unit->setVisible(!box->isHidden());
    // Flush DIN Lang cards are cut at the sheet's edge: no bleed.
    CPAnschnitte->setEnabled(!karteIn(FNewKartenArt, {13, 14}));
    // Disabling the group emits no toggled signal, so the flag is worked out again here. For kinds
    // 13 and 14 it turns false although the check mark stays, and it returns with the next kind
    // that allows bleeds.
    FAnschnitte = CPAnschnitte->isChecked() && CPAnschnitte->isEnabled();
}

// Updates all mirror labels, hidden ones too, so a change of kind only has to switch their
// visibility.
void TDlgLayoutKarte::anschnittChanged()
{
    const QString links = QStringLiteral("%1 mm").arg(IILinks->Value());
    TxtLRRechts->setText(links);
    TxtAGOben->setText(links);
    TxtAGRechts->setText(links);
    TxtAGUnten->setText(links);
    TxtOUUnten->setText(QStringLiteral("%1 mm").arg(IIOben->Value()));
    updateFormate();
}

// Works out the paper in this order: the format the user chose, else the automatic one for the
// kind, enlarged by the bleeds only when they are switched on and added to the sheet. Does nothing
// while Prepare loads the controls, as the values would not yet belong together.
void TDlgLayoutKarte::updateFormate()
{
    if (FUpdating)
        return;
    QPalette palette = TxtAktBlattformat->palette();
    // Back to the dialog's normal text colour first, so that the red of an earlier failed
    // calculation does not stay.
    palette.setColor(QPalette::WindowText, this->palette().color(QPalette::WindowText));
    if (FNewKartenArt != kaUnbekannt) {
        if (FSelBlattFormat != ssUnknown)
            FAktBlattFormat = FSelBlattFormat;
        else if (FAnschnitte && FAddAnschnitte)
            FAktBlattFormat = SheetSizeForKarte(FNewKartenArt, ZusBreite(), ZusHoehe());
        else
            FAktBlattFormat = SheetSizeForKarte(FNewKartenArt, 0, 0);
        // No sheet size could be found for the kind with its bleeds.
        if (FAktBlattFormat == ssUnknown) {
            TxtAktBlattformat->setText(QStringLiteral("Kann nicht ermittelt werden!"));
            palette.setColor(QPalette::WindowText, Qt::red);
        } else {
            TxtAktBlattformat->setText(OrvPrinters::FormatSheetSize(FAktBlattFormat));
        }
    } else {
        // Without a card kind nothing can be derived: only a paper chosen by hand is shown, and
        // the automatic choice leaves the label empty.
        FAktBlattFormat = FSelBlattFormat;
        TxtAktBlattformat->setText(FSelBlattFormat != ssUnknown ? OrvPrinters::FormatSheetSize(FSelBlattFormat)
                                                                : QString());
    }
    TxtAktBlattformat->setPalette(palette);
    updateSizeLabels();
}

// Fills the labels for sheet and card. Bleeds either lie outside the nominal sizes, which then
// stay as they are, or are cut from them: kind 1 with 3 mm on every side shows 204 x 291 mm for
// both sheet and card, kind 2 shows its card as 291 x 204 mm.
void TDlgLayoutKarte::updateSizeLabels()
{
    const TKartenArt art = FNewKartenArt;
    if (art == kaUnbekannt) {
        TxtBlattFormat->clear();
        TxtKartenFormat->clear();
        return;
    }
    const bool nominal = !FAnschnitte || FAddAnschnitte;
    // The totals are multiples of ten, so this division loses nothing. The floating-point pair
    // serves the DIN Lang cards, whose sizes come from a division by three.
    const int w = ZusBreite() / 10;
    const int h = ZusHoehe() / 10;
    const double wr = ZusBreite() / 10.0;
    const double hr = ZusHoehe() / 10.0;
    const bool a4Blatt = isA4Blatt(art);
    if (nominal)
        TxtBlattFormat->setText(a4Blatt ? QStringLiteral("DIN A4 (210 x 297 mm)")
                                        : QStringLiteral("DIN A5 (148 x 210 mm)"));
    else if (a4Blatt)
        TxtBlattFormat->setText(QStringLiteral("DIN A4 angeschnitten: %1 x %2 mm").arg(210 - w).arg(297 - h));
    else if (isA5Blatt(art))
        TxtBlattFormat->setText(QStringLiteral("DIN A5 angeschnitten: %1 x %2 mm").arg(148 - w).arg(210 - h));

    const bool quer = isQuer(art);
    QString text;
    if (karteIn(art, {1, 2})) {
        if (nominal)
            text = quer ? QStringLiteral("DIN A4 (297 x 210 mm)") : QStringLiteral("DIN A4 (210 x 297 mm)");
        else
            text = QStringLiteral("%1 x %2 mm  (< DIN A4)").arg(quer ? 297 - w : 210 - w).arg(quer ? 210 - h : 297 - h);
    } else if (karteIn(art, {3, 6, 7, 12, 13, 14})) {
        if (nominal) {
            text = quer ? QStringLiteral("DIN Lang (210 x 99 mm)") : QStringLiteral("DIN Lang (99 x 210 mm)");
        } else {
            // Three cards share the 297 mm side of the sheet, so the bleed at top and bottom is
            // taken off before dividing. Kind 6 with 2 mm at the top, mirrored below, gives (297 -
            // 4) / 3, shown as 97.7 mm with the locale's own decimal separator.
            const double breite = quer ? 210 - wr : (297 - hr) / 3;
            const double hoehe = quer ? (297 - hr) / 3 : 210 - wr;
            const QLocale locale;
            text = QStringLiteral("%1 x %2 mm (< DIN Lang)")
                       .arg(locale.toString(breite, 'f', 1), locale.toString(hoehe, 'f', 1));
        }
    } else if (karteIn(art, {4, 5, 19, 20, 21, 22})) {
        if (nominal)
            text = quer ? QStringLiteral("DIN A5 (210 x 148 mm)") : QStringLiteral("DIN A5 (148 x 210 mm)");
        else
            text = QStringLiteral("%1 x %2 mm (< DIN A5)").arg(quer ? 210 - w : 148 - w).arg(quer ? 148 - h : 210 - h);
    } else {
        // The remaining kinds, 8 to 11, 15 to 18, 23 and 24, have A6 cards. Kind 16 with 3 mm left
        // and right and 2 mm at the top loses 12 mm of width, as its side bleeds count twice, and
        // 4 mm of height: 136 x 101 mm.
        if (nominal)
            text = quer ? QStringLiteral("DIN A6 (148 x 105 mm)") : QStringLiteral("DIN A6 (105 x 148 mm)");
        else
            text = QStringLiteral("%1 x %2 mm (< DIN A6)").arg(quer ? 148 - w : 105 - w).arg(quer ? 105 - h : 148 - h);
    }
    TxtKartenFormat->setText(text);
}

// Refills the list of styles for the chosen font and tries to keep bold and italic. Also called by
// showFont, which already holds FUpdating, so the former value is restored instead of plain false.
void TDlgLayoutKarte::fontNameChanged()
{
    const QString name = CBFontName->currentText();
    FFontInfo.SetName(name);
    TFontNameItems styles;
    FillFontStyles(name, styles);
    const bool updating = FUpdating;
    // Clearing and filling move the current row. Without the guard fontStyleChanged would
    // overwrite bold and italic before the wanted style is looked up below.
    FUpdating = true;
    CBFontStyle->clear();
    for (const TFontNameItem& item : styles)
        CBFontStyle->addItem(item.Name, item.Family);
    FUpdating = updating;
    // The item data codes the style in two bits, 1 for bold and 2 for italic, so bold italic is 3.
    const int wanted = (FFontInfo.Bold() ? 1 : 0) | (FFontInfo.Italic() ? 2 : 0);
    const int index = CBFontStyle->findData(wanted);
    // A font without the wanted style falls back to its first one.
    CBFontStyle->setCurrentIndex(index >= 0 ? index : 0);
    // The first item added already became current, so selecting row 0 emits no signal. The direct
    // call makes sure that FFontInfo takes the style really selected.
    if (!FUpdating)
        fontStyleChanged();
    updateFontPreview();
}

// Splits the two bits of the item data into the working font. An empty list has no current row and
// leaves the font as it is.
void TDlgLayoutKarte::fontStyleChanged()
{
    if (FUpdating || CBFontStyle->currentIndex() < 0)
        return;
    const int style = CBFontStyle->currentData().toInt();
    FFontInfo.SetBold(style & 1);
    FFontInfo.SetItalic(style & 2);
    updateFontPreview();
}

void TDlgLayoutKarte::updateFontPreview()
{
    QFont font(FFontInfo.Name());
    // QFont wants a whole point size above zero here. The rounding concerns the preview only: 10.4
    // is shown as 10 while FFontInfo keeps 10.4.
    font.setPointSize(std::max(1, int(std::lround(FFontInfo.Size()))));
    font.setBold(FFontInfo.Bold());
    font.setItalic(FFontInfo.Italic());
    PnFontPreview->setFont(font);
    QPalette palette = PnFontPreview->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(FFontInfo.Color()));
    PnFontPreview->setPalette(palette);
    SetContrastPanelColor(PnFontPreview);
}

// Brings the font controls in line with FFontInfo. Setting them fires handlers that write back
// into FFontInfo, so the values are read from a separate object and assigned back once the lists
// are set.
void TDlgLayoutKarte::showFont()
{
    const bool updating = FUpdating;
    FUpdating = true;
    const TFontInfo font(&FFontInfo);
    int nameIndex = CBFontName->findText(font.Name(), Qt::MatchFixedString);
    // A font not in the list is added to it, so opening and accepting the dialog does not replace
    // the layout's font by another. The search ignores upper and lower case.
    if (nameIndex < 0) {
        CBFontName->addItem(font.Name());
        nameIndex = CBFontName->count() - 1;
    }
    CBFontName->setCurrentIndex(nameIndex);
    // The signal comes only when the text really changes, but the styles must be filled in either
    // case.
    fontNameChanged();
    // Undoes what the name handler wrote; the style lookup below then uses the original bold and
    // italic.
    FFontInfo.Assign(&font);
    const int styleIndex = CBFontStyle->findData((font.Bold() ? 1 : 0) | (font.Italic() ? 2 : 0));
    CBFontStyle->setCurrentIndex(std::max(0, styleIndex));
    FIFontSize->SetValue(font.Size());
    CBFontColor->SetGPColor(font.Color());
    FUpdating = updating;
    updateFontPreview();
}

// When the font dialog was accepted, the controls are brought up to the edited font; otherwise
// they are left alone.
void TDlgLayoutKarte::schriftClicked()
{
    // The font dialog edits the working font itself.
    if (TDlgSchriften::Execute(QStringLiteral("Generelle Kartenschrift auswählen:"), &FFontInfo, PnFontPreview->text()))
        showFont();
}

// Loads the layout into the controls without changing the layout. It must run before the dialog is
// shown and before Finish, as it also resets the undo flag and remembers the kind that later
// counts as the old one.
void TDlgLayoutKarte::Prepare(TLayoutKarte* Layout, bool Neu)
{
    FLayout = Layout;
    FUndoRecorded = false;
    CBDrucker->clear();
    if (TPrinter* printer = OrvPrinters::Printer()) {
        QStringList names = printer->Printers();
        names.sort(Qt::CaseInsensitive);
        CBDrucker->addItems(names);
    }
    // A layout without a font is treated like a new one: it gets black Arial in 10 points and no
    // card kind, so the user has to choose a kind before accepting.
    if (Neu || !Layout->FontInfo()) {
        FOldKartenArt = kaUnbekannt;
        FFontInfo.SetName(QStringLiteral("Arial"));
        FFontInfo.SetSize(10);
        FFontInfo.SetStyle({});
        FFontInfo.SetColor(0xFF000000);
    } else {
        FOldKartenArt = Layout->KartenArt();
        FFontInfo.Assign(Layout->FontInfo());
    }
    if (Neu)
        FOldKartenArt = kaUnbekannt;
    FNewKartenArt = FOldKartenArt;

    showFont();
    // Holds back the calculations until all values are in; they would otherwise mix this layout's
    // values with those still in the controls.
    FUpdating = true;
    CBKartenArt->setCurrentIndex(CBKartenArt->findData(int(FOldKartenArt)));
    CBAddAnschnitte->setChecked(Layout->AddAnschnitte());
    CPAnschnitte->setChecked(Layout->Anschnitte());
    // The layout keeps tenths of a millimetre, the inputs whole millimetres: 30 becomes 3. Halves
    // go to the even neighbour in the default rounding mode, so 25 becomes 2 and 35 becomes 4.
    IILinks->SetValue(int(std::nearbyint(Layout->AnschnLinks() / 10.0)));
    IIRechts->SetValue(int(std::nearbyint(Layout->AnschnRechts() / 10.0)));
    IIOben->SetValue(int(std::nearbyint(Layout->AnschnOben() / 10.0)));
    IIUnten->SetValue(int(std::nearbyint(Layout->AnschnUnten() / 10.0)));
    CBDrucker->setCurrentText(Layout->SelDrucker());
    FSelBlattFormat = Layout->SelBlattFormat();
    CBDruckformat->setCurrentIndex(std::max(0, CBDruckformat->findData(int(FSelBlattFormat))));
    CBSchnittmarken->setChecked(Layout->Schnittmarken());
    CBSchnittMFarbe->SetGPColor(Layout->SchnittmFarbe());
    // Set directly as well, because a check box that already has the right state emits no signal.
    FAnschnitte = Layout->Anschnitte();
    FAddAnschnitte = Layout->AddAnschnitte();
    FUpdating = false;

    updateFontPreview();
    // Controls whose value did not change sent no signal, and calculations were held back, so both
    // handlers run once now. kartenArtChanged comes last and settles bleeds, paper, picture and
    // the accept button for the loaded kind.
    anschnittChanged();
    kartenArtChanged();
}

// Asks only when a known kind gives way to an incompatible one and there are fields whose places
// are affected. "Ja" and "Nein" both close the dialog as accepted, while cancelling the question
// returns to it with nothing changed.
void TDlgLayoutKarte::uebernehmenClicked()
{
    const bool frage = FLayout && FOldKartenArt != kaUnbekannt && FNewKartenArt != FOldKartenArt && Felder
                       && Felder->Count() > 0 && !KartenArtenKompatibel(FOldKartenArt, FNewKartenArt);
    if (frage) {
        switch (
            FDlgLayoutProblem->ExecuteParams(QStringList{KartenArtName(FOldKartenArt), KartenArtName(FNewKartenArt)})) {
        case mrYes:
            // The undo step must hold the fields' areas from before they move.
            if (UndoRedo) {
                UndoRedo->AddUndoLayout(LayoutKarteCaption, FLayout, true);
                // Tells Finish that the step exists, so that one change of the layout does not
                // take two undos.
                FUndoRecorded = true;
            }
            if (auto* felder = dynamic_cast<TFWKFelder*>(Felder))
                felder->ChangeBereich(FNewKartenArt);
            break;
        // Only the change of kind is dropped; Finish still takes over the other settings.
        case mrNo: FNewKartenArt = FOldKartenArt; break;
        default: return;
        }
    }
    done(mrYes);
}

// Writes the dialog into the layout. The undo step comes before the first setter, unless
// uebernehmenClicked has already recorded it before moving the fields.
void TDlgLayoutKarte::Finish(TLayoutKarte* Layout)
{
    if (UndoRedo && !FUndoRecorded)
        UndoRedo->AddUndoLayout(LayoutKarteCaption, Layout, true);
    FUndoRecorded = true;
    int l = 0, r = 0, o = 0, u = 0;
    anschnitteMM(l, r, o, u);
    Layout->SetAnschnitte(FAnschnitte);
    // Back to tenths of a millimetre, so 3 becomes 30. The setter takes left, top, right, bottom,
    // whereas anschnitteMM delivers left, right, top, bottom. Mirrored sides are stored with the
    // value they follow.
    Layout->SetAnschnitt(float(l * 10), float(o * 10), float(r * 10), float(u * 10));
    Layout->SetAddAnschnitte(FAddAnschnitte);
    Layout->SetSelDrucker(CBDrucker->currentText());
    Layout->SetSelBlattFormat(FSelBlattFormat);
    // The paper shown is the paper printed on, as a layout read back from its file has it.
    Layout->SetAktBlattFormat(FAktBlattFormat);
    Layout->SetSchnittmarken(CBSchnittmarken->isChecked());
    Layout->SetSchnittmFarbe(CBSchnittMFarbe->GPColor());
    Layout->SetFontInfo(&FFontInfo);
    // Laid out anew also when the kind stayed: the geometry follows the other settings.
    Layout->SetDefault(FNewKartenArt);
    // Runs after SetDefault has laid out the new kind, and for compatible kinds too. A new layout
    // has no old kind and skips it.
    if (FOldKartenArt != kaUnbekannt && FNewKartenArt != FOldKartenArt)
        if (auto* felder = dynamic_cast<TFWKFelder*>(Felder))
            felder->MoveIntoBereiche();
    LayoutModified = true;
}

// Uses a new dialog for each call. The layout gets its new settings only after mrYes with a chosen
// kind; without a layout the answer is false right away.
bool TDlgLayoutKarte::Execute(TLayoutKarte* Layout, bool Neu)
{
    if (!Layout)
        return false;
    TDlgLayoutKarte dialog;
    dialog.Prepare(Layout, Neu);
    if (RunModal(&dialog) != mrYes || dialog.FNewKartenArt == kaUnbekannt)
        return false;
    dialog.Finish(Layout);
    return true;
}
