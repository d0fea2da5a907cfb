// The printer information dialog: the values of the program's printer, read in portrait and in landscape.
#include "printui/printerinfo.h"

#include "foundation/basics.h"
#include "foundation/format.h"
#include "foundation/services.h"
#include "platform/printer.h"
#include "widgets/appservices.h"
#include "widgets/datacombobox.h"
#include "widgets/imgbutton.h"
#include "widgets/infolabel.h"
#include "widgets/modalresults.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The printer kinds by the device's technology value.
const char* const PrinterTypes[] = {"Plotter",          "Raster-Anzeige", "Raster-Drucker", "Raster-Camera",
                                    "Character Stream", "Metafile",       "Display File"};

// The parent owns the label through Qt's object tree, so callers keep only a plain pointer and
// never delete it.
TFormatLabel* valueLabel(QWidget* parent, const QString& name)
{
    auto* label = new TFormatLabel(parent);
    label->setObjectName(name);
    return label;
}

// The dialog has no topic of its own in the help: F1 opens the help contents.
constexpr int PrinterInfoHelpContext = 92;

} // namespace

// Builds widgets only: no printer is asked here and the value labels stay unfilled until Prepare
// runs.
TDlgPrinterInfo::TDlgPrinterInfo(QWidget* Parent) : TModalDialog(Parent)
{
    setWindowTitle(QStringLiteral("Informationen des aktuellen Druckers"));
    SetHelpContext(this, PrinterInfoHelpContext);
    auto* layout = new QVBoxLayout(this);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* top = new QGridLayout(panel);
    top->setContentsMargins(0, 0, 0, 0);
    CBDrucker = new TDataComboBox(panel);
    CBDrucker->setObjectName(QStringLiteral("CBDrucker"));
    CBDrucker->setMinimumWidth(260);
    TxtType = valueLabel(panel, QStringLiteral("TxtType"));
    TxtDrehung = valueLabel(panel, QStringLiteral("TxtDrehung"));
    BntOK = new TImgButton(panel);
    BntOK->setObjectName(QStringLiteral("BntOK"));
    BntOK->SetKind(bkOK);
    // The only button of an information window: Escape closes it too.
    BntOK->SetCancel(true);
    top->addWidget(new QLabel(QStringLiteral("Drucker:"), panel), 0, 0);
    top->addWidget(CBDrucker, 0, 1);
    top->addWidget(BntOK, 0, 2);
    top->addWidget(new QLabel(QStringLiteral("Druckertyp:"), panel), 1, 0);
    top->addWidget(TxtType, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Drehung bei \"Querformat\":"), panel), 2, 0);
    top->addWidget(TxtDrehung, 2, 1);
    layout->addWidget(panel);

    auto* groups = new QHBoxLayout;
    GBHochformat = new QGroupBox(QStringLiteral(" Hochformat: "), this);
    GBHochformat->setObjectName(QStringLiteral("GBHochformat"));
    GBQuerformat = new QGroupBox(QStringLiteral(" Querformat: "), this);
    GBQuerformat->setObjectName(QStringLiteral("GBQuerformat"));
    FHoch = BuildGroup(GBHochformat, QStringLiteral("H"));
    FQuer = BuildGroup(GBQuerformat, QStringLiteral("Q"));
    groups->addWidget(GBHochformat);
    groups->addWidget(GBQuerformat);
    layout->addLayout(groups);

    // Filling the combo box also raises currentIndexChanged, because the first entry added to an
    // empty box becomes current. Without the FFilling test, Prepare would select that first
    // printer for the whole program before it had read the real choice.
    connect(CBDrucker, &QComboBox::currentIndexChanged, this, [this] {
        if (!FFilling)
            CBDruckerChange();
    });
}

// Called once per orientation. The box and its layout own what is created here; the returned
// struct only points at the value labels, so that FillGroup can reach them without a lookup by
// name.
TDlgPrinterInfo::TGroup TDlgPrinterInfo::BuildGroup(QGroupBox* Box, const QString& Letter)
{
    auto* grid = new QGridLayout(Box);
    // Puts a caption in column 0 and its value in column 1. The object name joins Txt, the letter
    // and the name, so H with RandOben gives TxtHRandOben and the two groups never share a name.
    // Grid and parent are parameters because the border rows go into the nested box.
    const auto row = [&](int r, const QString& caption, const QString& name, QGridLayout* into, QWidget* parent) {
        into->addWidget(new QLabel(caption, parent), r, 0);
        TFormatLabel* value = valueLabel(parent, QStringLiteral("Txt") + Letter + name);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        into->addWidget(value, r, 1);
        return value;
    };
    TGroup g{};
    g.Breite = row(0, QStringLiteral("Blattbreite:"), QStringLiteral("Breite"), grid, Box);
    g.Hoehe = row(1, QStringLiteral("Blatthöhe:"), QStringLiteral("Hoehe"), grid, Box);
    g.DruckBreite = row(2, QStringLiteral("bedruckbar:"), QStringLiteral("DruckBreite"), grid, Box);
    g.DruckHoehe = row(3, QStringLiteral("bedruckbar:"), QStringLiteral("DruckHoehe"), grid, Box);
    g.HAufloesung = row(4, QStringLiteral("Horiz. Auflösung:"), QStringLiteral("HAufloesung"), grid, Box);
    g.VAufloesung = row(5, QStringLiteral("Vert. Auflösung:"), QStringLiteral("VAufloesung"), grid, Box);
    auto* borders = new QGroupBox(QStringLiteral("\"nichtbedruckbare\" Bereiche:"), Box);
    auto* inner = new QGridLayout(borders);
    g.RandOben = row(0, QStringLiteral("Oben:"), QStringLiteral("RandOben"), inner, borders);
    g.RandLinks = row(1, QStringLiteral("Links:"), QStringLiteral("RandLinks"), inner, borders);
    g.RandUnten = row(2, QStringLiteral("Unten:"), QStringLiteral("RandUnten"), inner, borders);
    g.RandRechts = row(3, QStringLiteral("Rechts:"), QStringLiteral("RandRechts"), inner, borders);
    // Rows 0 to 5 are taken above, so the nested box goes into row 6 across both columns.
    grid->addWidget(borders, 6, 0, 1, 2);
    return g;
}

// A False result does not undo a choice of printer: CBDruckerChange applies it at once, not when
// the dialog closes.
bool TDlgPrinterInfo::Execute(QWidget* Parent)
{
    TDlgPrinterInfo dialog(Parent);
    dialog.Prepare();
    return RunModal(&dialog) == mrOk;
}

void TDlgPrinterInfo::Prepare()
{
    TPrinter& printer = *OrvPrinters::Printer();
    FFilling = true;
    CBDrucker->clear();
    // Entries keep the order of Printers(), so a position in the box is also the printer index.
    // CBDruckerChange passes it straight back to SetPrinterIndex; sorting or filtering the box
    // would select the wrong printer.
    for (const QString& name : printer.Printers())
        CBDrucker->AddItem(name, nullptr);
    CBDrucker->setCurrentIndex(printer.PrinterIndex());
    FFilling = false;
    // Needed explicitly, since the change signal was ignored while filling.
    UpdatePrinterInfo();
}

void TDlgPrinterInfo::CBDruckerChange()
{
    // A printer error shows as the program's message; the dialog stays open.
    try {
        OrvPrinters::Printer()->SetPrinterIndex(CBDrucker->currentIndex());
        UpdatePrinterInfo();
    } catch (const EPrinter& e) {
        if (TUserMessageService* messages = UserMessageService())
            messages->ShowError(e.Message());
    }
}

void TDlgPrinterInfo::UpdatePrinterInfo()
{
    TPrinter& printer = *OrvPrinters::Printer();
    const int technology = printer.Technology();
    TxtType->SetFormat(QStringLiteral("%s"));
    // Values outside the table give an empty text: 2 shows Raster-Drucker, while 7 or a negative
    // value shows nothing.
    TxtType->Values({technology >= 0 && technology < int(std::size(PrinterTypes))
                         ? QString::fromLatin1(PrinterTypes[technology])
                         : QString()});
    TxtDrehung->SetFormat(QStringLiteral("%d°"));
    TxtDrehung->Values({printer.DCOrientation()});

    // Must be read before the first SetOrientation below, which overwrites it.
    const TPrinterOrientation remembered = printer.Orientation();
    // The orientation in force comes back however reading goes.
    struct TRestore {
        TPrinter& Printer;
        TPrinterOrientation Orientation;
        ~TRestore()
        {
            // This destructor may run while another EPrinter is already unwinding, and an
            // exception leaving it would end the program, so a failed restore is dropped silently.
            try {
                if (Printer.Orientation() != Orientation)
                    Printer.SetOrientation(Orientation);
            } catch (const EPrinter&) {
            }
        }
    } restore{printer, remembered};
    // FillGroup reads whatever orientation is in force, so each switch has to come directly before
    // its group is filled.
    printer.SetOrientation(poPortrait);
    FillGroup(FHoch, false);
    printer.SetOrientation(poLandscape);
    FillGroup(FQuer, true);
}

// Sheet size and offsets arrive in device dots and become millimetres as dots / DPI * 25.4: 4960
// dots at 600 DPI give 209.97, shown as 210 mm. The printable size is used as millimetres without
// conversion.
void TDlgPrinterInfo::FillGroup(const TGroup& Group, bool Querformat)
{
    TPrinter& printer = *OrvPrinters::Printer();
    // Held as double so that the divisions below keep their fraction; in whole numbers 4960 / 600
    // would be 8.
    const double dx = printer.XResolution();
    const double dy = printer.YResolution();
    const double width = printer.PhysWidth() / dx * 25.4;
    const double height = printer.PhysHeight() / dy * 25.4;
    const int printWidth = printer.HorzSize();
    const int printHeight = printer.VertSize();
    const double left = printer.PhysOffsetX() / dx * 25.4;
    double top = printer.PhysOffsetY() / dy * 25.4;
    // The far border is what remains of the sheet: 297 high with 4 above and 288 printable leaves
    // 5 below.
    double bottom = height - top - printHeight;
    // Turned by 90° the device's top border is the sheet's bottom one.
    if (Querformat && printer.DCOrientation() != 270) {
        // The order matters: bottom takes the device offset before top is recomputed from it. With
        // height 210, offset 4 and 200 printable, top 4 and bottom 6 become top 6 and bottom 4.
        // Left and right are not exchanged.
        bottom = top;
        top = height - bottom - printHeight;
    }
    const double right = width - left - printWidth;

    // Sets the format before the values; the arguments must match its placeholders in number,
    // order and kind.
    const auto show = [](TFormatLabel* label, const QString& format, const TConstArray& args) {
        label->SetFormat(format);
        label->Values(args);
    };
    const QString mm = QStringLiteral("%d mm");
    // At 600 DPI the second figure is 600 / 25.4, shown as 23.62 Px/mm.
    const QString resolution = QStringLiteral("%d DPI / %5.2f Px/mm");
    const QString border = QStringLiteral("%5.2f mm");
    show(Group.Breite, mm, {RoundInt(width)});
    show(Group.Hoehe, mm, {RoundInt(height)});
    show(Group.DruckBreite, mm, {printWidth});
    show(Group.DruckHoehe, mm, {printHeight});
    show(Group.HAufloesung, resolution, {printer.XResolution(), dx / 25.4});
    show(Group.VAufloesung, resolution, {printer.YResolution(), dy / 25.4});
    show(Group.RandOben, border, {top});
    show(Group.RandLinks, border, {left});
    show(Group.RandUnten, border, {bottom});
    show(Group.RandRechts, border, {right});
}
