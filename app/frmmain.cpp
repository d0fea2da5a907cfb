// The main window's construction: actions with their captions, hints and shortcuts, the menus, tool bars, side
// columns, the page tabs over the layout window and the status bar.
#include "app/frmmain.h"

#include "app/cursors.h"
#include "app/fwkpainter.h"
#include "app/mainstate.h"
#include "app/ttxviewer.h"
#include "document/docstate.h"
#include "document/fieldbase/feldtypes.h"
#include "document/fieldbase/feldbasis.h"
#include "document/editing/editservices.h"
#include "document/fwkedithelper.h"
#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/kartenseite.h"
#include "document/undo/undoredo.h"
#include "drawing/images/displaypictures.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/layoutfile/layoutfile.h"
#include "foundation/formhelpers.h"
#include "foundation/hashfiles.h"
#include "foundation/messages.h"
#include "foundation/options.h"
#include "foundation/systemservices.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/fontmetrics.h"
#include "printui/layoutwindow.h"
#include "printui/mergeview.h"
#include "printui/preview.h"
#include "properties/dialogs/dlggraphicsfontverw.h"
#include "widgets/modaldialog.h"
#include "widgets/pagecontrols.h"
#include "widgets/paintbox.h"
#include "widgets/zoomtrackbar.h"

#include <algorithm>
#include <QAction>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QThreadPool>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Null until the constructor has built the objects the window owns, and null again once the
// destructor starts. Callers of FrmMainWindow() have to reckon with null during start and
// shutdown.
TFrmMain* gMainForm = nullptr;
// Pixels between the status hint and the data file's path.
constexpr int StatusGap = 8;

// The object name is set along with the text, so the label can be found by name among the window's
// children.
QLabel* namedLabel(const QString& Name, const QString& Text, QWidget* Parent)
{
    auto* label = new QLabel(Text, Parent);
    label->setObjectName(Name);
    return label;
}

// A group box whose buttons run the given actions, two to a row.
QGroupBox* actionGroup(const QString& Name, const QString& Caption, const QList<QAction*>& Actions, QWidget* Parent)
{
    auto* group = new QGroupBox(Caption, Parent);
    group->setObjectName(Name);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(2);
    int i = 0;
    for (QAction* action : Actions) {
        auto* button = new QToolButton(group);
        // The button takes its text, tool tip and enabled state from the action. So wire() and
        // enable() reach the button without knowing it, and the text shown is the action's short
        // icon text.
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Actions 0 and 1 fill row 0, actions 2 and 3 row 1 and so on; an odd number leaves the
        // last cell on the right empty.
        grid->addWidget(button, i / 2, i % 2);
        ++i;
    }
    return group;
}

// Keeps the window inside the work area of its screen: the default size and a size stored on a larger screen
// shrink to fit a small one, and a stored place moves back onto it.
void fitIntoWorkArea(QWidget* Window)
{
    // The screen is chosen by the window's centre. screenAt gives null when that point lies on no
    // screen, for instance after a second monitor was unplugged; then the primary screen serves.
    const QScreen* screen = QGuiApplication::screenAt(Window->geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // boundedTo only shrinks: 1024 by 740 in a work area of 1366 by 700 becomes 1024 by 700, and a
    // smaller window keeps its size. The size comes before the place because the clamping below
    // needs a window that fits, or its lower limit would lie above its upper one.
    Window->resize(Window->size().boundedTo(area.size()));
    // Without a stored place the window manager places the window.
    if (!Window->testAttribute(Qt::WA_Moved))
        return;
    QRect place = Window->geometry();
    // QRect::right() is the last pixel inside, hence the 1 added. In a work area from 0 to 1365 a
    // window 1024 wide may have its left edge at 0 to 342, so a stored 900 becomes 342.
    place.moveLeft(std::clamp(place.left(), area.left(), area.right() + 1 - place.width()));
    place.moveTop(std::clamp(place.top(), area.top(), area.bottom() + 1 - place.height()));
    Window->setGeometry(place);
}

// A key typed as text or for editing (Entf, arrows, Return), before the shortcuts or on its way up from a control:
// neither a command key with Ctrl or Alt nor a function key.
bool isTypedKey(const QEvent* Event)
{
    // The type has to be checked before the cast below, which is only valid for key events.
    if (Event->type() != QEvent::ShortcutOverride && Event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(Event);
    // Shift is left out of the mask on purpose of the rule above: a capital letter or Shift with
    // an arrow still counts as typed.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Both tests rely on the order of Qt's key codes, where Shift, Ctrl, Meta, Alt and the lock
    // keys lie in one run and F1 to F35 in another. So "a" and Entf give true, while Shift pressed
    // alone and F5 give false.
    const bool modifierAlone = key->key() >= Qt::Key_Shift && key->key() <= Qt::Key_ScrollLock;
    const bool functionKey = key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35;
    return !modifierAlone && !functionKey;
}

} // namespace

TFrmMain* FrmMainWindow()
{
    return gMainForm;
}

// The order of the steps counts. createActions fills FActions, from which the menus, bars and
// panels fetch their actions by name; createPanels makes LWPreview, whose Preview() the card,
// fields and painter are built on. Commands may be wired before those objects exist, since their
// lambdas read the members and globals only when triggered.
TFrmMain::TFrmMain(TFrmWillkommen* Welcome) : FWelcome(Welcome)
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(ProgTitle);
    // As large as a small laptop's work area; fitIntoWorkArea shrinks it further on a smaller screen.
    resize(ScaleToDpi(1024), ScaleToDpi(740));
    createDialogs();
    createActions();
    createMenus();
    createToolBars();
    createPanels();
    // The layout's default font description (Arial) needs the installed family it stands for and that face's file.
    // A pool thread looks both up while the rest of the window is built; the description then finds them kept by
    // the font registry (or waits for them under its lock).
    QThreadPool::globalInstance()->start([] { fontfaces::face(fontfaces::resolveFamily(QStringLiteral("Arial")), 0); });
    createPrintCommands();
    createSeriendruckCommands();
    createOverview();
    createHelpCommands();
    createFolderCommands();

    // The objects that live as long as the window.
    LWPreview->SetPrintScale(10);
    // The window owns these objects, and the globals set further down are plain pointers to them.
    // That is why the destructor sets the globals to null before it frees the objects. The layout
    // file is built from the card and the fields and so comes after both.
    FKarte = std::make_unique<TLayoutKarte>(LWPreview->Preview());
    FFelder = std::make_unique<TFWKFelder>(LWPreview->Preview());
    FPainter = std::make_unique<TFWKPainter>(LWPreview->Preview());
    FEditHelper = std::make_unique<TFWKEditHelper>();
    FUndoRedo = std::make_unique<TUndoRedo>(100);
    FLayoutFile = std::make_unique<TLayoutFile>(*FKarte, *FFelder);
    FLayoutFile->SetPreviewPainter([this](TMyGraphics& Graphics) { PaintLayoutPreview(Graphics); });
    Layout = FKarte.get();
    SetLayoutKarte(FKarte.get());
    Felder = FFelder.get();
    Painter = FPainter.get();
    EditHelper = FEditHelper.get();
    UndoRedo = FUndoRedo.get();
    // A card without an outer page gives no layers, so AktLayers may be null from here on.
    AktLayers = FKarte->AussenS() ? FKarte->AussenS()->Layers() : nullptr;
    // From here on code that goes through these globals finds this window, and the create calls
    // that follow run with the globals set. Moving one of those calls above this block would let
    // it see null pointers.
    FrmMain = this;
    EditWindow = this;
    gMainForm = this;
    SetMainForm(this);
    createEditing();
    createFieldCommands();
    createLayoutDialogCommands();
    createFeldDialogCommands();
    // The window state is read only when the options file could be read; otherwise the default
    // size set above stays.
    if (GetProgOptionen().ReadOptions(OptionsFileName))
        GetProgOptionen().ReadFormState(this);
    // This has to follow ReadFormState, because the stored size and place may come from a larger
    // screen and would otherwise be put back after the fitting.
    fitIntoWorkArea(this);
    setUpPrinter();
    // With this window as context the connection ends with the window, so a later change of the
    // clipboard does not reach a deleted object.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { ClipboardChanged(); });
    // The record list shows the record clicked there on the card at once.
    SetMergeViewHooks({[this] { LWPreview->Preview()->InvalidateAll(); }});
    // Pictures decoded while the window showed their placeholders are drawn as they arrive.
    SetDisplayPicturesReadyHandler([this] { LWPreview->Preview()->InvalidateAll(); });

    // The preview view at every start; the markings keep the choices stored with the options.
    ViewSwitches.Entwurf = false;
    // Both draft flags are set after the options were read; placed earlier, a stored value could
    // replace them.
    AnzeigeEntwurf = false;
    FNeuesFeld = ftKeins;
}

// Takes the window down in three stages: first the hooks and registrations through which other
// code reaches this window, then the globals, and last the owned objects. The hooks have to go
// early because their lambdas use LWPreview through this.
TFrmMain::~TFrmMain()
{
    // Each registration is withdrawn only if it still names this window, so one that meanwhile
    // names another window stays as it is.
    if (gMainForm == this)
        gMainForm = nullptr;
    if (::MainForm() == this)
        SetMainForm(nullptr);
    SetLayoutPreviewProvider(nullptr);
    SetMergeViewHooks({});
    SetDisplayPicturesReadyHandler({});
    if (FrmMain == this)
        FrmMain = nullptr;
    if (EditWindow == this)
        EditWindow = nullptr;
    // The layout is cleared while Layout, Felder, Painter, EditHelper and UndoRedo still point to
    // live objects; below this line they are null.
    ClearLayout();
    EditHelper = nullptr;
    Painter = nullptr;
    UndoRedo = nullptr;
    Felder = nullptr;
    Layout = nullptr;
    SetLayoutKarte(nullptr);
    AktBereich = nullptr;
    AktSeite = nullptr;
    AktLayers = nullptr;
    AktGitter = nullptr;
    AktFuehrungslinien = nullptr;
    TabSeite = nullptr;
    StatusPanel = nullptr;
    // Freed against the order of building: the layout file first, since it was built from the card
    // and the fields, and the card last.
    FLayoutFile.reset();
    FPainter.reset();
    FFelder.reset();
    FKarte.reset();
}

// Creates an action, registers it under its name in FActions and leaves it disabled. The name is
// the key by which wire(), enable(), check(), the menus and the tool bars find it, so it must be
// unique: a second action of the same name would take the first one's place in the map.
QAction* TFrmMain::addAction(const QString& Name, const QString& Caption, const QString& Hint,
                             const QKeySequence& Shortcut)
{
    auto* action = new QAction(Caption, this);
    action->setObjectName(Name);
    action->setStatusTip(Hint);
    // Without a hint the tool tip is the caption without its mnemonic sign, so "&Drucken" shows as
    // "Drucken".
    action->setToolTip(Hint.isEmpty() ? QString(Caption).remove(QLatin1Char('&')) : Hint);
    if (!Shortcut.isEmpty()) {
        action->setShortcut(Shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    // Enabled only once its command is wired.
    action->setEnabled(false);
    // The call is qualified because this class has an addAction of its own that hides the
    // inherited one. Adding the action to the window makes its shortcut work even when no menu or
    // bar holds it, as with AcNextFeld and AcPrevFeld.
    QMainWindow::addAction(action);
    FActions.insert(Name, action);
    return action;
}

// Gives a registered action its command and enables it. An unknown name is passed over without a
// word, so a typing error shows only as an action that stays grey. Wiring the same name twice adds
// a second connection, and one click then runs both commands.
void TFrmMain::wire(const QString& Name, const std::function<void()>& Command)
{
    QAction* action = FActions.value(Name);
    if (!action)
        return;
    // FWired remembers which actions have a command; enable() asks it, so that no state update
    // lights up an action that would do nothing.
    FWired.insert(action);
    action->setEnabled(true);
    // A command's failure is shown here: it must not unwind through Qt's frames, which free nothing of their own on
    // the way (the action's guard, for one).
    connect(action, &QAction::triggered, this, [this, Command] { guarded(Command); });
}

void TFrmMain::enable(const QString& Name, bool Value)
{
    // Three things must agree: the wish of the caller, a wired command and no running text edit
    // lock. While FTextEditLocked is set, a call with true switches the action off, so the states
    // have to be worked out again after the lock ends.
    if (QAction* action = FActions.value(Name))
        action->setEnabled(Value && FWired.contains(action) && !FTextEditLocked);
}

// Makes the action checkable on first use. setChecked does not emit triggered, so commands may set
// their own mark and those of others from here without starting one another.
void TFrmMain::check(const QString& Name, bool Value)
{
    if (QAction* action = FActions.value(Name)) {
        action->setCheckable(true);
        action->setChecked(Value);
    }
}

// The common frame for commands that change the layout: run, fetch the current field, mark as
// modified, redraw, update the actions. It marks the layout as modified whatever Command did, so a
// command that changes nothing, such as AcEditCopy, has to go around it. Without an edit helper
// nothing runs.
void TFrmMain::editCommand(const std::function<void()>& Command)
{
    if (!EditHelper)
        return;
    Command();
    // A command may remove the current field or make another one current, so the pointer is
    // fetched again before LayoutUpdate and CheckItems use it.
    AktFeld = EditHelper->GetAktFeld();
    LayoutModified = true;
    LayoutUpdate();
    CheckItems();
}

// The settings common to the window's messages: this window as parent, centred text and a place
// over the active window. Buttons and check boxes that differ are set by createDialogs afterwards.
void TFrmMain::setupMessage(TExtDialog& Dialog, TMsgDlgType Type, const QString& Title, const QStringList& Lines)
{
    Dialog.setParent(this);
    Dialog.SetDialogType(Type);
    Dialog.SetTitle(Title);
    Dialog.SetInfo(Lines);
    Dialog.SetAlignment(taCenter);
    Dialog.SetPosition(poActiveCenter);
}

// Prepares the messages once; they are only shown later. The texts are templates with %s marks, so
// a changed wording has to keep their number and order. MsgNotSaved, for one, takes the file name
// first and a second text on a line of its own.
void TFrmMain::createDialogs()
{
    const auto setup = [this](TExtDialog& Dialog, TMsgDlgType Type, const QString& Title, const QStringList& Lines) {
        setupMessage(Dialog, Type, Title, Lines);
    };
    setup(DlgAenderungen, mtConfirmation, QStringLiteral("Änderungen speichern?"),
          {QStringLiteral("Möchten Sie die Änderungen in \"%s\" speichern?")});
    DlgAenderungen.SetBtnSystem({mbYes, mbNo, mbCancel});
    setup(MsgLayoutError, mtError, QStringLiteral("Falsche Layout-Version"),
          {QStringLiteral("Die angegebene Datei kann nicht verarbeitet werden!"), QString(),
           QStringLiteral("Grund: %s")});
    setup(MsgReadError, mtError, QStringLiteral("Fehler in Layout-Datei!"),
          {QStringLiteral("Beim Lesen der Layout-Datei trat ein Fehler auf."), QString(),
           QStringLiteral("Vermutlich ist die Datei beschädigt.")});
    setup(MsgCannotOpen, mtError, QStringLiteral("Fehler beim Öffnen!"),
          {QStringLiteral("Die Datei \"%s\" kann nicht geöffnet werden."), QString(), QStringLiteral("%s")});
    setup(MsgNotSaved, mtError, QStringLiteral("Fehler beim Speichern!"),
          {QStringLiteral("Das Layout wurde nicht in der Datei \"%s\" gespeichert."), QString(), QStringLiteral("%s"),
           QString(), QStringLiteral("Die bisherige Datei ist unverändert.")});
    setup(MsgObjekteNichtGespeichert, mtWarning, QStringLiteral("Objekt-Felder nicht gespeichert"),
          {QStringLiteral("Das Layout \"%s\" wurde ohne seine Objekt-Felder gespeichert"),
           QStringLiteral("(Anzahl: %s): Objekt-Felder werden ab Version 5"), QStringLiteral("nicht mehr unterstützt!"),
           QString(), QStringLiteral("Beim nächsten Öffnen fehlen sie im Layout.")});
    setup(DlgLayoutDatei, mtWarning, QStringLiteral("Warnung!"),
          {QStringLiteral("Das geladene Layout wurde mit einer älterenen Version"),
           QStringLiteral("dieses Programms gespeichert. Beim Speichern wird"), QStringLiteral("nun die alte Datei"),
           QStringLiteral("\"%s\""), QStringLiteral("mit der aktuellen Version überschrieben und kann"),
           QStringLiteral("dann nicht mehr mit der alten Version geladen werden."), QString(),
           QStringLiteral("Soll das Layout trotzdem gespeichert werden?")});
    // Custom buttons answer 1, 2 and 3.
    DlgLayoutDatei.AddButton(QStringLiteral("Ja, speichern"), false, -1, -1);
    DlgLayoutDatei.AddButton(QStringLiteral("Mit anderem Namen ..."), false, -1, -1);
    DlgLayoutDatei.AddButton(QStringLiteral("Abbrechen"), false, -1, -1);
    // The empty set takes the standard buttons away, so only the three custom ones are offered.
    DlgLayoutDatei.SetBtnSystem({});
    DlgLayoutDatei.SetBtnDefault(2);
    setup(DlgNewFunc2, mtInformation, QStringLiteral("Wichtiger Hinweis!"),
          {QStringLiteral("Durch die Überarbeitung einiger Effekte und Funktionen könnten sich "),
           QStringLiteral("Änderungen bei den augedruckten Karten ergeben."), QString(),
           QStringLiteral("Falls Sie Layouts der Versionen 1 oder 2 verwenden und "),
           QStringLiteral("ausdrucken wollen, so überprüfen Sie zunächst am Bildschirm und"),
           QStringLiteral("ggf. mit Probedrucken, ob das Ergebnis immer noch Ihren Erwartungen"),
           QStringLiteral("entspricht.")});
    DlgNewFunc2.SetCheckBoxCaption(QStringLiteral("Diese Meldung nicht mehr anzeigen."));
    setup(MsgKeinDrucker, mtWarning, QStringLiteral("Kein Drucker gefunden!"),
          {QStringLiteral("Das Programm konnte keinen installierten Drucker"),
           QStringLiteral("bzw. Drucker-Treiber finden!"), QString(),
           QStringLiteral("Alle Funktionen des Programms, für die ein Drucker(-Treiber)"),
           QStringLiteral("vorhanden sein muss, wurden daktiviert."), QString(),
           QStringLiteral("Wird das Programm erneut mit mind. einem verfügbaren"),
           QStringLiteral("Drucker bzw. Drucker-Treiber gestartet, so stehen diese"),
           QStringLiteral("Funktionen wieder zur Verfügung.")});
    MsgKeinDrucker.SetCheckBoxCaption(QStringLiteral("Diese Warnung nicht mehr anzeigen."));
    setup(DlgSameSDFile, mtConfirmation, QStringLiteral("Seriendruck-Datei nicht gefunden!"),
          {QStringLiteral("Die Seriendruck-Datei \"%s\""), QStringLiteral("konnte nicht gefunden werden!"), QString(),
           QStringLiteral("Es wurde aber im Standard-Verzeichnis eine"),
           QStringLiteral("Seriendruck-Datei mit gleichem Namen (%s) gefunden."), QString(),
           QStringLiteral("Soll diese nun mit dem aktuellen Layout verwendet werden?")});
    DlgSameSDFile.SetBtnSystem({mbYes, mbNo});
    setup(MsgException, mtError, QStringLiteral("Schwerer Programm-Fehler"),
          {QStringLiteral("Im Programm trat folgender Fehler auf:"), QStringLiteral("%s"), QString(),
           QStringLiteral("%s")});
    setup(MsgPrinterException, mtError, QStringLiteral("Fehler bei Zugriff auf Drucker!"),
          {QStringLiteral("Beim Zugriff auf den Drucker \"%s\""), QStringLiteral("trat folgender Fehler auf:"),
           QStringLiteral("%s%s")});
}

// Works in two parts: first the actions are registered, all disabled, then those whose commands
// are at hand are wired. An action that gets no wire() here, such as AcEditUndo, stays grey until
// another step wires it. The zoom entries are the exception and are wired as they are made.
void TFrmMain::createActions()
{
    const auto key = [](QKeyCombination Code) { return QKeySequence(Code); };
    // File
    addAction(QStringLiteral("AcDateiNeu"), QStringLiteral("&Neu ..."), QStringLiteral("Neues Layout erstellen"),
              QKeySequence::New);
    addAction(QStringLiteral("AcDateiOeffnen"), QStringLiteral("&Öffnen ..."),
              QStringLiteral("Vorhandenes Layout öffnen"), QKeySequence::Open);
    addAction(QStringLiteral("AcDateiSpeichern"), QStringLiteral("&Speichern"),
              QStringLiteral("Aktuelles Layout speichern"), QKeySequence::Save);
    addAction(QStringLiteral("AcDateiSpeichernUnter"), QStringLiteral("Speichern &unter ..."),
              QStringLiteral("Aktuelles Layout unter neuem Namen speichern"), key(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    addAction(QStringLiteral("AcDateiVorlagen"), QStringLiteral("Karten-Vorlage auswählen ..."));
    addAction(QStringLiteral("AcDateiDrucken"), QStringLiteral("&Drucken"), QString(), QKeySequence::Print);
    addAction(QStringLiteral("AcDateiMengenDruck"), QStringLiteral("&Mengendruck"));
    addAction(QStringLiteral("AcDruckerEinrichten"), QStringLiteral("Drucker &einrichten..."));
    addAction(QStringLiteral("AcDateiBeenden"), QStringLiteral("&Beenden"), QStringLiteral("Programm beenden"),
              key(Qt::CTRL | Qt::Key_Q));
    // Edit
    addAction(QStringLiteral("AcEditUndo"), QStringLiteral("&Rückgängig"), QString(), QKeySequence::Undo);
    addAction(QStringLiteral("AcEditRedo"), QStringLiteral("Wiederherstellen"), QString(), key(Qt::CTRL | Qt::Key_Y));
    addAction(QStringLiteral("AcEditCut"), QStringLiteral("&Ausschneiden"), QStringLiteral("Ausschneiden"),
              QKeySequence::Cut);
    addAction(QStringLiteral("AcEditCopy"), QStringLiteral("&Kopieren"), QStringLiteral("Kopieren"),
              QKeySequence::Copy);
    addAction(QStringLiteral("AcEditPaste"), QStringLiteral("&Einfügen"), QStringLiteral("Einfügen"),
              QKeySequence::Paste);
    addAction(QStringLiteral("AcEditDelete"), QStringLiteral("&Löschen"), QStringLiteral("Löschen"),
              QKeySequence(Qt::Key_Delete));
    addAction(QStringLiteral("AcEditDuplicate"), QStringLiteral("&Duplizieren"), QStringLiteral("Duplizieren"));
    addAction(QStringLiteral("AcEditClone"), QStringLiteral("&Klonen"), QStringLiteral("Klonen"));
    addAction(QStringLiteral("AcEditClipCopy"), QStringLiteral("In Zwischenablage kopieren"),
              QStringLiteral("Kopiert die ausgewählten Felder"));
    addAction(QStringLiteral("AcEditClipPaste"), QStringLiteral("Aus Zwischenablage einfügen"),
              QStringLiteral("Fügt die Felder aus der Zwischenablage"));
    addAction(QStringLiteral("AcEditPasteBild"), QStringLiteral("Bild aus Zwischenablage einfügen"),
              QStringLiteral("Erzeugt ein neues Bildfeld"));
    addAction(QStringLiteral("AcEditTextPath"), QStringLiteral("Textpfad bearbeiten"),
              QStringLiteral("Pfad des gebogenen Textes\nbearbeiten"));
    addAction(QStringLiteral("AcEditTextRect"), QStringLiteral("Text-Rechteck bearbeiten"),
              QStringLiteral("Ausgabe-Rechteck für die\nText-Ausgabe und -Ausrichtung\nbearbeiten"));
    // Objects: the field tools
    addAction(QStringLiteral("AcFelderPfeil"), QStringLiteral("&Auswahlmodus"),
              QStringLiteral("Es kann ein Objekt ausgewählt werden."));
    addAction(QStringLiteral("AcFelderText"), QStringLiteral("Neuer &Text"),
              QStringLiteral("Neues Textobjekt erstellen"));
    addAction(QStringLiteral("AcFelderVarText"), QStringLiteral("Neuer Text mit Variablen"),
              QStringLiteral("Neuer Text mit Seriendruck-Feldern"));
    addAction(QStringLiteral("AcFelderRahmen"), QStringLiteral("Neuer &Rahmen"),
              QStringLiteral("Neues Rahmenobjekt erstellen"));
    addAction(QStringLiteral("AcFelderPassepartout"), QStringLiteral("Neues Passepartout"),
              QStringLiteral("Neues Passepartout erstellen"));
    addAction(QStringLiteral("AcFelderBild"), QStringLiteral("Neues &Bild"),
              QStringLiteral("Neues Bildobjekt erstellen"));
    addAction(QStringLiteral("AcFelderGrafik"), QStringLiteral("Neue &Grafik"),
              QStringLiteral("Neues Grafikobjekt erstellen"));
    addAction(QStringLiteral("AcFelderGrafikText"), QStringLiteral("Neuer Grafiktext"),
              QStringLiteral("Neues Grafiktextobjekt erstellen"));
    addAction(QStringLiteral("AcFelderMengenText"), QStringLiteral("Neuer &Mengentext"),
              QStringLiteral("Neues Mengentextobjekt erstellen"));
    addAction(QStringLiteral("AcFelderForm"), QStringLiteral("Neue F&orm"),
              QStringLiteral("Neues Formobjekt erstellen"));
    addAction(QStringLiteral("AcFelderShape"), QStringLiteral("Neues Shape"),
              QStringLiteral("Neues Shapeobjekt erstellen"));
    addAction(QStringLiteral("AcFelderFlaeche"), QStringLiteral("Neue &Fläche"),
              QStringLiteral("Neues Flächenobjekt erstellen"));
    addAction(QStringLiteral("AcFelderLinie"), QStringLiteral("Neue &Linie"),
              QStringLiteral("Neues Linieobjekt erstellen"));
    addAction(QStringLiteral("AcFelderObjekt"), QStringLiteral("Neues &Objekt"), QStringLiteral("Neues Objekt"));
    addAction(QStringLiteral("AcFelderEigenschaft"), QStringLiteral("&Eigenschaften"));
    // Ordering, with their shortcuts
    addAction(QStringLiteral("AcAnordnenVorne"), QStringLiteral("Nach &vorne"), QString(),
              key(Qt::SHIFT | Qt::Key_PageUp));
    addAction(QStringLiteral("AcAnordnenHinten"), QStringLiteral("Nach &hinten"), QString(),
              key(Qt::SHIFT | Qt::Key_PageDown));
    addAction(QStringLiteral("AcAnordnen1Vorne"), QStringLiteral("&Eins nach vorn"), QString(),
              key(Qt::CTRL | Qt::Key_PageUp));
    addAction(QStringLiteral("AcAnordnen1Hinten"), QStringLiteral("E&ins nach hinten"), QString(),
              key(Qt::CTRL | Qt::Key_PageDown));
    // Position in the area and alignment of a selection. The buttons of the panel's groups show the short
    // text (the action's icon text), the menus the caption.
    struct TCaption {
        const char* Name;
        QString Caption;
        QString Button;
    };
    // The names are keys, and their case counts: ACGruppeBreite is written with a capital C, and
    // the menus, button groups and command table must spell it the same way.
    const TCaption captions[] = {
        {"AcPosBereichLeft", QStringLiteral("&Linksbündig"), QStringLiteral("Links")},
        {"AcPosBereichHCenter", QStringLiteral("&Horizontal zentriert"), QStringLiteral("H-Mitte")},
        {"AcPosBereichRight", QStringLiteral("&Rechtsbündig"), QStringLiteral("Rechts")},
        {"AcPosBereichTop", QStringLiteral("Nach &oben"), QStringLiteral("Oben")},
        {"AcPosBereichVCenter", QStringLiteral("&Vertikal zentriert"), QStringLiteral("V-Mitte")},
        {"AcPosBereichBottom", QStringLiteral("Nach &unten"), QStringLiteral("Unten")},
        {"AcGruppeHLeft", QStringLiteral("&Linksbündig"), QStringLiteral("Links")},
        {"AcGruppeHCenter", QStringLiteral("&Zentriert, horizontal"), QStringLiteral("H-Mitte")},
        {"AcGruppeHCentered", QStringLiteral("&Horizontal im Bereich zentriert"), QStringLiteral("H-Verteilt")},
        {"AcGruppeHSame", QStringLiteral("&Gleicher horizontaler Abstand"), QStringLiteral("H-Abstand")},
        {"AcGruppeHRight", QStringLiteral("&Rechtsbündig"), QStringLiteral("Rechts")},
        {"AcGruppeVTop", QStringLiteral("Nach &oben"), QStringLiteral("Oben")},
        {"AcGruppeVCenter", QStringLiteral("&Zentriert, vertikal"), QStringLiteral("V-Mitte")},
        {"AcGruppeVCentered", QStringLiteral("&Vertikal im Bereich zentriert"), QStringLiteral("V-Verteilt")},
        {"AcGruppeVSame", QStringLiteral("&Gleicher vertikaler Abstand"), QStringLiteral("V-Abstand")},
        {"AcGruppeVBottom", QStringLiteral("Nach &unten"), QStringLiteral("Unten")},
        {"ACGruppeBreite", QStringLiteral("Gleiche &Breite"), QStringLiteral("Gleiche Breite")},
        {"AcGruppeHoehe", QStringLiteral("Gleiche H&öhe"), QStringLiteral("Gleiche Höhe")},
    };
    // No hint is passed for these actions, so the tool tip of a button labelled "Links" is the
    // full text "Linksbündig".
    for (const TCaption& caption : captions)
        addAction(QLatin1String(caption.Name), caption.Caption)->setIconText(caption.Button);
    addAction(QStringLiteral("AcGruppeGruppiert"), QStringLiteral("&Gruppiert"),
              QStringLiteral("Gruppieren / Gruppierung aufheben"));
    // Till a card kind is known; UpdateKartenArt names pages or areas.
    for (const QString& caption :
         {QStringLiteral("zur Seite/Bereich &1 verschieben"), QStringLiteral("zur Seite/Bereich &2 verschieben"),
          QStringLiteral("zur Seite/Bereich &3 verschieben"), QStringLiteral("zur Seite &4 verschieben")})
        addAction(QStringLiteral("AcPosSeite") + caption[caption.indexOf(QLatin1Char('&')) + 1], caption);
    // View
    addAction(QStringLiteral("AcAnzeigeVorschau"), QStringLiteral("&Vorschau"));
    addAction(QStringLiteral("AcAnzeigeEntwurf"), QStringLiteral("&Entwurf"));
    addAction(QStringLiteral("AcAnzeigeMarkB"), QStringLiteral("&Unbedruckbarer Bereich"));
    addAction(QStringLiteral("AcAnzeigeMarkI"), QStringLiteral("&Innere Markierungen"));
    addAction(QStringLiteral("AcAnzeigeTrenner"), QStringLiteral("Falzlinie(n)"));
    addAction(QStringLiteral("AcAnzeigeAnschnitte"), QStringLiteral("Blattanschnitte"));
    addAction(QStringLiteral("AcAnzeigeFeld"), QStringLiteral("zum &aktuellen Objekt verschieben"));
    addAction(QStringLiteral("AcAnzeigeAktualisieren"), QStringLiteral("&Aktualisieren"));
    addAction(QStringLiteral("AcGitterAnzeigen"), QStringLiteral("Gitterlinien anzeigen"));
    addAction(QStringLiteral("AcGitterEinfangen"), QStringLiteral("Gitterlinien: Objekte einfangen "));
    addAction(QStringLiteral("AcGitterEinrasten"), QStringLiteral("Gitterlinien: Objekte einrasten"));
    addAction(QStringLiteral("AcGitterBearbeiten"), QStringLiteral("Gitterlinien bearbeiten"));
    addAction(QStringLiteral("AcFLinienAnzeigen"), QStringLiteral("Führungslinien anzeigen"));
    addAction(QStringLiteral("AcFLinienEinfangen"), QStringLiteral("Führungslinien: Objekte einfangen"));
    addAction(QStringLiteral("AcFLinienBearbeiten"), QStringLiteral("Führungslinien bearbeiten"));
    addAction(QStringLiteral("AcWZHundertstel"), QStringLiteral("1/100 mm Schritte"));
    addAction(QStringLiteral("AcWZZehntel"), QStringLiteral("1/10 mm Schritte"));
    // Layout
    addAction(QStringLiteral("AcLayoutBlatt"), QStringLiteral("&Komplette Karte"));
    addAction(QStringLiteral("AcLayoutSeite"), QStringLiteral("Seite"));
    addAction(QStringLiteral("AcLayoutBereich"), QStringLiteral("&Aktuelle Seite"));
    // Management, mail merge, help
    addAction(QStringLiteral("AcVerwGraphicFonts"), QStringLiteral("Grafikschriften ..."));
    addAction(QStringLiteral("MIHilfeInhalt"), QStringLiteral("&Inhalt der Hilfe"), QString(),
              QKeySequence(Qt::Key_F1));
    addAction(QStringLiteral("MIHilfeInfo"), QStringLiteral("Inf&o"));
    addAction(QStringLiteral("MIHilfeDruckerInfo"), QStringLiteral("&Drucker-Info"));
    const QPair<int, QString> zooms[] = {{100, QStringLiteral("&Normal (100% Zoom)")},
                                         {150, QStringLiteral("Zoom: 1&50%")},
                                         {200, QStringLiteral("Zoom: &200%")},
                                         {300, QStringLiteral("Zoom: &300%")},
                                         {400, QStringLiteral("Zoom: &400%")}};
    // The zoom value makes up the name, so 150 gives MIZoom150, the key createMenus uses. A new
    // step needs an entry there too and has to lie between 100 and 400, the range of the zoom bar.
    for (const auto& [zoom, caption] : zooms) {
        QAction* item = addAction(QStringLiteral("MIZoom%1").arg(zoom), caption);
        // The value is copied into the lambda because the loop variable is gone when the entry is
        // clicked. ZTBZoom does not exist yet at this point; it is read only on the click. Setting
        // the bar's position is the whole command, so menu and bar share one way to zoom.
        wire(item->objectName(), [this, zoom = zoom] { ZTBZoom->SetPosition(zoom); });
    }

    // The commands this window has so far.
    wire(QStringLiteral("AcDateiNeu"), [this] { AcDateiNeuExecute(); });
    wire(QStringLiteral("AcDateiOeffnen"), [this] { AcDateiOeffnenExecute(); });
    wire(QStringLiteral("AcDateiVorlagen"), [this] { AcDateiVorlagenExecute(); });
    wire(QStringLiteral("AcDateiSpeichern"), [this] { SaveLayout(false); });
    wire(QStringLiteral("AcDateiSpeichernUnter"), [this] { SaveLayout(true); });
    wire(QStringLiteral("AcDateiBeenden"), [this] { close(); });
    wire(QStringLiteral("AcLayoutBlatt"), [this] { AcLayoutBlattExecute(); });
    wire(QStringLiteral("AcVerwGraphicFonts"), [] { TDlgGraphicsFontVerw::Execute(nullptr); });
    wire(QStringLiteral("AcAnzeigeAktualisieren"), [this] { LayoutUpdate(); });
    wire(QStringLiteral("AcAnzeigeFeld"), [this] {
        // The area is null when no field is current or the field lies on something other than a
        // TFWKBereich. Then the page stays and only the scrolling call follows.
        const auto* bereich = AktFeld ? dynamic_cast<const TFWKBereich*>(AktFeld->Bereich()) : nullptr;
        // The tab changes only when the pages shown do not include the field's page. It has to
        // change before ScrollToFeld, which could otherwise look for the field on a page that is
        // not shown.
        if (bereich && !AktSeiten.Contains(bereich->SeitenTyp()))
            SelectPageTab(bereich->SeitenTyp());
        ScrollToFeld();
    });
    wire(QStringLiteral("AcEditCut"), [this] {
        // The edit helper is reached through the global when the command runs, so the inner lambda
        // needs no capture.
        editCommand([] { EditHelper->EditCut(); });
        setScreenCursor(crDefault);
    });
    // Copying changes nothing of the layout: only the paste command follows.
    wire(QStringLiteral("AcEditCopy"), [this] {
        if (!EditHelper)
            return;
        EditHelper->EditCopy();
        // Only the states of the actions are brought up to date; the layout is neither marked as
        // modified nor redrawn.
        CheckItems();
    });
    // AktBereich is read at the moment of pasting, so the fields go to the area that is current
    // then, not to the one current when the command was wired.
    wire(QStringLiteral("AcEditPaste"), [this] { editCommand([] { EditHelper->EditPaste(AktBereich); }); });
    wire(QStringLiteral("AcEditDelete"), [this] {
        // An active guide line goes first.
        if (deleteActiveGuideLine())
            return;
        // Reached only when no guide line was deleted, so one press of Entf takes away either the
        // line or the selected fields, not both.
        editCommand([] { EditHelper->EditDelete(); });
        setScreenCursor(crDefault);
    });
    wire(QStringLiteral("AcEditDuplicate"), [this] { editCommand([] { EditHelper->EditDuplicate(); }); });
    // Pairs each action name with the edit helper's method, so the loop below can give them all
    // the same frame. A new alignment command needs its line here and its caption in the table
    // above; a name missing there would leave wire() without an action.
    const QList<QPair<QString, void (TEditHelper::*)()>> gruppeCommands{
        {QStringLiteral("AcGruppeHLeft"), &TEditHelper::GruppeHLeft},
        {QStringLiteral("AcGruppeHCenter"), &TEditHelper::GruppeHCenter},
        {QStringLiteral("AcGruppeHCentered"), &TEditHelper::GruppeHCentered},
        {QStringLiteral("AcGruppeHSame"), &TEditHelper::GruppeHSame},
        {QStringLiteral("AcGruppeHRight"), &TEditHelper::GruppeHRight},
        {QStringLiteral("AcGruppeVTop"), &TEditHelper::GruppeVTop},
        {QStringLiteral("AcGruppeVCenter"), &TEditHelper::GruppeVCenter},
        {QStringLiteral("AcGruppeVCentered"), &TEditHelper::GruppeVCentered},
        {QStringLiteral("AcGruppeVSame"), &TEditHelper::GruppeVSame},
        {QStringLiteral("AcGruppeVBottom"), &TEditHelper::GruppeVBottom},
        {QStringLiteral("ACGruppeBreite"), &TEditHelper::GruppeBreite},
        {QStringLiteral("AcGruppeHoehe"), &TEditHelper::GruppeHoehe},
    };
    for (const auto& command : gruppeCommands) {
        // The method pointer is copied into the lambda, as the list is gone once createActions
        // returns. The object it is called on is looked up anew with each click.
        const auto member = command.second;
        wire(command.first, [this, member] { editCommand([member] { (EditHelper->*member)(); }); });
    }
    // These methods take a flag besides: whether Shift was held when the command was triggered.
    const QList<QPair<QString, void (TEditHelper::*)(bool)>> posCommands{
        {QStringLiteral("AcPosBereichLeft"), &TEditHelper::PosBereichLeft},
        {QStringLiteral("AcPosBereichHCenter"), &TEditHelper::PosBereichHCenter},
        {QStringLiteral("AcPosBereichRight"), &TEditHelper::PosBereichRight},
        {QStringLiteral("AcPosBereichTop"), &TEditHelper::PosBereichTop},
        {QStringLiteral("AcPosBereichVCenter"), &TEditHelper::PosBereichVCenter},
        {QStringLiteral("AcPosBereichBottom"), &TEditHelper::PosBereichBottom},
    };
    for (const auto& command : posCommands) {
        const auto member = command.second;
        wire(command.first, [this, member] {
            // The keyboard is asked here, when the action fires, and before the command starts; a
            // key released while the command runs no longer changes the result.
            const bool shift = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
            editCommand([member, shift] { (EditHelper->*member)(shift); });
        });
    }
    // The names AcPosSeite1 to AcPosSeite4 come from the digit after the "&" in the captions
    // above, so a caption changed there must keep its digit. Page n stands for TSeitenTyp n - 1:
    // the first command asks the card for page type 0, the fourth for type 3.
    for (int n = 1; n <= 4; ++n)
        wire(QStringLiteral("AcPosSeite%1").arg(n), [this, n] {
            // The card gives null for a page it does not have; the command then does nothing, and
            // the layout is not marked as modified.
            TLayoutBereich* ziel = FKarte->GetBereich(TSeitenTyp(n - 1));
            // The fourth page is a page on every kind that has one.
            const QString text = QString::asprintf(BereichModus && n < 4 ? " zum Bereich %d" : " zur Seite %d", n);
            // With BereichModus set, n = 2 passes " zum Bereich 2" on and n = 4 still " zur Seite
            // 4"; without it n = 2 gives " zur Seite 2".
            if (ziel) {
                editCommand([ziel, text] { EditHelper->PosNachBereich(ziel, text); });
                // The tab follows the moved fields to their new page. This comes after the move,
                // and the states of the move commands are worked out after the tab has changed.
                SelectPageTab(TSeitenTyp(n - 1));
                CheckPosSeiteItems();
                // The status line names the layer the fields are on now.
                EditHelper->UpdateStatus();
            }
        });
    wire(QStringLiteral("AcFelderPfeil"), [this] { setFieldTool(ftKeins, crDefault); });
    // Ctrl+Tab and Ctrl+Shift+Tab walk through the active layer's fields.
    addAction(QStringLiteral("AcNextFeld"), QStringLiteral("Nächstes Objekt"), QString(), key(Qt::CTRL | Qt::Key_Tab));
    // Qt reports Tab pressed together with Shift as Key_Backtab, so a sequence with Key_Tab would
    // not match.
    addAction(QStringLiteral("AcPrevFeld"), QStringLiteral("Voriges Objekt"), QString(),
              key(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab));
    wire(QStringLiteral("AcNextFeld"), [this] { SelectNextFeld(); });
    wire(QStringLiteral("AcPrevFeld"), [this] { SelectPrevFeld(); });
    // View switches kept in the options.
    const QList<QPair<QString, bool TViewSwitches::*>> switches{
        {QStringLiteral("AcAnzeigeMarkB"), &TViewSwitches::MarkDruBereich},
        {QStringLiteral("AcAnzeigeMarkI"), &TViewSwitches::MarkInnere},
        {QStringLiteral("AcAnzeigeTrenner"), &TViewSwitches::MarkTrenner},
        {QStringLiteral("AcAnzeigeAnschnitte"), &TViewSwitches::Anschnitte},
    };
    // Each switch is a member of ViewSwitches reached through a member pointer, so one lambda
    // serves all of them. The action must be checkable before it is used, or isChecked() would
    // stay false.
    for (const auto& [name, member] : switches) {
        Action(name)->setCheckable(true);
        wire(name, [this, name = name, member = member] {
            // Qt turns the mark of a checkable action over before it emits triggered, so
            // isChecked() is already the new state and is taken as it is.
            ViewSwitches.*member = Action(name)->isChecked();
            LayoutUpdate();
        });
    }
    // Preview and draft are two marks over one flag. Both commands set both marks, as no action
    // group keeps them exclusive.
    wire(QStringLiteral("AcAnzeigeVorschau"), [this] {
        ViewSwitches.Entwurf = false;
        // The mark is set again although the action was just clicked: a click on the view already
        // in use has turned its mark off, and this puts it back.
        check(QStringLiteral("AcAnzeigeVorschau"), true);
        check(QStringLiteral("AcAnzeigeEntwurf"), false);
        LayoutUpdate();
    });
    wire(QStringLiteral("AcAnzeigeEntwurf"), [this] {
        ViewSwitches.Entwurf = true;
        check(QStringLiteral("AcAnzeigeEntwurf"), true);
        check(QStringLiteral("AcAnzeigeVorschau"), false);
        LayoutUpdate();
    });
    for (const auto& [name, step] : {QPair<QString, float>{QStringLiteral("AcWZHundertstel"), 0.1f},
                                     QPair<QString, float>{QStringLiteral("AcWZZehntel"), 1.0f}}) {
        // The two step sizes exclude each other, but both may be off, which a plain exclusive
        // group would not allow; hence the handling by hand below.
        Action(name)->setCheckable(true);
        wire(name, [this, name = name, step = step] {
            const bool on = Action(name)->isChecked();
            const QString other = name == QStringLiteral("AcWZZehntel") ? QStringLiteral("AcWZHundertstel")
                                                                        : QStringLiteral("AcWZZehntel");
            // Only switching on clears the other mark. Switching off leaves the other one alone,
            // which is off already.
            if (on)
                check(other, false);
            // Measured by the captions, 0.1 is a step of 1/100 mm and 1.0 one of 1/10 mm, so with
            // both marks off the step of 10 is 1 mm.
            KeyMoveStep = on ? step : 10;
        });
    }
    wire(QStringLiteral("AcGitterAnzeigen"), [this] {
        // The state is kept in the current grid, not in the action. Without a grid nothing is
        // toggled, but UpdateGridActions still runs, because the click itself may have turned the
        // action's mark over.
        if (AktGitter)
            AktGitter->Sichtbar = !AktGitter->Sichtbar;
        UpdateGridActions();
        LayoutUpdate();
    });
    // Catching and snapping change how objects behave, not what is drawn, so unlike the visibility
    // these two commands do not redraw the layout.
    wire(QStringLiteral("AcGitterEinfangen"), [this] {
        if (AktGitter)
            AktGitter->Einfangen = !AktGitter->Einfangen;
        UpdateGridActions();
    });
    wire(QStringLiteral("AcGitterEinrasten"), [this] {
        if (AktGitter)
            AktGitter->Einrasten = !AktGitter->Einrasten;
        UpdateGridActions();
    });
    // Steps of other windows wait for them: template and gallery, printing, the field and page dialogs, help.
}

// Builds the menus from lists of action names, so createActions must have run. A menu entry is the
// same action object as the button in a bar or panel, and its state and caption are therefore kept
// in one place.
void TFrmMain::createMenus()
{
    QMenuBar* bar = menuBar();
    auto menu = [bar](const QString& Name, const QString& Title) {
        QMenu* m = bar->addMenu(Title);
        m->setObjectName(Name);
        return m;
    };
    // An empty name in a list stands for a separator line.
    auto add = [this](QMenu* Menu, const QStringList& Names) {
        for (const QString& name : Names) {
            if (name.isEmpty())
                Menu->addSeparator();
            else
                Menu->addAction(Action(name));
        }
    };
    // clang-format off
    QMenu* datei = menu(QStringLiteral("MIDatei"), QStringLiteral("&Datei"));
    add(datei, {QStringLiteral("AcDateiNeu"), QStringLiteral("AcDateiOeffnen"), QStringLiteral("AcDateiVorlagen"),
                QString(), QStringLiteral("AcDateiSpeichern"), QStringLiteral("AcDateiSpeichernUnter"), QString(),
                QStringLiteral("AcDateiDrucken"), QStringLiteral("AcDateiMengenDruck"),
                QStringLiteral("AcDruckerEinrichten"), QString()});
    // The submenu of recent files stands in the middle of the file menu, so that menu is filled in
    // two steps around it. It starts empty here.
    PMHistory = datei->addMenu(QStringLiteral("&Zuletzt geöffnet"));
    PMHistory->setObjectName(QStringLiteral("PMHistory"));
    datei->addSeparator();
    add(datei, {QStringLiteral("AcDateiBeenden")});
    add(menu(QStringLiteral("MIBearbeiten"), QStringLiteral("&Bearbeiten")),
        {QStringLiteral("AcEditUndo"), QStringLiteral("AcEditRedo"), QString(), QStringLiteral("AcEditCut"),
         QStringLiteral("AcEditCopy"), QStringLiteral("AcEditPaste"), QStringLiteral("AcEditDelete"), QString(),
         QStringLiteral("AcEditDuplicate"), QStringLiteral("AcEditClone"), QString(), QStringLiteral("AcEditClipCopy"),
         QStringLiteral("AcEditClipPaste"), QStringLiteral("AcEditPasteBild"), QString(),
         QStringLiteral("AcEditTextPath"), QStringLiteral("AcEditTextRect")});
    add(menu(QStringLiteral("MIObjekte"), QStringLiteral("&Objekte")),
        {QStringLiteral("AcFelderPfeil"), QString(), QStringLiteral("AcFelderText"), QStringLiteral("AcFelderVarText"),
         QStringLiteral("AcFelderGrafikText"), QStringLiteral("AcFelderMengenText"), QStringLiteral("AcFelderBild"),
         QStringLiteral("AcFelderGrafik"), QStringLiteral("AcFelderRahmen"), QStringLiteral("AcFelderPassepartout"),
         QStringLiteral("AcFelderForm"), QStringLiteral("AcFelderShape"), QStringLiteral("AcFelderFlaeche"),
         QStringLiteral("AcFelderLinie"), QString(), QStringLiteral("AcFelderEigenschaft"), QString(),
         QStringLiteral("AcAnordnenVorne"), QStringLiteral("AcAnordnenHinten"), QStringLiteral("AcAnordnen1Vorne"),
         QStringLiteral("AcAnordnen1Hinten"), QString(), QStringLiteral("AcPosSeite1"), QStringLiteral("AcPosSeite2"),
         QStringLiteral("AcPosSeite3"), QStringLiteral("AcPosSeite4")});
    add(menu(QStringLiteral("MIAnzeige"), QStringLiteral("&Anzeige")),
        {QStringLiteral("AcAnzeigeVorschau"), QStringLiteral("AcAnzeigeEntwurf"), QString(),
         QStringLiteral("AcAnzeigeMarkB"), QStringLiteral("AcAnzeigeMarkI"), QStringLiteral("AcAnzeigeTrenner"),
         QStringLiteral("AcAnzeigeAnschnitte"), QString(), QStringLiteral("MIZoom100"), QStringLiteral("MIZoom150"),
         QStringLiteral("MIZoom200"), QStringLiteral("MIZoom300"), QStringLiteral("MIZoom400"), QString(),
         QStringLiteral("AcAnzeigeFeld"), QStringLiteral("AcAnzeigeAktualisieren"), QString(),
         QStringLiteral("AcGitterAnzeigen"), QStringLiteral("AcGitterEinfangen"), QStringLiteral("AcGitterEinrasten"),
         QStringLiteral("AcGitterBearbeiten"), QString(), QStringLiteral("AcFLinienAnzeigen"),
         QStringLiteral("AcFLinienEinfangen"), QStringLiteral("AcFLinienBearbeiten")});
    add(menu(QStringLiteral("MILayout"), QStringLiteral("&Layout")),
        {QStringLiteral("AcLayoutBlatt"), QStringLiteral("AcLayoutSeite"), QStringLiteral("AcLayoutBereich")});
    add(menu(QStringLiteral("MIVerwaltung"), QStringLiteral("Verwaltung")), {QStringLiteral("AcVerwGraphicFonts")});
    add(menu(QStringLiteral("MIExtras"), QStringLiteral("&Extras")),
        {QStringLiteral("AcWZHundertstel"), QStringLiteral("AcWZZehntel")});
    add(menu(QStringLiteral("MIHilfe"), QStringLiteral("&?")),
        {QStringLiteral("MIHilfeInhalt"), QStringLiteral("MIHilfeDruckerInfo"), QString(),
         QStringLiteral("MIHilfeInfo")});
    // clang-format on
}

// Makes the three bars built with the window and adds them to the top in the order they are to
// stand in. Their division into rows is left to arrangeToolBars.
void TFrmMain::createToolBars()
{
    // The titles name the bars in the menu that shows and hides them.
    auto bar = [this](const QString& Name, const QString& Title, const QStringList& Names) {
        auto* tb = new QToolBar(Title, this);
        tb->setObjectName(Name);
        // The bars cannot be dragged, because arrangeToolBars alone decides where a row ends.
        tb->setMovable(false);
        tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
        for (const QString& name : Names) {
            if (name.isEmpty())
                tb->addSeparator();
            else
                tb->addAction(Action(name));
        }
        addToolBar(Qt::TopToolBarArea, tb);
        return tb;
    };
    QToolBar* file = bar(QStringLiteral("TBDatei"), QStringLiteral("Datei und Bearbeiten"),
                         {QStringLiteral("AcDateiNeu"), QStringLiteral("AcDateiOeffnen"),
                          QStringLiteral("AcDateiSpeichern"), QString(), QStringLiteral("AcDateiDrucken"), QString(),
                          QStringLiteral("AcEditUndo"), QStringLiteral("AcEditRedo"), QStringLiteral("AcEditCut"),
                          QStringLiteral("AcEditCopy"), QStringLiteral("AcEditPaste"), QStringLiteral("AcEditDelete")});
    // The button was made by the bar itself for this action, so it has to be asked for. The
    // pointer is null if the bar made some other kind of widget, hence the check.
    TBDateiOeffnen = qobject_cast<QToolButton*>(file->widgetForAction(Action(QStringLiteral("AcDateiOeffnen"))));
    if (TBDateiOeffnen)
        TBDateiOeffnen->setObjectName(QStringLiteral("TBDateiOeffnen"));
    FTBLayout =
        bar(QStringLiteral("TBLayout"), QStringLiteral("Ansicht"),
            {QStringLiteral("AcLayoutBlatt"), QStringLiteral("AcLayoutSeite"), QStringLiteral("AcLayoutBereich")});
    FTBPosSeite = bar(QStringLiteral("TBPosSeite"), QStringLiteral("Verschieben"),
                      {QStringLiteral("AcPosSeite1"), QStringLiteral("AcPosSeite2"), QStringLiteral("AcPosSeite3"),
                       QStringLiteral("AcPosSeite4")});
    // wire() has already enabled the four actions in this bar, so the bar is switched off as a
    // whole to keep its buttons grey for now.
    FTBPosSeite->setEnabled(false);
}

// Goes through the bars from the left and adds up their widths. In a window 1000 wide, bars of
// 400, 500 and 300 put the first two in one row, 900 in all, and the third in the next, since 1200
// would not fit.
void TFrmMain::arrangeToolBars()
{
    // The tool bars of the top fill a row while they fit whole and go on in the next; the mail-merge bars start a
    // row of their own. So no button is folded away behind the row's extension.
    int used = 0;
    // Only direct children count, so bars inside other widgets of the window are left out. Hidden
    // bars and those in another area take no room in the sum. Installing the filter on each pass
    // does no harm, as Qt keeps a filter object only once per watched object.
    for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
        if (bar->isHidden() || toolBarArea(bar) != Qt::TopToolBarArea)
            continue;
        // A bar whose buttons grow (a drop-down arrow, a longer caption) asks for its layout anew: the rows follow.
        bar->installEventFilter(this);
        const int needed = bar->sizeHint().width();
        // The test for used > 0 keeps the first bar from getting a break before it, even when it
        // alone is wider than the window.
        const bool breakBefore = used > 0 && (bar == FTBSerDruck2 || used + needed > width());
        // Breaks are touched only where they change. Changing one lays the bars out again, and a
        // bar's layout request leads through eventFilter back to this method; with nothing left to
        // change, that circle comes to rest.
        if (toolBarBreak(bar) != breakBefore) {
            if (breakBefore)
                insertToolBarBreak(bar);
            else
                removeToolBarBreak(bar);
        }
        // After a break the count starts again with the bar just placed: with 900 used and a bar
        // of 300 on the new row, 300 is carried on.
        used = (breakBefore ? 0 : used) + needed;
    }
}

// How many bars fit depends on the window's width, so the rows are worked out again with each
// resize, the first one included.
void TFrmMain::resizeEvent(QResizeEvent* Event)
{
    QMainWindow::resizeEvent(Event);
    arrangeToolBars();
}

namespace {

// A scroll area as tall as what it holds while the window has room; lower, it scrolls.
class TColumnScroller : public QScrollArea {
public:
    explicit TColumnScroller(QWidget* Parent) : QScrollArea(Parent)
    {
        // With the content resizable it takes the width of the view, so no horizontal bar is
        // needed. createPanels makes the column wide enough for the widest group and the vertical
        // scroll bar.
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    // Asking for the content's full height makes the column's layout give just that much while
    // there is room. Without a content widget the usual hint applies.
    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QScrollArea::sizeHint(); }
    // The low minimum of 60 pixels lets the layout press this part together in a low window
    // instead of forcing the window to stay tall.
    QSize minimumSizeHint() const override { return QSize(QScrollArea::minimumSizeHint().width(), 60); }

protected:
    // The keyboard's Tab shows where the focus went; a focus handed on because its widget went away (a command's
    // button disabled by "Löschen", a page of the selection hidden) moves on without scrolling the column.
    bool focusNextPrevChild(bool Next) override
    {
        // The widget that still has the focus tells why it moves. If it is hidden or disabled, the
        // focus is being pushed away, and the call goes past QScrollArea, whose version scrolls
        // the newly focused widget into view.
        const QWidget* focus = QApplication::focusWidget();
        if (focus && (!focus->isVisible() || !focus->isEnabled()))
            return QWidget::focusNextPrevChild(Next);
        return QScrollArea::focusNextPrevChild(Next);
    }
};

} // namespace

// Builds three columns in one row, with tools and overview at the left, page tabs over the layout
// window in the centre and the properties strip at the right, then the status bar. The actions
// must exist already. Event filters on several of these widgets lead to eventFilter, which places
// the layout window, paints panels and steers keys and wheel.
void TFrmMain::createPanels()
{
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(4);

    // Left column
    auto* left = new QWidget(central);
    left->setObjectName(QStringLiteral("PnLinks"));
    left->setFixedWidth(176);
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The pictogram, the tool groups and the field labels scroll where the window is too low for all of them, so
    // the object overview and layer list below keep room for their rows.
    auto* upper = new QWidget;
    upper->setObjectName(QStringLiteral("PnLinksOben"));
    auto* upperColumn = new QVBoxLayout(upper);
    upperColumn->setContentsMargins(0, 0, 0, 0);
    upperColumn->setSpacing(4);
    PBLayout = new TPaintBox(upper);
    PBLayout->setObjectName(QStringLiteral("PBLayout"));
    PBLayout->setFixedSize(160, 72);
    PBLayout->OnPaint = [this](QPainter& Canvas) { paintPictogram(Canvas); };
    // A click on the pictogram calls the method directly instead of triggering the action, so it
    // has to ask for itself whether the action is enabled.
    PBLayout->OnMouseUp = [this](QMouseEvent*) {
        if (Action(QStringLiteral("AcLayoutBlatt"))->isEnabled())
            AcLayoutBlattExecute();
    };
    upperColumn->addWidget(PBLayout, 0, Qt::AlignHCenter);
    auto actions = [this](const QStringList& Names) {
        QList<QAction*> list;
        for (const QString& name : Names)
            list.append(Action(name));
        return list;
    };
    FGBObjekte = actionGroup(
        QStringLiteral("GBObjekte"), QStringLiteral("Objekte"),
        actions({QStringLiteral("AcFelderPfeil"), QStringLiteral("AcFelderText"), QStringLiteral("AcFelderBild"),
                 QStringLiteral("AcFelderGrafik"), QStringLiteral("AcFelderRahmen"), QStringLiteral("AcFelderForm"),
                 QStringLiteral("AcFelderFlaeche"), QStringLiteral("AcFelderLinie")}),
        upper);
    FGBPosition = actionGroup(QStringLiteral("GBPosition"), QStringLiteral("Position im Bereich"),
                              actions({QStringLiteral("AcPosBereichLeft"), QStringLiteral("AcPosBereichRight"),
                                       QStringLiteral("AcPosBereichHCenter"), QStringLiteral("AcPosBereichVCenter"),
                                       QStringLiteral("AcPosBereichTop"), QStringLiteral("AcPosBereichBottom")}),
                              upper);
    FGBAusrichten = actionGroup(
        QStringLiteral("GBAusrichten"), QStringLiteral("Ausrichten"),
        actions({QStringLiteral("AcGruppeHLeft"), QStringLiteral("AcGruppeHRight"), QStringLiteral("AcGruppeVTop"),
                 QStringLiteral("AcGruppeVBottom"), QStringLiteral("ACGruppeBreite"), QStringLiteral("AcGruppeHoehe")}),
        upper);
    upperColumn->addWidget(FGBObjekte);
    upperColumn->addWidget(FGBPosition);
    upperColumn->addWidget(FGBAusrichten);
    // The column grows with the widest button row, so no caption is cut whatever the font.
    int leftWidth = 176;
    for (const QWidget* group : {FGBObjekte, FGBPosition, FGBAusrichten})
        leftWidth = std::max(leftWidth, group->sizeHint().width());
    // Room for the scroll bar too, so nothing is cut while the part scrolls.
    left->setFixedWidth(leftWidth + left->style()->pixelMetric(QStyle::PM_ScrollBarExtent));

    NBAuswahl = new QStackedWidget(upper);
    NBAuswahl->setObjectName(QStringLiteral("NBAuswahl"));
    auto* single = new QWidget(NBAuswahl);
    auto* form = new QGridLayout(single);
    form->setContentsMargins(2, 2, 2, 2);
    // The order of these rows is relied on below: row 2 is the one whose caption is kept as
    // LbFeldBereich, and the five values are handed to their members by index. The first part of a
    // pair makes up the object names, such as LbFeldArt and TxtFeldArt.
    const QList<QPair<QString, QString>> infos{{QStringLiteral("FeldArt"), QStringLiteral("Art:")},
                                               {QStringLiteral("FeldSeite"), QStringLiteral("Seite:")},
                                               {QStringLiteral("FeldBereich"), QStringLiteral("auf:")},
                                               {QStringLiteral("FeldPosition"), QStringLiteral("Pos.:")},
                                               {QStringLiteral("FeldGroesse"), QStringLiteral("Größe:")}};
    QList<QLabel*> values;
    for (int i = 0; i < infos.size(); ++i) {
        QLabel* label = namedLabel(QStringLiteral("Lb") + infos[i].first, infos[i].second, single);
        label->setEnabled(false);
        // Only this caption is kept in a member, so it is the one that can be reworded later; the
        // others stay as written here.
        if (i == 2)
            LbFeldBereich = label;
        QLabel* value = namedLabel(QStringLiteral("Txt") + infos[i].first, QString(), single);
        values.append(value);
        form->addWidget(label, i, 0);
        form->addWidget(value, i, 1);
    }
    // The indexes follow the rows of infos; a row inserted there shifts them all.
    TxtFeldArt = values[0];
    TxtFeldSeite = values[1];
    TxtFeldBereich = values[2];
    TxtFeldPosition = values[3];
    TxtFeldGroesse = values[4];
    // The page of a selection of several fields comes with the first such selection (ensureSelectionPage).
    NBAuswahl->addWidget(single);
    // Both pages of the stack get the same height, so the column does not jump when the selection
    // changes from one field to several.
    NBAuswahl->setFixedHeight(120);
    upperColumn->addWidget(NBAuswahl);
    auto* scroller = new TColumnScroller(left);
    scroller->setObjectName(QStringLiteral("SBLinksOben"));
    // The scroll area takes ownership of upper, which was made without a parent. It is handed over
    // only now, with its contents complete.
    scroller->setWidget(upper);
    column->addWidget(scroller);
    // The object overview docks here once it exists: its tabs, tool bar and five rows of its lists always show.
    PnFeldInspektor = new QWidget(left);
    PnFeldInspektor->setObjectName(QStringLiteral("PnFeldInspektor"));
    // 76 pixels are for the tabs and buttons, and each row is the font's height plus 8. A font 16
    // pixels high gives 76 + 5 * 24 = 196.
    PnFeldInspektor->setMinimumHeight(76 + 5 * (fontMetrics().height() + 8));
    // The stretch of 1 gives this panel the height that is left, while the part above asks only
    // for its own.
    column->addWidget(PnFeldInspektor, 1);
    auto* pos = new QHBoxLayout;
    TxtPosX = namedLabel(QStringLiteral("TxtPosX"), QStringLiteral("X: -"), left);
    TxtPosY = namedLabel(QStringLiteral("TxtPosY"), QStringLiteral("Y: -"), left);
    pos->addWidget(TxtPosX);
    pos->addWidget(TxtPosY);
    column->addLayout(pos);
    row->addWidget(left);

    // Centre: the page tabs over the layout window.
    TCPreview = new TOrvTabControl(central);
    TCPreview->setObjectName(QStringLiteral("TCPreview"));
    // The main window's view never shows the printer's page, so the printers are not asked for while it is built.
    LWPreview = new TLayoutWindow(TCPreview, false);
    // The layout window is a child of the tab control but sits in no layout; eventFilter gives it
    // the tab control's display rectangle whenever that is resized or shown.
    LWPreview->setObjectName(QStringLiteral("LWPreview"));
    LWPreview->SetShowRuler(false);
    LWPreview->SetUpdateRuler(false);
    LWPreview->SetTransparent(true);
    LWPreview->SetCentered(false);
    LWPreview->SetBevelInner(bvLowered);
    LWPreview->SetBevelOuter(bvNone);
    // A click on the layout takes the keys from the properties panel: Entf typed next deletes the field clicked.
    LWPreview->Preview()->setFocusPolicy(Qt::ClickFocus);
    LWPreview->SetUserSize(140, 220, 0, 0);
    LWPreview->SetUnitText(QStringLiteral("cm"));
    LWPreview->SetAcceptFiles(true);
    LWPreview->OnPaint = [this](QObject*) { paintLayoutWindow(); };
    // As long as the kind of card is unknown, a click on the window starts the choice of a card.
    // FKarte is tested because the constructor makes it only after the panels.
    LWPreview->OnClick = [this](QObject*) {
        if (FKarte && FKarte->KartenArt() == kaUnbekannt)
            AcLayoutBlattExecute();
    };
    // Painter is null until the constructor has made it and again during the destructor, so it is
    // tested on each scroll. The vertical bar gets the same handler, which is why its assignment
    // follows this one.
    LWPreview->OnHorzScroll = [](QObject*, TScrollCode, int&) {
        if (Painter)
            Painter->AfterScrolling();
    };
    LWPreview->OnVertScroll = LWPreview->OnHorzScroll;
    LWPreview->installEventFilter(this);
    TCPreview->OnChange = [this](QObject*) { TCPreviewChange(); };
    // The filters go in only after LWPreview is set, since eventFilter uses it for events of all
    // kinds. The tab bar is watched as well because wheel events over the tabs arrive there first.
    TCPreview->installEventFilter(this);
    TCPreview->TabBar()->installEventFilter(this);
    row->addWidget(TCPreview, 1);

    // Right: the properties panel, folded to its strip until the panel exists.
    PnEigenschaften = new QWidget(central);
    PnEigenschaften->setObjectName(QStringLiteral("PnEigenschaften"));
    PnEigenschaften->setFixedWidth(30);
    // Through this filter the strip gets its turned caption, and keys typed in the panel are kept
    // from becoming commands of the window.
    PnEigenschaften->installEventFilter(this);
    auto* open = new QToolButton(PnEigenschaften);
    open->setObjectName(QStringLiteral("BtnOpenEigenschaften"));
    open->setArrowType(Qt::LeftArrow);
    open->setToolTip(QStringLiteral("Ausklappen"));
    open->setGeometry(3, 2, 24, 20);
    // The button can do nothing while there is no panel to open, so it starts grey;
    // FBtnOpenEigenschaften keeps it at hand for later.
    open->setEnabled(false);
    FBtnOpenEigenschaften = open;
    row->addWidget(PnEigenschaften);
    setCentralWidget(central);

    // Bottom: the status panel and the zoom.
    PnStatus = new QWidget(this);
    PnStatus->setObjectName(QStringLiteral("PnStatus"));
    // In a narrow window the hint yields room to the data file's path (its two lines take the rest) rather than
    // running under it.
    PnStatus->setMinimumWidth(200);
    // Room for a hint of two lines: a long one goes on in the second line rather than being cut.
    {
        QFont bold = PnStatus->font();
        bold.setBold(true);
        // The taller of the plain and the bold font counts, so two lines fit in either. A height
        // of 17 gives a panel of at least 38 pixels.
        const int line = std::max(PnStatus->fontMetrics().height(), QFontMetrics(bold).height());
        PnStatus->setMinimumHeight(2 * line + 4);
    }
    // The panel is a plain widget without content of its own; eventFilter catches its paint event
    // and has PaintStatusPanel draw it.
    PnStatus->installEventFilter(this);
    // The global lets other code reach the panel without knowing this window; the destructor sets
    // it back to null.
    StatusPanel = PnStatus;
    ZTBZoom = new TZoomTrackBar(this);
    ZTBZoom->setObjectName(QStringLiteral("ZTBZoom"));
    ZTBZoom->SetMin(100);
    ZTBZoom->SetMax(400);
    ZTBZoom->SetPageSize(50);
    ZTBZoom->SetFrequency(50);
    // One label for each mark: from 100 to 400 in steps of 50 there are seven, and those at 150,
    // 250 and 350 are left blank. A changed range or frequency needs a new list.
    ZTBZoom->SetLabels({QStringLiteral("100"), QString(), QStringLiteral("200"), QString(), QStringLiteral("300"),
                        QString(), QStringLiteral("400")});
    ZTBZoom->setFixedSize(200, 46);
    // The second argument is true only for the event that ends a scroll, so ZTBZoomScroll can tell
    // a bar still being dragged from its final position.
    ZTBZoom->OnScroll = [this](QObject*, TScrollCode Code, int& Pos) { ZTBZoomScroll(Pos, Code == scEndScroll); };
    TxtZoom = namedLabel(QStringLiteral("TxtZoom"), QStringLiteral("100%"), this);
    TxtZoom->setMinimumWidth(40);
    TxtSerDruckDatei = namedLabel(QStringLiteral("TxtSerDruckDatei"), QString(), this);
    // A gap after the hint, which fills its panel up to the path's edge.
    TxtSerDruckDatei->setContentsMargins(StatusGap, 0, 0, 0);
    // The hint takes all the width that is left. The permanent widgets stand at the right in the
    // order they are added: data file, zoom bar, percentage.
    statusBar()->addWidget(PnStatus, 1);
    statusBar()->addPermanentWidget(TxtSerDruckDatei);
    statusBar()->addPermanentWidget(ZTBZoom);
    statusBar()->addPermanentWidget(TxtZoom);
}

// Makes the list page on first demand and does nothing after that, so it may be called before each
// use. Until then GBAktAuswahl and LBAktAuswahl are null. The page becomes the second one in
// NBAuswahl, and adding it does not switch to it.
void TFrmMain::ensureSelectionPage()
{
    if (GBAktAuswahl)
        return;
    GBAktAuswahl = new QGroupBox(NBAuswahl);
    GBAktAuswahl->setObjectName(QStringLiteral("GBAktAuswahl"));
    LBAktAuswahl = new QListWidget(GBAktAuswahl);
    LBAktAuswahl->setObjectName(QStringLiteral("LBAktAuswahl"));
    (new QVBoxLayout(GBAktAuswahl))->addWidget(LBAktAuswahl);
    NBAuswahl->addWidget(GBAktAuswahl);
}

// Handles the events of the widgets this window watches. A branch that returns true ends the event
// there; resizing, showing and layout requests run on to the base class, so the widget still does
// its own part. The branches from the placing of the layout window on form one chain, in which the
// first match wins.
bool TFrmMain::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == windowHandle() && Event->type() == QEvent::Close && (FAskingToClose || CloseWaitsForDialog(this))) {
        // Alt+F4 while the window asks whether to close (after Strg+Q) finds it closing already, and Qt would take
        // the window away without an answer: the request waits for the answer instead.
        Event->ignore();
        return true;
    }
    if (Watched == LWPreview->Preview() && Event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent*>(Event)->reason() == QContextMenuEvent::Keyboard) {
        // The Menu key opens the layout's menu as a right click there does: the field menu with a field chosen,
        // else the page menu. (A right click opens it on its release.)
        QMenu* menu = AktFeld ? PMFeld : PMBlatt;
        // No menu opens while a text path or text rectangle is being edited, or before the menu
        // has been made. The event is taken in these cases as well, so it does not travel on to a
        // parent.
        if (menu && !EditTextPathAktiv && !EditTextRectAktiv)
            menu->popup(static_cast<QContextMenuEvent*>(Event)->globalPos());
        return true;
    }
    if (Watched == TCPreview && (Event->type() == QEvent::Resize || Event->type() == QEvent::Show)) {
        // No layout manages the window inside the tab control, so without this it would keep its
        // old size when the tabs are resized.
        LWPreview->setGeometry(TCPreview->DisplayRect());
    } else if ((Watched == TCPreview || Watched == TCPreview->TabBar()) && Event->type() == QEvent::Wheel) {
        // The window's wheel comes before the page tabs' own: over the layout and the tabs it zooms or scrolls,
        // also while the tabs do not all fit in their row.
        wheelEvent(static_cast<QWheelEvent*>(Event));
        return true;
    } else if (Watched == LWPreview && Event->type() == QEvent::Resize) {
        // The cached field pictures follow the new size at the zoom in use.
        if (Painter)
            Painter->AfterZooming();
        // At a zoom other than 100 the bar goes to 100 and back, say 200, 100, 200, so that the
        // zoom is worked out again for the new size. At 100 there is nothing to repeat.
        const int zoom = ZTBZoom->Position();
        if (zoom != 100) {
            ZTBZoom->SetPosition(100);
            ZTBZoom->SetPosition(zoom);
        }
    } else if (Watched == PnStatus && Event->type() == QEvent::Paint) {
        // Drawn here in place of the widget's own painting; returning true keeps the widget from
        // painting over it.
        PaintStatusPanel(PnStatus);
        return true;
    } else if (Watched == PnEigenschaften && Event->type() == QEvent::Paint) {
        paintPropertyStrip();
        return true;
    } else if (Watched == PnEigenschaften && isTypedKey(Event)) {
        // A key typed into a control of the panel stays there, taken or not: Entf on a grid cell or an open
        // colour box is no command to delete the field, nor an arrow one to move it.
        Event->accept();
        // An accepted ShortcutOverride tells Qt to deliver the key as a normal key press instead
        // of firing a shortcut. An accepted KeyPress ends here and does not climb on to the main
        // window. Both kinds have to be held back, or Entf would still reach the window by the
        // other way.
        return true;
    } else if (Event->type() == QEvent::LayoutRequest && qobject_cast<QToolBar*>(Watched) && !FToolBarsPending) {
        // Once the bars have their new sizes, the rows are broken anew and the window places its bars again at once,
        // also where no row changed, so that a grown bar gets its room.
        FToolBarsPending = true;
        // The work is queued, so it runs after the events now under way. However many bars ask in
        // the meantime, FToolBarsPending lets only one run be queued. With the window as context,
        // the call is dropped if the window is gone by then.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The flag is cleared before the bars are arranged, so a request caused by the
                // arranging itself can queue another run instead of being lost.
                FToolBarsPending = false;
                arrangeToolBars();
                if (layout()) {
                    layout()->invalidate();
                    layout()->activate();
                }
            },
            Qt::QueuedConnection);
    }
    // Layout requests come through here too: the bar still has to handle its own request, only the
    // row breaks wait for the queued call.
    return QMainWindow::eventFilter(Watched, Event);
}

// Writes the caption of the folded panel from top to bottom. It is called from the event filter
// during the strip's paint event, the only time a QPainter may be opened on the widget.
void TFrmMain::paintPropertyStrip()
{
    // Only the folded strip, 30 pixels wide, carries the caption; once the panel is wider nothing
    // is drawn here.
    if (PnEigenschaften->width() >= 30 + 1)
        return;
    QPainter painter(PnEigenschaften);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(Qt::black);
    QRect r = PnEigenschaften->rect();
    // Leaves the top free for the button, which reaches from y 2 to y 22.
    r.setTop(24);
    // Turned by 90 degrees about the rectangle's centre.
    painter.translate(r.center());
    painter.rotate(90);
    // Width and height change places because the axes are turned. A strip 30 wide and 624 high
    // leaves r at 30 by 600, and the text gets a rectangle 600 by 30 from -300, -15 about the
    // centre. After the turn its left end is at the top, so left alignment starts the text just
    // below the button.
    const QRect turned(-r.height() / 2, -r.width() / 2, r.height(), r.width());
    painter.drawText(turned, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("  Objekt-Eigenschaften"));
}

// Sets the tool and the cursor that goes with it, both in the global and on the layout window.
// With ftKeins the arrow is marked and the marks of the other AcFelder actions are removed. With a
// field type only the arrow's mark is cleared; marking the tool's own action is not done here.
void TFrmMain::setFieldTool(int FeldType, int Cursor)
{
    FNeuesFeld = FeldType;
    ScreenCursor = Cursor;
    LWPreview->SetCursor(ProgramCursor(Cursor));
    // check() makes the arrow checkable if it is not yet so. Setting its mark does not run its
    // command, which would call this method again.
    check(QStringLiteral("AcFelderPfeil"), FeldType == ftKeins);
    // Back to the selection tool: no field tool stays shown as active beside it.
    if (FeldType == ftKeins)
        for (QAction* action : std::as_const(FActions))
            if (action->isCheckable() && action->objectName().startsWith(QLatin1String("AcFelder"))
                && action->objectName() != QLatin1String("AcFelderPfeil"))
                action->setChecked(false);
}
