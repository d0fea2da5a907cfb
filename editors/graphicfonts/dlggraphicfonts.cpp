// Graphic-font editor: loading the tiles, the assignment dialog on a scratch font, naming and saving the font.
#include "editors/graphicfonts/dlggraphicfonts.h"

#include "editors/dialogbuttons.h"
#include "editors/graphicfonts/dlggraphicsfontchars.h"
#include "editors/graphicfonts/fragraphicsfonts.h"
#include "editors/textframes/textframeparts.h"
#include "foundation/errors.h"
#include "foundation/systemservices.h"
#include "text/graphicfonts/graphicfont.h"
#include "text/graphicfonts/graphicfontspool.h"
#include "widgets/appservices.h"
#include "widgets/filedialog.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>

#include <algorithm>

namespace {

// Fills the slots of a graphic font with pictures, sets its two spacings and saves it under a name
// in the fonts folder. Execute runs Prepare, the modal loop and Finish in this order, and Prepare
// must have set FGraphicFont before any button can work. Edits are collected by the inputs and
// tiles; StoreValues hands them first to a copy that is written to disk and then to the caller's
// font. The assignment dialog works in the same way on a scratch font, whose glyphs return to the
// tiles. FChanged and the tiles' own marks decide together whether discarding asks first.
constexpr int TileStep = 150;
constexpr int TilesPerRow = 6;

// The room kept free along the window's edge.
constexpr int EditorMargin = 8;

// The label is sized to its caption at once, so its geometry can be measured while the constructor
// is still placing things, as is done with Label3.
QLabel* newEditorLabel(QWidget* Parent, const char* Name, const QString& Caption, int X, int Y)
{
    auto* label = new QLabel(Caption, Parent);
    label->setObjectName(QString::fromLatin1(Name));
    label->move(X, Y);
    label->adjustSize();
    return label;
}

} // namespace

// Expects a bare name without folder or suffix. "a.b" passes, while ".a", "a..b", "a/b" and a name
// of blanks are refused. Trimming serves the emptiness test alone; blanks around a name are kept.
bool ValidGraphicFontName(const QString& Name)
{
    if (Name.trimmed().isEmpty() || Name.startsWith(QLatin1Char('.')) || Name.contains(QStringLiteral("..")))
        return false;
    return std::none_of(Name.begin(), Name.end(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control;
    });
}

// Builds an empty editor that knows no font yet. Prepare has to follow, since the buttons'
// handlers use FGraphicFont.
TDlgGraphicFonts::TDlgGraphicFonts(QWidget* Parent)
    : TModalDialog(Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      MsgWrongPath(this), DlgVerwerfen(this)
{
    setObjectName(QStringLiteral("DlgGraphicFonts"));
    setWindowTitle(QStringLiteral("Grafikschrift verwalten ..."));
    setFixedSize(928, 649);

    BtnZuordnen = new TImgButton(this);
    BtnZuordnen->setObjectName(QStringLiteral("BtnZuordnen"));
    BtnZuordnen->setText(QStringLiteral("Grafiken zuordnen ..."));
    BtnZuordnen->SetDefaultImages(true);
    BtnZuordnen->SetEnabledIndex(35);
    BtnZuordnen->setGeometry(8, 8, 190, 30);
    connect(BtnZuordnen, &QPushButton::clicked, this, [this] { btnZuordnenClick(); });

    Label1 = newEditorLabel(this, "Label1", QStringLiteral("Breite des Leerzeichens in %*:"), 206, 6);
    FISpaceSize = new TFloatInput(this);
    FISpaceSize->setObjectName(QStringLiteral("FISpaceSize"));
    SetupFrameInput(FISpaceSize, 20, 150, 1);
    FISpaceSize->setGeometry(534, 3, 70, 22);
    Label2 =
        newEditorLabel(this, "Label2", QStringLiteral("Größe des Abstandes zwischen zwei Zeichen in %*:"), 206, 32);
    FICharSpace = new TFloatInput(this);
    FICharSpace->setObjectName(QStringLiteral("FICharSpace"));
    SetupFrameInput(FICharSpace, 0, 100, 1);
    FICharSpace->setGeometry(534, 29, 70, 22);
    Label3 = newEditorLabel(this, "Label3", QStringLiteral("* der durchnittlichen Breite aller definierten Zeichen"),
                            612, 32);
    // The note explains both inputs: beside them, wrapped onto two lines where one would run to the window's edge.
    if (Label3->geometry().right() > width() - EditorMargin) {
        Label3->setWordWrap(true);
        // In the window 928 wide the note gets 928 - 8 - 612 = 308 across. It starts at 3 and is
        // 48 high, so it ends at 51, above the tile area at 58.
        Label3->setGeometry(612, 3, width() - EditorMargin - 612, 48);
    }
    // The inputs commit on every exit too: only a value other than the font's is a change.
    FISpaceSize->OnChangeValue = [this](QObject*) {
        // Compared as float because that is how the font holds it: 33.3 as a double differs from
        // 33.3 as a float and would count as a change. An earlier change stays noted even if the
        // old value is entered again. The pointer test covers the time before Prepare.
        FChanged = FChanged || (FGraphicFont && float(FISpaceSize->Value()) != FGraphicFont->FSpaceSize);
    };
    FICharSpace->OnChangeValue = [this](QObject*) {
        FChanged = FChanged || (FGraphicFont && float(FICharSpace->Value()) != FGraphicFont->FCharSpace);
    };

    SCZeichen = new QScrollArea(this);
    SCZeichen->setObjectName(QStringLiteral("SCZeichen"));
    SCZeichen->setGeometry(4, 58, 920, 561);
    auto* client = new QWidget;
    // Rounds up so that a partly filled last row gets its room: 90 slots give (90 + 5) / 6 = 15
    // rows.
    const int rows = (TGraphicFont::SlotCount + TilesPerRow - 1) / TilesPerRow;
    client->setFixedSize(ScaleToDpi(TilesPerRow * TileStep + 4), ScaleToDpi(rows * TileStep + 4));
    for (int i = 0; i < TGraphicFont::SlotCount; ++i) {
        auto* tile = new TFraGraphicsFonts(client);
        tile->setObjectName(QStringLiteral("FraGraphicsFonts%1").arg(i));
        // Slot 7 lands in column 1 of row 1, at 154, 154 before scaling. The whole sum is scaled,
        // like the client's size above, so tiles and client grow together.
        tile->move(ScaleToDpi((i % TilesPerRow) * TileStep + 4), ScaleToDpi((i / TilesPerRow) * TileStep + 4));
        tile->SetIndex(i);
        tile->LbZeichen->setText(QString(GraphicFontSlotChar(i)));
        tile->UpdateImgRect();
        // A tile knows just its own slot, so a list of files goes to the dialog, which can reach
        // the tiles that follow.
        tile->OnMultiChars = [this](const QStringList& Files, int StartIdx) { SetMultiChars(Files, StartIdx); };
        // Slot number, tile index and array position are the same number; SetMultiChars, Frame and
        // the load and store loops depend on it.
        FFrames[size_t(i)] = tile;
    }
    SCZeichen->setWidget(client);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QWidget(this);
    buttons->setLayout(row);
    row->addStretch();
    BtnUebernehmen = AddDialogButton(this, row, "BtnUebernehmen", QStringLiteral("&Übernehmen"), 0, true);
    BtnUebernehmen->SetKind(bkYes);
    BtnUebernehmen->setText(QStringLiteral("&Übernehmen"));
    // Result 0 leaves the closing to the click handler, because a cancelled file dialog or a
    // failed save must keep the editor open.
    BtnUebernehmen->SetModalResult(0);
    BtnVerwerfen = AddDialogButton(this, row, "BtnVerwerfen", QStringLiteral("&Verwerfen"), 0, false, true);
    BtnVerwerfen->SetKind(bkNo);
    BtnVerwerfen->setText(QStringLiteral("&Verwerfen"));
    BtnVerwerfen->SetModalResult(0);
    BtnHelp = AddDialogButton(this, row, "BtnHelp", QStringLiteral("Hilfe"));
    BtnHelp->SetDefaultImages(true);
    BtnHelp->SetEnabledIndex(2);
    for (TImgButton* button : {BtnUebernehmen, BtnVerwerfen, BtnHelp})
        button->setMinimumWidth(120);
    buttons->setGeometry(4, 617, 920, 30);
    connect(BtnUebernehmen, &QPushButton::clicked, this, [this] { btnUebernehmenClick(); });
    // Declining the question keeps the dialog open with the edits still in place.
    connect(BtnVerwerfen, &QPushButton::clicked, this, [this] {
        if (canClose())
            done(mrNo);
    });
    // The context is read at the click, since Prepare picks between the two help pages after this
    // connection is made.
    connect(BtnHelp, &QPushButton::clicked, this, [this] { ShowHelpContext(FHelpContext); });

    MsgWrongPath.SetTitle(QStringLiteral("Falscher Ordner!"));
    MsgWrongPath.SetDialogType(mtInformation);
    MsgWrongPath.SetPosition(poActiveCenter);
    // GetSaveFilename passes the folder for "%s" when it shows the message.
    MsgWrongPath.SetInfo({QStringLiteral("Die Grafikschriften können nur in dem "),
                          QStringLiteral("Ordner \"%s\" verwaltet werden."), QString(),
                          QStringLiteral("Bitte wählen Sie daher keinen anderen"),
                          QStringLiteral("Ordern zum Speichern der Grafikschrift aus.")});
    DlgVerwerfen.SetTitle(QStringLiteral("Verwerfen?"));
    DlgVerwerfen.SetDialogType(mtConfirmation);
    DlgVerwerfen.SetBtnSystem({mbYes, mbNo});
    DlgVerwerfen.SetInfo({QStringLiteral("Sollen alle Änderungen wirklich verworfen werden?")});
}

// GraphicFont must not be null. The dialog lives on the stack for one run, so no edits carry over
// to the next call.
bool TDlgGraphicFonts::Execute(TGraphicFont* GraphicFont)
{
    TDlgGraphicFonts dialog(QApplication::activeWindow());
    dialog.Prepare(GraphicFont);
    return dialog.Finish(RunModal(&dialog));
}

// An empty file name marks a new font: it picks the title and the help page, and later makes
// btnUebernehmenClick ask for a name.
void TDlgGraphicFonts::Prepare(TGraphicFont* GraphicFont)
{
    FGraphicFont = GraphicFont;
    if (!GraphicFont->Filename().isEmpty()) {
        setWindowTitle(QStringLiteral("Grafikschrift \"%1\" verwalten ...").arg(GraphicFont->Filename()));
        FHelpContext = HelpExisting;
    } else {
        setWindowTitle(QStringLiteral("Neue Grafikschrift festlegen ..."));
        FHelpContext = HelpNew;
    }
    SetHelpContext(this, FHelpContext);
    LoadValues();
    // Reset after LoadValues, because setting the inputs may run OnChangeValue, and loading must
    // not count as an edit.
    FChanged = false;
    FSaved = false;
}

bool TDlgGraphicFonts::Finish(int Result)
{
    return Result == mrYes && FSaved;
}

// CharInfo can yield null for a slot without a picture, and that null is handed on so the tile is
// set for empty slots as well.
void TDlgGraphicFonts::LoadValues()
{
    FISpaceSize->SetValue(FGraphicFont->FSpaceSize);
    FICharSpace->SetValue(FGraphicFont->FCharSpace);
    for (TFraGraphicsFonts* tile : FFrames)
        tile->SetCharInfo(FGraphicFont->CharInfo(tile->Index()));
}

void TDlgGraphicFonts::StoreValues(TGraphicFont& Font) const
{
    // An input still showing the font's value, rounded or brought into its range, leaves that value as it is.
    const auto spacing = [](const TFloatInput* Input, float Stored) {
        return InputShows(Input, Stored) ? Stored : float(Input->Value());
    };
    // The stored value comes from FGraphicFont even when Font is the copy being saved, whose own
    // spacing has nothing to do with what the inputs were loaded from.
    Font.FSpaceSize = spacing(FISpaceSize, FGraphicFont->FSpaceSize);
    Font.FCharSpace = spacing(FICharSpace, FGraphicFont->FCharSpace);
    for (TFraGraphicsFonts* tile : FFrames)
        tile->GetCharInfo(Font);
}

bool TDlgGraphicFonts::IsChanged() const
{
    return FChanged || std::any_of(FFrames.begin(), FFrames.end(), [](const auto* tile) { return tile->Changed(); });
}

// The list is taken by value because it is sorted here. From slot 88 of 90, five files fill slots
// 88 and 89; at j = 2 the loop stops with 5 - 2 = 3 files left to report. A negative start assigns
// nothing and reports all of them.
void TDlgGraphicFonts::SetMultiChars(QStringList Files, int StartIdx)
{
    // Plain text order without regard to case: "a2" comes after "A10", because the digits are
    // compared one by one.
    std::sort(Files.begin(), Files.end(),
              [](const QString& A, const QString& B) { return QString::compare(A, B, Qt::CaseInsensitive) < 0; });
    int left = 0;
    for (int j = 0; j < Files.size(); ++j) {
        const int slot = StartIdx + j;
        if (slot < 0 || slot >= TGraphicFont::SlotCount) {
            left = int(Files.size()) - j;
            break;
        }
        FFrames[size_t(slot)]->LoadImage(Files[j]);
    }
    if (left > 0) {
        TExtDialog message(this);
        message.SetTitle(QStringLiteral("Hinweis"));
        message.SetDialogType(mtInformation);
        message.SetInfo({QStringLiteral("%1 Dateien wurden nicht zugeordnet.").arg(left)});
        message.Execute();
    }
}

// The scratch font is filled from the tiles and not from FGraphicFont, so the assignment dialog
// also sees pictures that are not saved yet. If it is cancelled, the tiles stay untouched.
void TDlgGraphicFonts::btnZuordnenClick()
{
    TGraphicFont scratch;
    for (TFraGraphicsFonts* tile : FFrames)
        tile->GetCharInfo(scratch);
    if (!TDlgGraphicsFontChars::Execute(&scratch))
        return;
    for (TFraGraphicsFonts* tile : FFrames) {
        // Has to be read before SetCharInfo replaces the tile's picture, or a removed one could
        // not be noticed.
        const bool had = tile->HasPicture();
        TGFCharInfo* glyph = scratch.CharInfo(tile->Index());
        tile->SetCharInfo(glyph);
        // A picture taken away there is a change here too.
        if (had && !glyph)
            tile->SetChanged(true);
    }
}

// Returns the bare name without folder or suffix. An unsuitable folder or name asks again, and
// cancelling ends the loop with an empty string.
QString TDlgGraphicFonts::GetSaveFilename()
{
    const QString folder = GraphicFontsFolder();
    // The folder must exist before the next step, since canonicalPath gives an empty string for a
    // missing one and the comparisons below would then mean nothing.
    QDir().mkpath(folder);
    // Links and ".." are resolved, so the same folder reached by another spelling is accepted.
    const QString canonicalFolder = QDir(folder).canonicalPath();
    for (;;) {
        QFileDialog dialog(this, QString(), folder);
        dialog.setObjectName(QStringLiteral("SaveDialog1"));
        PrepareFileDialog(dialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QStringLiteral("Grafik-Schriften (*.qmb)"));
        dialog.setDefaultSuffix(QStringLiteral("qmb"));
        // The dialog stays in the fonts folder: any other folder entered snaps back.
        connect(&dialog, &QFileDialog::directoryEntered, &dialog,
                [&dialog, folder, canonicalFolder](const QString& Dir) {
                    // Once the dialog is back in the fonts folder this test is false, so resetting
                    // the directory cannot set off an endless round.
                    if (QDir(Dir).canonicalPath() != canonicalFolder)
                        dialog.setDirectory(folder);
                });
        if (RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        const QFileInfo chosen(dialog.selectedFiles().constFirst());
        // Checked again because a full path typed into the name field can point elsewhere without
        // that folder having been entered.
        if (chosen.absoluteDir().canonicalPath() != canonicalFolder) {
            MsgWrongPath.ExecuteParams(QStringList{QDir::toNativeSeparators(folder)});
            continue;
        }
        // Cuts off the last suffix alone: "a.b.qmb" becomes "a.b".
        const QString name = chosen.completeBaseName();
        if (!ValidGraphicFontName(name)) {
            showError(
                QStringLiteral("Der Name \"%1\" kann nicht als Name einer Grafikschrift verwendet werden.").arg(name));
            continue;
        }
        return name;
    }
}

void TDlgGraphicFonts::showError(const QString& Message)
{
    TExtDialog message(this);
    message.SetTitle(QStringLiteral("Fehler"));
    message.SetDialogType(mtError);
    message.SetInfo({Message});
    message.Execute();
}

// A font that already has a name is saved under it without asking. Each early return leaves the
// dialog open and FSaved false, so the user can try again or discard.
void TDlgGraphicFonts::btnUebernehmenClick()
{
    QString name = FGraphicFont->Filename();
    if (name.isEmpty()) {
        name = GetSaveFilename();
        if (name.isEmpty())
            return;
    }
    // The copy is written first: only a complete file changes the font the program uses.
    TGraphicFont copy;
    // SaveToFile takes no name, so it must be set on the copy beforehand.
    copy.SetFilename(name);
    StoreValues(copy);
    try {
        copy.SaveToFile();
    } catch (const Exception& error) {
        showError(error.Message());
        return;
    }
    FGraphicFont->SetFilename(name);
    StoreValues(*FGraphicFont);
    // What is saved is no longer a change: edited again, the font opens unchanged.
    for (int slot = 0; slot < TGraphicFont::SlotCount; ++slot)
        if (TGFCharInfo* glyph = FGraphicFont->CharInfo(slot))
            glyph->FChanged = false;
    // Runs after the glyphs and spacings have been transferred, so that the metrics belong to the
    // new contents.
    FGraphicFont->CalcMetrics();
    // Set before done(), because Finish demands both mrYes and this flag.
    FSaved = true;
    done(mrYes);
}

// Evaluated from left to right, so the question appears only if there are unsaved changes.
bool TDlgGraphicFonts::canClose()
{
    return FSaved || !IsChanged() || DlgVerwerfen.Execute() == mrYes;
}

// The event is refused and the dialog is ended through done(), so closing by the title bar gives
// the same mrNo as "Verwerfen".
void TDlgGraphicFonts::closeEvent(QCloseEvent* Event)
{
    Event->ignore();
    if (canClose())
        done(mrNo);
}
