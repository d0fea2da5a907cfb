// The central module: image lists drawn in the program's pictogram style, and the arrow-key steps of the selection.
#include "app/dmzentral.h"

#include "app/frmmain.h"
#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "widgets/myimagelist.h"
#include "widgets/pictograms.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>

namespace {

// Keeps one central object that supplies pictogram lists, holds prepared messages and watches the
// keyboard for the whole application. EnsureDMZentral creates it when needed; its constructor
// enters it in this pointer and its destructor takes it out. The list getters share pictogramList,
// which fills a list at its first use and draws through a common store of images. The event filter
// turns Shift or Ctrl with an arrow into a size or position step of the selection, and two flags
// carry that change on until the modifier is released.
TDMZentral* gDMZentral = nullptr;

// The list in Slot, made at the first call: Count pictograms of the button kinds from First on, at the list's size.
template <class List, class Slot>
Slot* pictogramList(Slot*& Made, QObject* Owner, const char* Name, int Width, int Height, int First, int Count,
                    QHash<quint64, QImage>& Drawn)
{
    // The slot doubles as the memory of whether the list exists. Size and range therefore count at
    // the first call alone.
    if (Made)
        return Made;
    auto* list = new List(Owner, Width, Height);
    list->setObjectName(QLatin1String(Name));
    // The second limit cuts the range off at the last pictogram there is, so a list may end up
    // shorter than Count.
    for (int kind = First; kind < First + Count && kind <= KindPictogramCount; ++kind) {
        // Several lists hold the same pictogram at the same size; it is drawn once and shared.
        const quint64 key = (quint64(quint32(kind)) << 32) | (quint64(quint16(Width)) << 16) | quint16(Height);
        // The key holds the kind in its upper 32 bits, then 16 bits of width and 16 of height.
        // Kind 3 at 22 by 22 is (3 << 32) | (22 << 16) | 22, so neither another size nor another
        // kind can meet it while the sides stay below 65536.
        auto drawn = Drawn.constFind(key);
        if (drawn == Drawn.constEnd()) {
            QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            // The pictogram is asked for at the shorter side and centred. For the 16 by 15 menu
            // list that is 15, and a 15-pixel glyph gets the offset (16 - 15) / 2 = 0 in whole
            // numbers.
            const QImage glyph = KindPictogram(kind, std::min(Width, Height));
            QPainter p(&image);
            p.drawImage((Width - glyph.width()) / 2, (Height - glyph.height()) / 2, glyph);
            p.end();
            // Inserting may rearrange the hash and spoil earlier iterators, so the one that insert
            // returns is used from here on.
            drawn = Drawn.insert(key, image);
        }
        list->Add(*drawn);
    }
    Made = list;
    return list;
}

// Takes the owner first, the argument order in which pictogramList constructs its lists; the base
// class wants it last.
class TPlainImageList : public TCustomImageList {
public:
    TPlainImageList(QObject* Owner, int Width, int Height) : TCustomImageList(Width, Height, Owner) {}
};

} // namespace

// A null slot means that the list hasn't been asked for yet. The lists are made with the
// TDMZentral object as owner, so this struct merely points at them. Drawn belongs to all of them
// together.
struct TDMZentral::TLists {
    QHash<quint64, QImage> Drawn;
    TCustomImageList* ILMenue = nullptr;
    TCustomImageList* IMNavIconsN = nullptr;
    TCustomImageList* IMNavIconsD = nullptr;
    TCustomImageList* ILButtons = nullptr;
    TCustomImageList* IKButtons16 = nullptr;
    TCustomImageList* ILMeTxtButtons = nullptr;
    TMyImageList* ILMenue22 = nullptr;
    TCustomImageList* ILTabImages22 = nullptr;
    TMyImageList* ILImages16 = nullptr;
    TMyImageList* ILSchatten22 = nullptr;
};

// Gives null before the object is created and after it is destroyed; EnsureDMZentral is the call
// that creates it.
TDMZentral* DMZentral()
{
    return gDMZentral;
}

// FLists must be there before any getter runs, since the getters reach through it. Installed on
// the application object, the filter sees the events of all widgets in the main thread, so
// QApplication has to exist first.
TDMZentral::TDMZentral(QObject* Parent) : QObject(Parent)
{
    setObjectName(QStringLiteral("DMZentral"));
    FLists = std::make_unique<TLists>();
    createMessages();
    qApp->installEventFilter(this);
    gDMZentral = this;
}

TCustomImageList* TDMZentral::ILMenue()
{
    return pictogramList<TPlainImageList>(FLists->ILMenue, this, "ILMenue", 16, 15, 1, 40, FLists->Drawn);
}

// This list and IMNavIconsD have the same size and range, so whichever is asked for second finds
// its eight pictures already drawn.
TCustomImageList* TDMZentral::IMNavIconsN()
{
    return pictogramList<TPlainImageList>(FLists->IMNavIconsN, this, "IMNavIconsN", 10, 10, 1, 8, FLists->Drawn);
}

TCustomImageList* TDMZentral::IMNavIconsD()
{
    return pictogramList<TPlainImageList>(FLists->IMNavIconsD, this, "IMNavIconsD", 10, 10, 1, 8, FLists->Drawn);
}

TCustomImageList* TDMZentral::ILButtons()
{
    return pictogramList<TPlainImageList>(FLists->ILButtons, this, "ILButtons", 20, 20, 1, 40, FLists->Drawn);
}

TCustomImageList* TDMZentral::IKButtons16()
{
    return pictogramList<TPlainImageList>(FLists->IKButtons16, this, "IKButtons16", 16, 16, 1, 40, FLists->Drawn);
}

// Begins at kind 41, so its first picture is kind 41 and its last, with Count 20, is kind 60 at
// most.
TCustomImageList* TDMZentral::ILMeTxtButtons()
{
    return pictogramList<TPlainImageList>(FLists->ILMeTxtButtons, this, "ILMeTxtButtons", 16, 16, 41, 20,
                                          FLists->Drawn);
}

// Its first eight pictures are shared with ILTabImages22 and ILSchatten22, which use the same size
// and start at the same kind.
TMyImageList* TDMZentral::ILMenue22()
{
    return pictogramList<TMyImageList>(FLists->ILMenue22, this, "ILMenue22", 22, 22, 1, 40, FLists->Drawn);
}

TCustomImageList* TDMZentral::ILTabImages22()
{
    return pictogramList<TPlainImageList>(FLists->ILTabImages22, this, "ILTabImages22", 22, 22, 1, 8, FLists->Drawn);
}

TMyImageList* TDMZentral::ILImages16()
{
    return pictogramList<TMyImageList>(FLists->ILImages16, this, "ILImages16", 16, 16, 1, 27, FLists->Drawn);
}

TMyImageList* TDMZentral::ILSchatten22()
{
    return pictogramList<TMyImageList>(FLists->ILSchatten22, this, "ILSchatten22", 22, 22, 1, 8, FLists->Drawn);
}

// The result of new isn't kept because the constructor sets gDMZentral itself. With the
// application as its parent the object is deleted along with it.
TDMZentral& EnsureDMZentral()
{
    if (!gDMZentral)
        new TDMZentral(qApp);
    return *gDMZentral;
}

QString GalerieName()
{
    return QStringLiteral("Bildergalerie");
}

// Two helpers share the work: setup does what the messages have in common, and consent builds on
// it for questions that can be switched off. The texts with %s are unfinished here and need a
// server name when shown.
void TDMZentral::createMessages()
{
    const auto setup = [this](TExtDialog& Dialog, TMsgDlgType Type, const QString& Title, const QStringList& Lines) {
        Dialog.setParent(this);
        Dialog.SetDialogType(Type);
        Dialog.SetTitle(Title);
        Dialog.SetInfo(Lines);
        Dialog.SetAlignment(taCenter);
        Dialog.SetPosition(poActiveCenter);
    };
    const auto consent = [&](TExtDialog& Dialog, const QString& Title, int HelpContext, const QStringList& Lines) {
        setup(Dialog, mtConfirmation, Title, Lines);
        Dialog.SetHelpContext(HelpContext);
        // The system buttons are cleared before the two own ones are added, so that "Weiter" and
        // "Abbrechen" are the sole choices.
        Dialog.SetBtnSystem({});
        Dialog.AddButton(QStringLiteral("Weiter"), false, -1, -1);
        Dialog.AddButton(QStringLiteral("Abbrechen"), false, -1, -1);
        Dialog.SetCheckBoxCaption(QStringLiteral("Dieses Meldungsfenster in Zukunft nicht mehr anzeigen."));
    };
    consent(DlgVorlagenInternet, QStringLiteral("Vorlage auswählen ..."), 5000,
            {QStringLiteral("Die Vorlagen liegen auf dem Server %s."),
             QStringLiteral("Damit diese geladen und von Ihnen ausgewählt werden können, "),
             QStringLiteral("muss eine Verbindung zum Internet aufgebaut werden."), QString(),
             QStringLiteral("Wenn Sie dies nicht möchten, dann klicken Sie auf \"Abbrechen\"."),
             QStringLiteral("Dann können Sie allerdings keine Vorlagen verwenden."), QString(),
             QStringLiteral("Dieses Meldungsfenster erscheint nur jeweils nach einem"),
             QStringLiteral("Neustart dieses Programms und beim ersten Mal, wenn Sie"),
             QStringLiteral("eine Vorlage auswählen möchten.")});
    setup(MsgNoConnect, mtError, QStringLiteral("Keine Verbindung!"),
          {QStringLiteral("Zum Server %s kann zur Zeit keine Verbindung hergestellt werden."), QString(),
           QStringLiteral("Dies kann daran liegen, dass z.Z. kein Zugang oder keine Verbindung zum"),
           QStringLiteral("Internet besteht. Dies sollten Sie zunächst überprüfen."), QString(),
           QStringLiteral("Es ist auch möglich, dass das Internet als solches gestört ist oder der Server"),
           QStringLiteral("vorübergehen offline ist. Versuchen Sie es ggf. später noch einmal.")});
    consent(
        DlgGalerieInternet, QStringLiteral("Bild auswählen ..."), 5010,
        {QStringLiteral("Die Bilder der ") + GalerieName() + QStringLiteral(" liegen auf dem Server %s."),
         QStringLiteral("Damit diese geladen und von Ihnen ausgewählt werden können, "),
         QStringLiteral("muss eine Verbindung zum Internet aufgebaut werden."), QString(),
         QStringLiteral("Wenn Sie dies nicht möchten, dann klicken Sie auf \"Abbrechen\"."),
         QStringLiteral("Dann können Sie allerdings keine Bilder der ") + GalerieName() + QStringLiteral(" verwenden."),
         QString(), QStringLiteral("Dieses Meldungsfenster erscheint nur jeweils nach einem"),
         QStringLiteral("Neustart dieses Programms und beim ersten Mal, wenn Sie"),
         QStringLiteral("ein Bild der ") + GalerieName() + QStringLiteral(" auswählen möchten.")});
    setup(MsgQVDReadError, mtError, QStringLiteral("Fehler!"),
          {QStringLiteral("Beim Lesen der Informationen der ") + GalerieName(),
           QStringLiteral("trat ein allgemeiner Lesefehler auf."), QString(),
           QStringLiteral("Sollte diese Fehlermeldung auch bei mehrmaligen Versuchen"),
           QStringLiteral("immer wieder erscheinen, so melden Sie diesses"),
           QStringLiteral("Problem bitte per E-Mail an support@festwerk.example.")});
    setup(MsgQVDWrongVers, mtError, QStringLiteral("Fehler!"),
          {QStringLiteral("Um die ") + GalerieName() + QStringLiteral(" nutzen zu können,"),
           QStringLiteral("benötigen Sie eine aktuellere Version dieses Programms!")});
}

// The comparison protects the pointer of another instance that may have registered itself later.
TDMZentral::~TDMZentral()
{
    if (gDMZentral == this)
        gDMZentral = nullptr;
}

// True swallows the event and false lets it go on to its widget, so each early exit leaves normal
// key handling untouched. The cheap test of the event type comes first because the filter runs for
// every event.
bool TDMZentral::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type type = Event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !Watched->isWidgetType())
        return false;
    TFrmMain* main = FrmMainWindow();
    // Each key reaches the filter once per widget it is delivered to: only the first, the focus widget's, counts.
    QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : main;
    if (!main || Watched != first)
        return false;
    // While a dialog is the active window, or nothing is selected, the arrows keep their usual
    // meaning.
    if (QApplication::activeWindow() != main || !EditHelper || EditHelper->SelCount() == 0)
        return false;
    // A control that takes typed text (the panel's text editors, number inputs) keeps Shift and Ctrl with the arrows
    // for selecting and jumping within its text: there they would size or move the field being edited.
    if (Watched != main && static_cast<QWidget*>(Watched)->testAttribute(Qt::WA_InputMethodEnabled))
        return false;
    auto* key = static_cast<QKeyEvent*>(Event);
    int dx = 0;
    int dy = 0;
    switch (key->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    default: break;
    }
    const bool shift = key->modifiers().testFlag(Qt::ShiftModifier);
    const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
    // Holding Shift and pressing Right three times makes three ChangeSize(1, 0) calls, and
    // releasing Shift then reports one end with KeyChangeEnded(true). Releasing Shift without a
    // step before it reports nothing, as the flag is still false. Ctrl works alike for positions
    // and passes false.
    if (type == QEvent::KeyRelease) {
        if (key->key() == Qt::Key_Shift && FKeySizeChange) {
            main->SizeRecorded = false;
            FKeySizeChange = false;
            main->KeyChangeEnded(true);
        } else if (key->key() == Qt::Key_Control && FKeyPosChange) {
            main->MoveRecorded = false;
            FKeyPosChange = false;
            main->KeyChangeEnded(false);
        }
        // An arrow released with a modifier is swallowed like its press; the release of Shift or
        // Ctrl itself has no direction and goes on.
        return (dx || dy) && (shift || ctrl);
    }
    if (!dx && !dy)
        return false;
    // Shift first: Ctrl+Shift sizes.
    if (shift) {
        // One key press is one unit step, so Ctrl+Shift+Right gives ChangeSize(1, 0) and no move.
        // The flag set after it lets the later release of Shift close the change.
        EditHelper->ChangeSize(dx, dy);
        FKeySizeChange = true;
    } else if (ctrl) {
        EditHelper->ChangePos(dx, dy);
        FKeyPosChange = true;
    } else {
        return false;
    }
    // Reached only after a step was made, since a plain arrow has left above and goes on to its
    // widget.
    main->KeyChangeDone();
    return true;
}
