// Text-path tool window: path type and rotation written to the field at once, Shift and Ctrl as the point modes,
// and the copy taken at the start that "Verwerfen" restores.
#include "editors/frmedittextpath.h"

#include "foundation/zentral.h"
#include "texteffects/textinfo.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/orvpanel.h"
#include "widgets/speedbuttons.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

namespace {

// Edits the path settings of one live TTextInfo and asks the host for redraws, so a change shows
// while the window is open. ShowForm must come first: it stores the edited object, makes the copy
// and loads the controls while FUpdating holds back their handlers. The controls then write
// straight into FOrgTextInfo, and both closing buttons end in finish(), one keeping the edits and
// the other assigning the copy back first. AddMode and DelMode report which point button is down,
// and PointEdited raises it once a point has changed. The host pointer below may be null, so calls
// through it are guarded.
TEditTextPathHost* gEditTextPathHost = nullptr;

constexpr int ImgPointAdd = 15;
constexpr int ImgPointDel = 13;
constexpr int ImgUebernehmen = 3;
constexpr int ImgVerwerfen = 4;
constexpr int ImgHilfe = 2;
// Given in the host's client coordinates; showEvent converts it on each show, so the window
// returns to this place even after the user has moved it.
const QPoint HostClientPoint(412, 0);

// Relies on the order of the enum: everything from tptKurve to tptBezier7, both ends included, is
// offered. Reordering the values changes the list without any edit here.
bool editablePathType(TTextPfadTyp Kind)
{
    return Kind >= tptKurve && Kind <= tptBezier7;
}

// Parent owns the button through Qt's object tree, so callers keep plain pointers and delete
// nothing.
TImgSpeedBtn* newToolButton(QWidget* Parent, const char* Name, const QString& Hint, int Image)
{
    auto* button = new TImgSpeedBtn(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setToolTip(Hint);
    button->SetDefaultImages(true);
    button->SetEnabledIndex(Image);
    return button;
}

} // namespace

// The pointer is stored without taking ownership. A host that goes away before the window must be
// replaced by null here.
void SetEditTextPathHost(TEditTextPathHost* Host)
{
    gEditTextPathHost = Host;
}

TEditTextPathHost* EditTextPathHost()
{
    return gEditTextPathHost;
}

// Builds the controls, connects them and installs the key filters, in that order. The combo box is
// filled before its signal is connected, so adding items does not reach pathTypeChanged.
TFrmEditTextPath::TFrmEditTextPath(QWidget* Parent) : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmEditTextPath"));
    setWindowTitle(QStringLiteral("Verlauf des geschwungenen Textes bearbeiten:"));
    // A tool window without border icons: it ends through its two buttons only.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    SetHelpContext(this, HelpContextId);
    setFixedSize(444, 111);

    Label7 = new QLabel(QStringLiteral("Der Verlauf des Textes wird bestimmt durch:"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setGeometry(8, 6, 300, 16);
    CBTextPfadTyp = new TDataComboBox(this);
    CBTextPfadTyp->setObjectName(QStringLiteral("CBTextPfadTyp"));
    CBTextPfadTyp->setGeometry(8, 24, 300, 24);
    // The enum value travels in the item's data pointer, because the filter makes combo positions
    // differ from positions in TextPfadTypen(). ShowForm and UpdatePathTypeCaptions read it back
    // through Values.
    for (const TTextPfadTypCaption& item : TextPfadTypen())
        if (editablePathType(item.kind))
            CBTextPfadTyp->AddItem(item.caption, reinterpret_cast<void*>(intptr_t(item.kind)));
    CBRotateChars = new TMyCheckBox(this);
    CBRotateChars->setObjectName(QStringLiteral("CBRotateChars"));
    CBRotateChars->setText(QStringLiteral("Zeichen werden entsprechend dem Pfadverlauf gedreht"));
    CBRotateChars->setGeometry(8, 54, 396, 20);

    PnAnkerpunkte = new TOrvPanel(this);
    PnAnkerpunkte->setObjectName(QStringLiteral("PnAnkerpunkte"));
    PnAnkerpunkte->setGeometry(316, 20, 60, 30);
    BtnPointAdd = newToolButton(PnAnkerpunkte, "BtnPointAdd",
                                QStringLiteral("Fügt einen neuen Kontrollpunkt ein.\n(<Umschalttaste> + Mausklick)"),
                                ImgPointAdd);
    BtnPointAdd->SetGroupIndex(1);
    BtnPointAdd->SetAllowAllUp(true);
    BtnPointAdd->setGeometry(0, 2, 26, 26);
    BtnPointDel = newToolButton(
        PnAnkerpunkte, "BtnPointDel",
        QStringLiteral("Löscht den angeklickten Kontrollpunkt\n(<Strg-/Ctrl-Taste> + Mausklick)"), ImgPointDel);
    BtnPointDel->SetGroupIndex(2);
    BtnPointDel->SetAllowAllUp(true);
    BtnPointDel->setGeometry(30, 2, 26, 26);

    Label1 = new QLabel(QStringLiteral("Mit der Maus können die Anker- und Kontrollpunkte verschoben werden."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setGeometry(8, 78, 398, 30);
    BtnUebernehmen =
        newToolButton(this, "BtnUebernehmen", QStringLiteral("Übernehmen und\nFenster schließen"), ImgUebernehmen);
    BtnUebernehmen->setGeometry(384, 4, 26, 26);
    BtnVerwerfen =
        newToolButton(this, "BtnVerwerfen", QStringLiteral("Verwerfen und\nFenster schließen"), ImgVerwerfen);
    BtnVerwerfen->setGeometry(412, 4, 26, 26);
    BtnHilfe = newToolButton(this, "BtnHilfe", QStringLiteral("Hilfe"), ImgHilfe);
    BtnHilfe->setGeometry(412, 80, 26, 26);

    connect(CBTextPfadTyp, &QComboBox::currentIndexChanged, this, [this] { pathTypeChanged(); });
    // FUpdating keeps ShowForm's setChecked from being written back as a user's change; the null
    // test covers a toggle while no field is being edited.
    connect(CBRotateChars, &QAbstractButton::toggled, this, [this](bool On) {
        if (FUpdating || !FOrgTextInfo)
            return;
        FOrgTextInfo->SetRotateChars(On);
        invalidatePreview();
    });
    // The buttons sit in different groups, 1 and 2, so a click on one has to raise the other here
    // to keep the modes exclusive.
    connect(BtnPointAdd, &TCustomSpeedBtn::clicked, this, [this] { BtnPointDel->SetDown(false); });
    connect(BtnPointDel, &TCustomSpeedBtn::clicked, this, [this] { BtnPointAdd->SetDown(false); });
    for (TImgSpeedBtn* button : {BtnPointAdd, BtnPointDel}) {
        // Captures nothing and reads the global host when the signal arrives, so a host installed
        // after the window was built is used too.
        const auto cursor = [] {
            if (gEditTextPathHost)
                gEditTextPathHost->UpdatePathCursor();
        };
        connect(button, &TCustomSpeedBtn::OnBtnDown, this, cursor);
        connect(button, &TCustomSpeedBtn::OnBtnUp, this, cursor);
    }
    connect(BtnUebernehmen, &TCustomSpeedBtn::clicked, this, [this] { btnUebernehmenClick(); });
    connect(BtnVerwerfen, &TCustomSpeedBtn::clicked, this, [this] { btnVerwerfenClick(); });
    connect(BtnHilfe, &TCustomSpeedBtn::clicked, this, [] { ShowHelpContext(HelpContextId); });

    // The window sees Shift and Ctrl whichever of its controls has the focus.
    watchKeys(this);
    // The search is recursive and so reaches the buttons inside PnAnkerpunkte. It must stay behind
    // the last control made, since a child added later would not be watched.
    for (QWidget* child : findChildren<QWidget*>())
        watchKeys(child);
}

TFrmEditTextPath::~TFrmEditTextPath() = default;

TFrmEditTextPath* TFrmEditTextPath::Instance()
{
    // Owned by the main window once shown there: a later main window (tests) gets a new one.
    static QPointer<TFrmEditTextPath> instance;
    // QPointer turns null when a parent deletes the window, so this test also covers a destroyed
    // instance. Without a host the window starts with no parent, and ShowForm attaches it later.
    if (!instance)
        instance = new TFrmEditTextPath(gEditTextPathHost ? gEditTextPathHost->MainForm() : nullptr);
    return instance;
}

void TFrmEditTextPath::watchKeys(QWidget* Widget)
{
    Widget->installEventFilter(this);
}

// TextInfo must not be null and must stay alive until finish(), because the control handlers write
// through the stored pointer.
void TFrmEditTextPath::ShowForm(TTextInfo* TextInfo)
{
    FOrgTextInfo = TextInfo;
    FOldTextInfo = std::make_unique<TTextInfo>(TextInfo);
    FUpdating = true;
    BtnPointAdd->SetDown(false);
    BtnPointDel->SetDown(false);
    UpdatePathTypeCaptions();
    // Clears the previous field's choice first: a path type outside the editable range matches no
    // item and leaves the box empty.
    CBTextPfadTyp->setCurrentIndex(-1);
    for (int i = 0; i < CBTextPfadTyp->count(); ++i)
        if (CBTextPfadTyp->Values(i) == int(TextInfo->TextPfadTyp()))
            CBTextPfadTyp->setCurrentIndex(i);
    CBRotateChars->setChecked(TextInfo->RotateChars());
    // Points can be added or deleted on a tptKurve path alone; pathTypeChanged applies the same
    // rule when the type changes.
    PnAnkerpunkte->SetEnabled(TextInfo->TextPfadTyp() == tptKurve);
    FUpdating = false;
    // The flags are passed again because setParent without them would turn the tool window into an
    // embedded child. Reparenting also hides a widget, so show() has to follow.
    if (gEditTextPathHost && gEditTextPathHost->MainForm() && parentWidget() != gEditTextPathHost->MainForm())
        setParent(gEditTextPathHost->MainForm(), windowFlags());
    show();
    raise();
}

void TFrmEditTextPath::showEvent(QShowEvent* Event)
{
    if (gEditTextPathHost)
        move(gEditTextPathHost->ClientToScreen(HostClientPoint));
    QWidget::showEvent(Event);
}

// finish() clears FOrgTextInfo, so closing after the editing has ended neither restores anything
// nor emits OnHide again.
void TFrmEditTextPath::closeEvent(QCloseEvent* Event)
{
    // Closed through the window manager: the editing ends as with "Verwerfen", so that the host leaves its mode.
    if (FOrgTextInfo)
        btnVerwerfenClick();
    QWidget::closeEvent(Event);
}

bool TFrmEditTextPath::AddMode() const
{
    return BtnPointAdd->Down();
}

bool TFrmEditTextPath::DelMode() const
{
    return BtnPointDel->Down();
}

// Starts from the table's caption and not from the item's text, where "%d" is gone after the first
// replacement. With 5 curve points "%d" becomes "5"; without a field it becomes "0".
void TFrmEditTextPath::UpdatePathTypeCaptions()
{
    const int points = FOrgTextInfo ? int(FOrgTextInfo->CurvePts().size()) : 0;
    for (int i = 0; i < CBTextPfadTyp->count(); ++i) {
        const auto kind = TTextPfadTyp(CBTextPfadTyp->Values(i));
        for (const TTextPfadTypCaption& item : TextPfadTypen())
            if (item.kind == kind) {
                QString caption = item.caption;
                caption.replace(QStringLiteral("%d"), QString::number(points));
                if (CBTextPfadTyp->itemText(i) != caption)
                    CBTextPfadTyp->setItemText(i, caption);
            }
    }
}

// Must be called after the curve's points have changed, because the caption is rebuilt from the
// current size of CurvePts.
void TFrmEditTextPath::PointEdited()
{
    if (BtnPointAdd->Down())
        BtnPointAdd->SetDown(false);
    else
        BtnPointDel->SetDown(false);
    UpdatePathTypeCaptions();
}

// Ignores changes made while ShowForm loads the box, changes with no field being edited, and an
// empty selection, which has no type to store.
void TFrmEditTextPath::pathTypeChanged()
{
    if (FUpdating || !FOrgTextInfo || CBTextPfadTyp->currentIndex() < 0)
        return;
    const auto kind = TTextPfadTyp(CBTextPfadTyp->Value());
    FOrgTextInfo->SetTextPfadTyp(kind);
    PnAnkerpunkte->SetEnabled(kind == tptKurve);
    invalidatePreview();
}

void TFrmEditTextPath::invalidatePreview()
{
    if (gEditTextPathHost)
        gEditTextPathHost->InvalidatePreview();
}

// Keys are observed and then passed on, so the focused control still receives them.
bool TFrmEditTextPath::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        // Shift is tested first and wins: with Shift and Ctrl held together, the add mode is on.
        // The modifier test also picks up a Shift that was pressed before the window had the
        // focus, as soon as another key follows.
        if (key->key() == Qt::Key_Shift || mods.testFlag(Qt::ShiftModifier)) {
            BtnPointAdd->SetDown(true);
            BtnPointDel->SetDown(false);
        } else if (key->key() == Qt::Key_Control || mods.testFlag(Qt::ControlModifier)) {
            BtnPointAdd->SetDown(false);
            BtnPointDel->SetDown(true);
        }
    } else if (Event->type() == QEvent::KeyRelease) {
        // A release goes by the key itself, so letting go of some other key while Shift is held
        // leaves the add mode on.
        const auto* key = static_cast<QKeyEvent*>(Event);
        if (key->key() == Qt::Key_Shift)
            BtnPointAdd->SetDown(false);
        else if (key->key() == Qt::Key_Control)
            BtnPointDel->SetDown(false);
    }
    return QWidget::eventFilter(Watched, Event);
}

// The edits are already in the field, so nothing is copied. The host is told before finish(),
// which clears the pointer passed to it.
void TFrmEditTextPath::btnUebernehmenClick()
{
    LayoutModified = true;
    if (gEditTextPathHost && FOrgTextInfo)
        gEditTextPathHost->UpdateTextFormatierung(FOrgTextInfo);
    finish();
}

// Assigns the copy into the same object, so pointers to the field held elsewhere remain valid. The
// redraw comes after the assignment in order to show the restored path.
void TFrmEditTextPath::btnVerwerfenClick()
{
    if (FOrgTextInfo && FOldTextInfo) {
        FOrgTextInfo->Assign(FOldTextInfo.get());
        invalidatePreview();
    }
    finish();
}

// FOrgTextInfo is cleared last, so a slot on OnHide that calls UpdatePathTypeCaptions still finds
// the field.
void TFrmEditTextPath::finish()
{
    FOldTextInfo.reset();
    hide();
    emit OnHide();
    FOrgTextInfo = nullptr;
}
