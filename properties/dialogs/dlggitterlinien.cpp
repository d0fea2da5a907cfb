// The snap-grid dialog: reads the grid into its inputs, keeps the dependent bounds in step, writes back on accept.
#include "properties/dialogs/dlggitterlinien.h"

#include "document/docstate.h"
#include "document/grid/gitter.h"
#include "document/undo/undoredo.h"
#include "properties/frames/framekit.h"
#include "widgets/appservices.h"
#include "widgets/imgbutton.h"
#include "widgets/numinput.h"
#include "widgets/modalresults.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The range message reports every input out of range; AutoRange inputs pull a value to the nearer bound first.
TFloatInput* gitterInput(QWidget* Parent, const char* Name, double Min, double Max, int Decimals, TExtDialog& Msg,
                         bool AutoRange)
{
    // Distances are made with AutoRange off and the values that depend on them with it on, so a
    // bad distance is reported while an offset or capture distance left outside its new bounds can
    // follow them.
    TFloatInput* input = framekit::FloatInput(Parent, Name, Min, Max, 1, Decimals);
    input->SetAutoRange(AutoRange);
    input->OnRangeError = framekit::ShowRangeError(Msg);
    return input;
}

// Bound must not be negative, or the minimum would end up above the maximum; OffsetBound keeps to
// that by never returning less than 0.
void setBounds(TFloatInput* Input, double Bound)
{
    Input->SetMin(-Bound);
    Input->SetMax(Bound);
}

} // namespace

TDlgGitterlinien::TDlgGitterlinien(QWidget* Parent) : TModalDialog(Parent), MsgRangeError(this)
{
    framekit::SetupRangeError(MsgRangeError, true);
    // The same context number is opened by the help button further down, so change both together.
    SetHelpContext(this, 111);
    setObjectName(QStringLiteral("DlgGitterlinien"));
    setWindowTitle(QStringLiteral("Gitterlinien bearbeiten:"));

    auto* gbGitter = new QGroupBox(QStringLiteral("Gitterlinien:"), this);
    gbGitter->setObjectName(QStringLiteral("GBGitterlinien"));
    FIGitterX = gitterInput(gbGitter, "FIGitterX", 1, 50, 0, MsgRangeError, false);
    FIGitterY = gitterInput(gbGitter, "FIGitterY", 1, 50, 0, MsgRangeError, false);
    // These bounds are only the widest case. gitterChanged narrows them to fit the actual
    // distance, so ±50 does not hold once Prepare has run.
    FIGVersatzX = gitterInput(gbGitter, "FIGVersatzX", -50, 50, 0, MsgRangeError, true);
    FIGVersatzY = gitterInput(gbGitter, "FIGVersatzY", -50, 50, 0, MsgRangeError, true);
    CBSichtbar = new QCheckBox(QStringLiteral("Anzeigen"), gbGitter);
    CBSichtbar->setObjectName(QStringLiteral("CBSichtbar"));
    // The check mark in the group's title is the Einfangen flag itself. Qt disables the children
    // of an unchecked group, but their values stay, and Finish writes them back whatever the flag
    // says.
    CPEinfangen = new QGroupBox(QStringLiteral("Objekte \"einfangen\":"), gbGitter);
    CPEinfangen->setObjectName(QStringLiteral("CPEinfangen"));
    CPEinfangen->setCheckable(true);
    CPEinfangen->setChecked(true);
    // The upper limit of 10 is a starting value too: gitterChanged replaces it with half the grid
    // distance, which is 25 mm for a 50 mm grid.
    FIFangDeltaX = gitterInput(CPEinfangen, "FIFangDeltaX", 0.1, 10, 1, MsgRangeError, true);
    FIFangDeltaY = gitterInput(CPEinfangen, "FIFangDeltaY", 0.1, 10, 1, MsgRangeError, true);
    auto* fangGrid = new QGridLayout(CPEinfangen);
    fangGrid->addWidget(new QLabel(QStringLiteral("Abstand:"), CPEinfangen), 0, 0);
    fangGrid->addWidget(FIFangDeltaX, 0, 1);
    fangGrid->addWidget(FIFangDeltaY, 0, 2);
    fangGrid->addWidget(new QLabel(QStringLiteral("mm"), CPEinfangen), 0, 3);
    fangGrid->addWidget(
        new QLabel(QStringLiteral("von der Gitterlinie, ab der\nein Objekt von der Linie\nangezogen wird."),
                   CPEinfangen),
        1, 0, 1, 3);
    auto* gitterGrid = new QGridLayout(gbGitter);
    gitterGrid->addWidget(new QLabel(QStringLiteral("Horizontal"), gbGitter), 0, 1);
    gitterGrid->addWidget(new QLabel(QStringLiteral("Vertikal"), gbGitter), 0, 2);
    gitterGrid->addWidget(new QLabel(QStringLiteral("Abstand:"), gbGitter), 1, 0);
    gitterGrid->addWidget(FIGitterX, 1, 1);
    gitterGrid->addWidget(FIGitterY, 1, 2);
    gitterGrid->addWidget(new QLabel(QStringLiteral("mm"), gbGitter), 1, 3);
    gitterGrid->addWidget(new QLabel(QStringLiteral("Versatz:"), gbGitter), 2, 0);
    gitterGrid->addWidget(FIGVersatzX, 2, 1);
    gitterGrid->addWidget(FIGVersatzY, 2, 2);
    gitterGrid->addWidget(new QLabel(QStringLiteral("mm"), gbGitter), 2, 3);
    gitterGrid->addWidget(CBSichtbar, 3, 0, 1, 4);
    gitterGrid->addWidget(CPEinfangen, 4, 0, 1, 4);

    auto* gbRaster = new QGroupBox(QStringLiteral("Raster:"), this);
    gbRaster->setObjectName(QStringLiteral("GBRaster"));
    FIRasterX = gitterInput(gbRaster, "FIRasterX", 0.1, 10, 1, MsgRangeError, false);
    FIRasterY = gitterInput(gbRaster, "FIRasterY", 0.1, 10, 1, MsgRangeError, false);
    // As with the grid offsets, the final bounds come from the distance, here through
    // rasterChanged.
    FIRVersatzX = gitterInput(gbRaster, "FIRVersatzX", -10, 10, 1, MsgRangeError, true);
    FIRVersatzY = gitterInput(gbRaster, "FIRVersatzY", -10, 10, 1, MsgRangeError, true);
    CBeinrasten = new QCheckBox(QStringLiteral("Objekte rasten beim Verschieben mit der Maus ein."), gbRaster);
    CBeinrasten->setObjectName(QStringLiteral("CBeinrasten"));
    auto* rasterGrid = new QGridLayout(gbRaster);
    rasterGrid->addWidget(new QLabel(QStringLiteral("Abstand:"), gbRaster), 0, 0);
    rasterGrid->addWidget(FIRasterX, 0, 1);
    rasterGrid->addWidget(FIRasterY, 0, 2);
    rasterGrid->addWidget(new QLabel(QStringLiteral("mm"), gbRaster), 0, 3);
    rasterGrid->addWidget(new QLabel(QStringLiteral("Versatz:"), gbRaster), 1, 0);
    rasterGrid->addWidget(FIRVersatzX, 1, 1);
    rasterGrid->addWidget(FIRVersatzY, 1, 2);
    rasterGrid->addWidget(new QLabel(QStringLiteral("mm"), gbRaster), 1, 3);
    rasterGrid->addWidget(CBeinrasten, 2, 0, 1, 4);

    auto* uebernehmen = new TImgButton(this);
    uebernehmen->setObjectName(QStringLiteral("BtnUebernehmen"));
    uebernehmen->setText(QStringLiteral("&Übernehmen"));
    uebernehmen->SetDefault(true);
    // Execute compares the modal result with mrYes, so this value is what makes the dialog write
    // to the grid; mrNo below ends it without a change.
    uebernehmen->SetModalResult(mrYes);
    auto* verwerfen = new TImgButton(this);
    verwerfen->setObjectName(QStringLiteral("BtnVerwerfen"));
    verwerfen->setText(QStringLiteral("&Verwerfen"));
    verwerfen->SetCancel(true);
    verwerfen->SetModalResult(mrNo);
    auto* hilfe = new TImgButton(this);
    hilfe->setObjectName(QStringLiteral("BtnHilfe"));
    hilfe->setText(QStringLiteral("&Hilfe"));
    connect(hilfe, &QPushButton::clicked, this, [] { ShowHelpContext(111); });
    BtnUebernehmen = uebernehmen;
    BtnVerwerfen = verwerfen;
    BtnHilfe = hilfe;
    // This waits until the buttons exist, because the inputs were created before them. An input
    // added to the dialog belongs in this list as well.
    for (TFloatInput* input : {FIGitterX, FIGitterY, FIGVersatzX, FIGVersatzY, FIFangDeltaX, FIFangDeltaY, FIRasterX,
                               FIRasterY, FIRVersatzX, FIRVersatzY})
        input->SetCancelButton(verwerfen);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(uebernehmen);
    buttons->addWidget(verwerfen);
    buttons->addWidget(hilfe);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbGitter);
    layout->addWidget(gbRaster);
    layout->addLayout(buttons);

    // Only the four distances get a handler, since nothing else in the dialog is bounded by an
    // offset or a capture distance. They are attached last, when every input the handlers touch
    // has been created.
    FIGitterX->OnChangeValue = [this](QObject*) { gitterChanged(); };
    FIGitterY->OnChangeValue = [this](QObject*) { gitterChanged(); };
    FIRasterX->OnChangeValue = [this](QObject*) { rasterChanged(); };
    FIRasterY->OnChangeValue = [this](QObject*) { rasterChanged(); };
}

// Gives the largest offset to either side, for grid and raster alike: a distance of 5 mm gives 4,
// so the offset runs from -4 to 4, and a raster distance of 0.5 mm gives 0.
double TDlgGitterlinien::OffsetBound(double Distance)
{
    // Below 1 mm the offset has no room: 0 to 0 rather than a minimum above the maximum.
    return Distance >= 1 ? Distance - 1 : 0;
}

// Recomputes both axes whichever distance changed, which does no harm because each bound depends
// only on the current distance of its own axis. A 10 mm grid allows a capture distance up to 5 mm
// and offsets from -9 to 9 mm.
void TDlgGitterlinien::gitterChanged()
{
    // Half the distance is the point midway between two lines, beyond which the next line is
    // nearer. The lower limit of 0.1 keeps the maximum from falling below the input's own minimum.
    FIFangDeltaX->SetMax(std::max(0.1, FIGitterX->Value() / 2));
    FIFangDeltaY->SetMax(std::max(0.1, FIGitterY->Value() / 2));
    setBounds(FIGVersatzX, OffsetBound(FIGitterX->Value()));
    setBounds(FIGVersatzY, OffsetBound(FIGitterY->Value()));
}

// The raster has no capture distance, so only the offsets follow: 2.5 mm allows -1.5 to 1.5 mm,
// and anything up to 1 mm fixes the offset at 0.
void TDlgGitterlinien::rasterChanged()
{
    setBounds(FIRVersatzX, OffsetBound(FIRasterX->Value()));
    setBounds(FIRVersatzY, OffsetBound(FIRasterY->Value()));
}

// The grid stores tenths of a millimetre and the inputs show millimetres, hence the division by
// 10.0: a stored 50 appears as 5.0. Finish does the reverse.
void TDlgGitterlinien::Prepare(const TGitter& Gitter)
{
    CPEinfangen->setChecked(Gitter.Einfangen);
    CBeinrasten->setChecked(Gitter.Einrasten);
    // Distances first: they bound the capture distances and the offsets.
    FIGitterX->SetValue(Gitter.GitterX / 10.0);
    FIGitterY->SetValue(Gitter.GitterY / 10.0);
    // Called directly so that the bounds surely fit the distances just set before the dependent
    // values arrive. Otherwise a valid offset could meet bounds left from another distance.
    gitterChanged();
    FIFangDeltaX->SetValue(Gitter.FangDeltaX / 10.0);
    FIFangDeltaY->SetValue(Gitter.FangDeltaY / 10.0);
    FIGVersatzX->SetValue(Gitter.GVersatzX / 10.0);
    FIGVersatzY->SetValue(Gitter.GVersatzY / 10.0);
    FIRasterX->SetValue(Gitter.RasterX / 10.0);
    FIRasterY->SetValue(Gitter.RasterY / 10.0);
    // The same order holds for the raster: its distances are in place, so the offsets can now be
    // bounded and then set.
    rasterChanged();
    FIRVersatzX->SetValue(Gitter.RVersatzX / 10.0);
    FIRVersatzY->SetValue(Gitter.RVersatzY / 10.0);
    CBSichtbar->setChecked(Gitter.Sichtbar);
}

// Reads the inputs without checking them again and changes only the grid, so it is meant to run
// after the dialog has been accepted.
void TDlgGitterlinien::Finish(TGitter& Gitter, int SeitenID) const
{
    // The undo step has to be taken before the first assignment below, while the grid still holds
    // its old values. Without an undo manager the values are written all the same.
    if (UndoRedo)
        UndoRedo->AddUndoGrid(SeitenID, &Gitter, true);
    // Rounds to whole tenths, because a decimal such as 0.7 has no exact binary form and the
    // product may lie slightly beside the whole number. 2.5 mm is stored as 25.
    const auto tenths = [](const TFloatInput* Input) { return float(std::nearbyint(Input->Value() * 10)); };
    Gitter.Einfangen = CPEinfangen->isChecked();
    Gitter.Einrasten = CBeinrasten->isChecked();
    Gitter.FangDeltaX = tenths(FIFangDeltaX);
    Gitter.FangDeltaY = tenths(FIFangDeltaY);
    Gitter.GitterX = tenths(FIGitterX);
    Gitter.GitterY = tenths(FIGitterY);
    Gitter.GVersatzX = tenths(FIGVersatzX);
    Gitter.GVersatzY = tenths(FIGVersatzY);
    Gitter.RasterX = tenths(FIRasterX);
    Gitter.RasterY = tenths(FIRasterY);
    Gitter.RVersatzX = tenths(FIRVersatzX);
    Gitter.RVersatzY = tenths(FIRVersatzY);
    Gitter.Sichtbar = CBSichtbar->isChecked();
}

// A null grid counts as cancelled. The dialog is local to the call, so each run starts with new
// controls and takes its values from the grid alone.
bool TDlgGitterlinien::Execute(TGitter* Gitter, int SeitenID)
{
    if (!Gitter)
        return false;
    TDlgGitterlinien dialog;
    dialog.Prepare(*Gitter);
    if (RunModal(&dialog) != mrYes)
        return false;
    dialog.Finish(*Gitter, SeitenID);
    return true;
}
