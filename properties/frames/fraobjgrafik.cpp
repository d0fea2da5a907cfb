// The graphic and object frames.
#include "properties/frames/fraobjgrafik.h"

#include "drawing/images/extclipboard.h"
#include "editors/imagesource/imagesourceservices.h"
#include "fields/objekt/feldobjekt.h"
#include "fields/picture/feldgrafik.h"
#include "foundation/zentral.h"
#include "properties/frames/framekit.h"
#include "widgets/buttoncontrols.h"
#include "widgets/orvpanel.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using namespace framekit;

namespace {

// The group "Anzeige …" with its two stretch radios.
TOrvGroupBox* stretchGroup(QWidget* Parent, const QString& Title, const QString& Scale, const QString& Stretch,
                           TMyRadioButton*& RBScale, TMyRadioButton*& RBStretch)
{
    // Both radios get the group as parent, which makes them mutually exclusive: checking one
    // clears the other. The caller receives them through the two reference parameters, so its
    // members are set once this returns.
    auto* group = Named(new TOrvGroupBox(Parent), "GBAnzeige");
    group->setTitle(Title);
    auto* column = new QVBoxLayout(group);
    RBScale = Named(new TMyRadioButton(group), "RBScale");
    RBScale->setText(Scale);
    RBStretch = Named(new TMyRadioButton(group), "RBStretch");
    RBStretch->setText(Stretch);
    column->addWidget(RBScale);
    column->addWidget(RBStretch);
    return group;
}

} // namespace

// --- TFraObjGrafik

TFraObjGrafik::TFraObjGrafik(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraObjGrafik"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    BtnDatei = Named(new QPushButton(QStringLiteral("Grafik aus Datei laden ..."), this), "BtnDatei");
    BtnZwischenablage = Named(new QPushButton(QStringLiteral("Grafik aus Zwischenablage"), this), "BtnZwischenablage");
    column->addWidget(BtnDatei);
    column->addWidget(BtnZwischenablage);
    GBAnzeige =
        stretchGroup(this, QStringLiteral("Anzeige der Grafik:"), QStringLiteral("Seitenverhältnis beibehalten"),
                     QStringLiteral("Komplett ausfüllend"), RBScale, RBStretch);
    column->addWidget(GBAnzeige);
    FixFrameSize(this);

    // Qt emits clicked for a user's click but not for setChecked, so filling the radios in
    // SetInfos does not come back here as an edit.
    connect(RBScale, &QRadioButton::clicked, this, [this] { stretchClick(); });
    connect(RBStretch, &QRadioButton::clicked, this, [this] { stretchClick(); });
    connect(BtnDatei, &QPushButton::clicked, this, [this] { fileClick(); });
    connect(BtnZwischenablage, &QPushButton::clicked, this, [this] { clipboardClick(); });
    // The frame watches the clipboard for its whole life.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdatePasteButton(); });
    // dataChanged only tells of later changes, so the state at construction has to be read once by
    // hand.
    UpdatePasteButton();
}

void TFraObjGrafik::changed()
{
    if (OnGrafikChanged)
        OnGrafikChanged(this);
}

void TFraObjGrafik::UpdatePasteButton()
{
    // Depends on the clipboard alone, so the button can be enabled while no field is bound;
    // clipboardClick therefore tests the field itself.
    BtnZwischenablage->setEnabled(TExtClipboard().HasMetafile());
}

// Keeps the bare pointer without taking ownership: the field must stay valid until another one, or
// nil, is set. With nil the radios keep their last state and clicks on them are ignored.
void TFraObjGrafik::SetInfos(TFeldGrafik* Feld)
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    FFeld = Feld;
    if (Feld)
        (Feld->Stretch() ? RBStretch : RBScale)->setChecked(true);
    UpdatePasteButton();
}

void TFraObjGrafik::stretchClick()
{
    if (FUpdating || !FFeld)
        return;
    // Serves both radios. Since they exclude each other, reading RBStretch is enough: a click on
    // RBScale leaves it unchecked and writes false.
    FFeld->SetStretch(RBStretch->isChecked());
    changed();
}

void TFraObjGrafik::fileClick()
{
    TImageSourceServices* services = ImageSourceServices();
    if (!FFeld || !services)
        return;
    // The dialog works on a copy, so a cancelled choice leaves OldGraphicsPath as it was.
    QString showPath = OldGraphicsPath;
    QString fileName;
    if (!services->ChooseGraphicFile(showPath, GraphicsPath, QStringLiteral("Grafik auswählen ..."), fileName))
        return;
    FFeld->LoadFromFile(fileName);
    // The path is read back from the field after loading, not taken from fileName, and becomes the
    // starting point of the next choice.
    OldGraphicsPath = FFeld->Pfad();
    changed();
}

void TFraObjGrafik::clipboardClick()
{
    // An empty clipboard leaves the graphic as it is and reports nothing.
    if (FFeld && FFeld->LoadFromClipboard())
        changed();
}

// --- TFraObjObjekt

TFraObjObjekt::TFraObjObjekt(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraObjObjekt"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    LbInfo = Label(this, QStringLiteral("Informationen zum Objekt (OLE): "), "LbInfo");
    LbHinweis = Label(this, TFeldObjekt::Hinweis(), "LbHinweis");
    LbHinweis->setWordWrap(true);
    column->addWidget(LbInfo);
    column->addWidget(LbHinweis);
    BtnBearbeiten = Named(new QPushButton(QStringLiteral("Objekt bearbeiten ..."), this), "BtnBearbeiten");
    BtnDatei = Named(new QPushButton(QStringLiteral("Neues Objekt erzeugen und einfügen ..."), this), "BtnDatei");
    BtnZwischenablage =
        Named(new QPushButton(QStringLiteral("Objekt aus Zwischenablage einfügen"), this), "BtnZwischenablage");
    BtnLoeschen = Named(new QPushButton(QStringLiteral("Objekt entfernen"), this), "BtnLoeschen");
    // Editing and making objects needs their programs, which this system has not got.
    BtnBearbeiten->setEnabled(false);
    BtnDatei->setEnabled(false);
    for (QPushButton* button : {BtnBearbeiten, BtnDatei, BtnZwischenablage, BtnLoeschen})
        column->addWidget(button);
    GBAnzeige =
        stretchGroup(this, QStringLiteral("Anzeige des Objektes:"), QStringLiteral("Seitenverhältnis beibehalten"),
                     QStringLiteral("Komplett ausfüllend (sofern möglich)"), RBScale, RBStretch);
    column->addWidget(GBAnzeige);
    FixFrameSize(this);
    // One handler for both radios; it captures only the frame, so field and radio state are read
    // at the time of the click.
    auto stretchClick = [this] {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetStretch(RBStretch->isChecked());
        changed();
    };
    connect(RBScale, &QRadioButton::clicked, this, stretchClick);
    connect(RBStretch, &QRadioButton::clicked, this, stretchClick);
    connect(BtnZwischenablage, &QPushButton::clicked, this, [this] { pasteClick(); });
    connect(BtnLoeschen, &QPushButton::clicked, this, [this] { removeClick(); });
    // With the frame as context object, Qt drops this connection when the frame is destroyed, so
    // the clipboard, which outlives it, does not call into a dead frame.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdatePasteButton(); });
    // No field is bound yet, so this leaves both removing and pasting disabled until SetInfos.
    updateButtons();
}

void TFraObjObjekt::SetInfos(TFeldObjekt* Feld)
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    FFeld = Feld;
    // Must come before the nil return, so that unbinding a field also disables removing and
    // pasting.
    updateButtons();
    if (!Feld)
        return;
    (Feld->Stretch() ? RBStretch : RBScale)->setChecked(true);
    // Binding a field tells the host the new caption through OnChangeCaption, but does not fire
    // OnObjektChanged, as nothing was edited.
    updateCaption();
}

void TFraObjObjekt::updateCaption()
{
    // Without a field the class name is empty and the label shows just its fixed prefix.
    const QString klasse = FFeld ? FFeld->ObjektKlasse() : QString();
    LbInfo->setText(QStringLiteral("Informationen zum Objekt (OLE): ") + klasse);
    if (OnChangeCaption)
        OnChangeCaption(this, LbInfo->text());
}

void TFraObjObjekt::UpdatePasteButton()
{
    // Unlike in the graphic frame, a bound field is required; without one the clipboard is not
    // even asked.
    BtnZwischenablage->setEnabled(FFeld && ExtClipboard().HasFormat(TFeldObjekt::ClipboardFormat()));
}

void TFraObjObjekt::updateButtons()
{
    BtnLoeschen->setEnabled(FFeld && FFeld->HasObjekt());
    UpdatePasteButton();
}

void TFraObjObjekt::pasteClick()
{
    QByteArray bytes;
    // The order matters: the second test fills bytes, the third looks at them. Empty data is
    // refused because SetObjekt with an empty array is how removeClick clears the object.
    if (!FFeld || !ExtClipboard().GetMemoryStream(TFeldObjekt::ClipboardFormat(), bytes) || bytes.isEmpty())
        return;
    // The field is changed first because the caption and the remove button are both derived from
    // it. The host is told last, when field and controls already agree.
    FFeld->SetObjekt(bytes);
    updateCaption();
    updateButtons();
    changed();
}

void TFraObjObjekt::removeClick()
{
    // With nothing to remove, the host gets no change report.
    if (!FFeld || !FFeld->HasObjekt())
        return;
    FFeld->SetObjekt(QByteArray());
    updateCaption();
    updateButtons();
    changed();
}

void TFraObjObjekt::changed()
{
    if (OnObjektChanged)
        OnObjektChanged(this);
}
