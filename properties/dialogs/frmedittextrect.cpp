// The text-rectangle tool: snapping buttons on the live outline set, accept with one undo step, discard.
#include "properties/dialogs/frmedittextrect.h"

#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/previewbasis.h"
#include "document/undo/undoredo.h"
#include "foundation/zentral.h"
#include "vectorshapes/extpolygons.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// In client coordinates of the main window; showEvent has the host turn them into a screen point.
const QPoint TextRectToolPlace(412, 0);

// Name is read as Latin-1 and becomes the object name. NoFocus keeps a click from taking the
// keyboard focus away from whatever holds it.
QPushButton* textRectButton(QWidget* Parent, const char* Name, const QString& Caption, const QString& Hint)
{
    auto* button = new QPushButton(Caption, Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setToolTip(Hint);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// With CustomizeWindowHint only the title bar is asked for, without a close button, so the two
// wide buttons at the bottom are the ways out that the tool itself offers. Both end in hide(), and
// hideEvent does the cleaning up.
TFrmEditTextRect::TFrmEditTextRect(ITextRectHost* Host, QWidget* Parent)
    : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint), FHost(Host)
{
    setObjectName(QStringLiteral("FrmEditTextRect"));
    setWindowTitle(QStringLiteral("Ausgaberechteck für die Textausgabe bearbeiten:"));
    auto* info = new QLabel(
        QStringLiteral("Die (roten) Ränder des Ausgaberechtecks können mit der Maus verschoben werden."), this);
    info->setWordWrap(true);
    // The hints go through fromUtf8 because they may hold umlauts, as in "Objektränder"; Latin-1
    // decoding would garble them.
    const auto hint = [](const char* Text) { return QString::fromUtf8(Text); };
    BtnMoveLeft = textRectButton(this, "BtnMoveLeft", QStringLiteral("←"),
                                 hint("Verschiebt den linken Rand\nauf den Rand des Standard-Rechtecks."));
    BtnMoveUp = textRectButton(this, "BtnMoveUp", QStringLiteral("↑"),
                               hint("Verschiebt den oberen Rand\nauf den Rand des Standard-Rechtecks."));
    BtnMoveRight = textRectButton(this, "BtnMoveRight", QStringLiteral("→"),
                                  hint("Verschiebt den rechten Rand\nauf den Rand des Standard-Rechtecks."));
    BtnMoveDown = textRectButton(this, "BtnMoveDown", QStringLiteral("↓"),
                                 hint("Verschiebt den unteren Rand\nauf den Rand des Standard-Rechtecks."));
    BtnCenter = textRectButton(this, "BtnCenter", QStringLiteral("+"),
                               hint("Zentriert das Ausgaberechteck\ninnerhalb des Standard-Rechtecks."));
    BtnHCenter = textRectButton(this, "BtnHCenter", QStringLiteral("↔"),
                                hint("Zentriert das Ausgaberechteck horizontal\ninnerhalb des Standard-Rechtecks."));
    BtnVCenter = textRectButton(this, "BtnVCenter", QStringLiteral("↕"),
                                hint("Zentriert das Ausgaberechteck vertikal\ninnerhalb des Standard-Rechtecks."));
    BtnStandard = textRectButton(this, "BtnStandard", QStringLiteral("Standard-Rechteck"),
                                 hint("Setzt das Ausgaberechteck\nauf das Standard-Rechteck"));
    BtnFeldRand = textRectButton(this, "BtnFeldRand", QStringLiteral("Äußerer Objektrand"),
                                 hint("Setzt das Ausgaberechteck\nauf die Objektränder."));
    BtnUebernehmen = textRectButton(this, "BtnUebernehmen", QStringLiteral("Übernehmen und\nFenster schließen"), {});
    BtnVerwerfen = textRectButton(this, "BtnVerwerfen", QStringLiteral("Verwerfen und\nFenster schließen"), {});
    LbShapeName = new QLabel(this);
    LbShapeName->setObjectName(QStringLiteral("LbShapeName"));
    BtnCopy = textRectButton(this, "BtnCopy", QStringLiteral("Kopieren"), {});
    // Both developer widgets start hidden; ShowForm decides at each opening from DeveloperMode.
    LbShapeName->hide();
    BtnCopy->hide();

    // The arrows sit around the centring button in the directions they move to. The two lower
    // corners hold the centring for one axis, and the upper corners stay empty.
    auto* arrows = new QGridLayout;
    arrows->addWidget(BtnMoveUp, 0, 1);
    arrows->addWidget(BtnMoveLeft, 1, 0);
    arrows->addWidget(BtnCenter, 1, 1);
    arrows->addWidget(BtnMoveRight, 1, 2);
    arrows->addWidget(BtnMoveDown, 2, 1);
    arrows->addWidget(BtnHCenter, 2, 0);
    arrows->addWidget(BtnVCenter, 2, 2);
    auto* presets = new QVBoxLayout;
    presets->addWidget(BtnStandard);
    presets->addWidget(BtnFeldRand);
    presets->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addLayout(arrows);
    row->addLayout(presets);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnUebernehmen);
    buttons->addWidget(BtnVerwerfen);
    auto* developer = new QHBoxLayout;
    developer->addWidget(LbShapeName, 1);
    developer->addWidget(BtnCopy);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addLayout(row);
    layout->addLayout(developer);
    layout->addLayout(buttons);

    // Each snapping button differs only in the member function it hands to snap, which does the
    // null check and the repaint for all nine.
    connect(BtnMoveLeft, &QPushButton::clicked, this, [this] { snap(&TGPExtPolygons::TextRectToLeft); });
    connect(BtnMoveUp, &QPushButton::clicked, this, [this] { snap(&TGPExtPolygons::TextRectToTop); });
    connect(BtnMoveRight, &QPushButton::clicked, this, [this] { snap(&TGPExtPolygons::TextRectToRight); });
    connect(BtnMoveDown, &QPushButton::clicked, this, [this] { snap(&TGPExtPolygons::TextRectToBottom); });
    connect(BtnCenter, &QPushButton::clicked, this, [this] { snap(&TGPExtPolygons::TextRectCenter); });
    connect(BtnHCenter, &QPushButton::clicked, this, [this] { snap(&TGPExtPolygons::TextRectCenterH); });
    connect(BtnVCenter, &QPushButton::clicked, this, [this] { snap(&TGPExtPolygons::TextRectCenterV); });
    connect(BtnStandard, &QPushButton::clicked, this, [this] { snap(&TGPExtPolygons::TextRectStandard); });
    connect(BtnFeldRand, &QPushButton::clicked, this, [this] { snap(&TGPExtPolygons::TextRectOuter); });
    connect(BtnUebernehmen, &QPushButton::clicked, this, [this] { uebernehmen(); });
    connect(BtnVerwerfen, &QPushButton::clicked, this, [this] { verwerfen(); });
    // Asking for the text rectangle within (0, 0, 1, 1) gives it in unit coordinates, the form
    // CopyText expects.
    connect(BtnCopy, &QPushButton::clicked, this, [this] {
        if (FPolygons)
            QApplication::clipboard()->setText(CopyText(FPolygons->GetTextRect(TGPRectF(0, 0, 1, 1))));
    });
}

// Three decimals each, in the order X, Y, width, height: a rectangle at 0.1, 0.25 with the size
// 0.8 × 0.5 gives "FInnerRect := MakeRectF(0.100,0.250,0.800,0.500);" and a line break.
QString TFrmEditTextRect::CopyText(const TGPRectF& Rect)
{
    // Points whatever the user's decimal separator: the line is pasted into code.
    const QLocale c = QLocale::c();
    return QStringLiteral("FInnerRect := MakeRectF(%1,%2,%3,%4);\n")
        .arg(c.toString(Rect.X, 'f', 3), c.toString(Rect.Y, 'f', 3), c.toString(Rect.Width, 'f', 3),
             c.toString(Rect.Height, 'f', 3));
}

// Keeps plain pointers and takes no ownership, so the outline set and the field must stay valid
// until the tool is hidden. The buttons change the outline set at once, which is why its rectangle
// and flag are saved here before the tool can be used.
void TFrmEditTextRect::ShowForm(TGPExtPolygons* Polygons, TPreviewBasis* Preview, TFeldBasis* Feld)
{
    FPolygons = Polygons;
    FPreview = Preview;
    FFeld = Feld;
    if (Polygons) {
        FOldTextRect = Polygons->TextRect();
        FOldStandard = Polygons->StandardTR();
    }
    // The presets carry no display names here, so the label stays empty.
    LbShapeName->setVisible(DeveloperMode);
    BtnCopy->setVisible(DeveloperMode);
    if (FHost)
        FHost->LockForTextRect(true);
    show();
}

// The position is set again with each show event, so a place the user dragged the tool to lasts
// only until the next one. Without a host, or where windows cannot be placed, the window system
// decides.
void TFrmEditTextRect::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    // Just right of the docked properties panel, at the top of the work area.
    if (FHost && FHost->CanPlaceWindows())
        move(FHost->ClientToScreen(TextRectToolPlace));
}

// The common end of accepting and discarding. A non-null FPolygons marks a running edit: it is
// cleared before the host is called, so a further hide event returns early and neither unlocks nor
// reports the end a second time.
void TFrmEditTextRect::hideEvent(QHideEvent* Event)
{
    QWidget::hideEvent(Event);
    if (!FPolygons)
        return;
    FPolygons = nullptr;
    FFeld = nullptr;
    if (FHost) {
        // The lock goes first, so the host's closing work already runs unlocked.
        FHost->LockForTextRect(false);
        FHost->TextRectEditEnded();
    }
}

// Operation works on the live outline set, not on a copy; the preview is invalidated so that the
// new rectangle shows. Nothing is recorded here, since only uebernehmen adds an undo step, one for
// the whole edit.
void TFrmEditTextRect::snap(void (TGPExtPolygons::*Operation)())
{
    if (!FPolygons)
        return;
    (FPolygons->*Operation)();
    if (FPreview)
        FPreview->InvalidateAll();
}

// The flag counts as a change of its own, even with an equal rectangle. If both are back at their
// starting values, no undo step is added and the layout is not marked as modified.
void TFrmEditTextRect::uebernehmen()
{
    if (FPolygons && (FPolygons->TextRect() != FOldTextRect || FPolygons->StandardTR() != FOldStandard)) {
        // The step holds the field as it was when the tool opened.
        if (UndoRedo && FFeld) {
            // The live field already has the new values, so they are set aside, the old ones put
            // back for the recording, and the new ones written again afterwards. Recording without
            // this exchange would store the edited state as the one to return to.
            const TGPRectF neu = FPolygons->TextRect();
            const bool neuStandard = FPolygons->StandardTR();
            FPolygons->SetTextRect(FOldTextRect);
            FPolygons->SetStandardTR(FOldStandard);
            UndoRedo->AddUndoChanged(QStringLiteral("(Text-Rechteck geändert)"), FFeld, true);
            FPolygons->SetTextRect(neu);
            FPolygons->SetStandardTR(neuStandard);
        }
        // Set for a real change even when there is no undo list or no field to record.
        LayoutModified = true;
    }
    hide();
}

// Must write the old values before hide(), because hideEvent clears FPolygons and then tells the
// host to rebuild the text. No undo step is needed, as the field ends as it began.
void TFrmEditTextRect::verwerfen()
{
    if (FPolygons) {
        FPolygons->SetTextRect(FOldTextRect);
        FPolygons->SetStandardTR(FOldStandard);
    }
    hide();
}
