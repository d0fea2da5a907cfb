// The source step's frame: picture file or clipboard, gallery picture or mail-merge folder, whole picture or cut-out.
#include "editors/imagesource/bqcontrols.h"
#include "editors/imagesource/imagesourceservices.h"
#include "editors/imagesource/stepframes.h"

#include "drawing/imagefilter/sourcesteps.h"
#include "drawing/images/extclipboard.h"
#include "drawing/images/imagecodecs.h"
#include "drawing/images/imageloading.h"
#include "foundation/basics.h"
#include "foundation/errors.h"
#include "foundation/zentral.h"
#include "platform/straightargb.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/imgbutton.h"
#include "widgets/pagecontrols.h"
#include "widgets/processmessages.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScopedValueRollback>
#include <QMimeData>
#include <QVBoxLayout>

namespace {

// The decoded picture of some bytes, or a null picture when they are none.
QImage DecodeOrNull(const QByteArray& bytes)
{
    // Turns the decoder's exception into a null picture, so callers need just an isNull test.
    // Exceptions not derived from std::exception still pass through.
    try {
        return DecodeImage(bytes).Image;
    } catch (const std::exception&) {
        return QImage();
    }
}

// Adds the slash only when it is missing: "/a/b" becomes "/a/b/" and "/a/b/" stays as it is. An
// empty folder becomes "/".
QString FolderWithDelimiter(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

TImgButton* SourceButton(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* button = BQNamed(new TImgButton(parent), name);
    button->SetCaption(caption);
    button->setToolTip(hint);
    return button;
}

QLabel* ValueLabel(QWidget* parent, const char* name)
{
    auto* label = BQNamed(new QLabel(parent), name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(150);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

} // namespace

TFraBFOriginal::TFraBFOriginal(QWidget* Owner) : QFrame(Owner), MsgBildFehler(this)
{
    setObjectName(QStringLiteral("FraBFOriginal"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    PCBildQuelle = BQNamed(new TMyPageControl(this), "PCBildQuelle");
    PCBildQuelle->setFixedHeight(118);
    layout->addWidget(PCBildQuelle);

    // Makes one tab page with its grid. The grid gets the sheet as parent, which valueRow depends
    // on to find the widget for its labels.
    auto page = [this](const char* name, const QString& caption) {
        auto* sheet = BQNamed(new TMyTabSheet(PCBildQuelle), name);
        sheet->SetCaption(caption);
        auto* grid = new QGridLayout(sheet);
        grid->setContentsMargins(6, 6, 6, 6);
        grid->setVerticalSpacing(4);
        return std::pair{sheet, grid};
    };
    // A caption and the label showing its value, in one row of a page.
    auto valueRow = [](QGridLayout* grid, int row, const char* labelName, const QString& label, const char* name,
                       int span) {
        QWidget* sheet = grid->parentWidget();
        grid->addWidget(BQNamed(new QLabel(label, sheet), labelName), row, 0);
        QLabel* value = ValueLabel(sheet, name);
        grid->addWidget(value, row, 1, 1, span);
        return value;
    };
    auto [datei, dateiGrid] = page("TSDatei", QStringLiteral("Datei"));
    TSDatei = datei;
    // Spans two columns because this page has two buttons side by side in columns 1 and 2; the
    // other pages have one button and use a span of 1.
    TxtBQDatei = valueRow(dateiGrid, 0, "LbDatei", QStringLiteral("Bilddatei:"), "TxtBQDatei", 2);
    TxtBQPfad = valueRow(dateiGrid, 1, "Label2", QStringLiteral("Ordner:"), "TxtBQPfad", 2);
    BtnBQDatei =
        SourceButton(datei, "BtnBQDatei", QStringLiteral("Datei ..."), QStringLiteral("Laden einer Bilddatei"));
    BtnBQZwAblage = SourceButton(datei, "BtnBQZwAblage", QStringLiteral("Einfügen"),
                                 QStringLiteral("Bild aus Zwischenablage einfügen"));
    dateiGrid->addWidget(BtnBQDatei, 2, 1);
    dateiGrid->addWidget(BtnBQZwAblage, 2, 2);

    auto [serDruck, serGrid] = page("TSSerDruck", QStringLiteral("Seriendruck-Datei"));
    TSSerDruck = serDruck;
    TxtBQSerDVerz = valueRow(serGrid, 0, "LbBQSerDVerzeichnis", QStringLiteral("Ordner:"), "TxtBQSerDVerz", 1);
    serGrid->addWidget(BQNamed(new QLabel(QStringLiteral("Aus Feld:"), serDruck), "LbBQSerDFeld"), 1, 0);
    CBBQSerDFeld = BQNamed(new TDataComboBox(serDruck), "CBBQSerDFeld");
    serGrid->addWidget(CBBQSerDFeld, 1, 1);
    BtnDQSerDVerzeichnis = SourceButton(serDruck, "BtnDQSerDVerzeichnis", QStringLiteral("Bildordner ..."),
                                        QStringLiteral("Bildordner auswählen"));
    serGrid->addWidget(BtnDQSerDVerzeichnis, 2, 1);

    auto [qvd, qvdGrid] = page("TSQVD", QStringLiteral("Orvel's Bilder-Galerie"));
    TSQVD = qvd;
    TxtBQQVDName = valueRow(qvdGrid, 0, "Label9", QStringLiteral("Bildname:"), "TxtBQQVDName", 1);
    TxtBQQVDThema = valueRow(qvdGrid, 1, "Label1", QStringLiteral("Thema:"), "TxtBQQVDThema", 1);
    BtnQVDDatei = SourceButton(qvd, "BtnQVDDatei", QStringLiteral("Auswählen ..."), {});
    qvdGrid->addWidget(BtnQVDDatei, 2, 1);

    RBBildKomplett = BQNamed(new TMyRadioButton(this), "RBBildKomplett");
    RBBildKomplett->setText(QStringLiteral("Komplettes Bild"));
    RBBildKomplett->setChecked(true);
    RBBildAusschnitt = BQNamed(new TMyRadioButton(this), "RBBildAusschnitt");
    RBBildAusschnitt->setText(QStringLiteral("Nur markieren Bereich"));
    layout->addWidget(RBBildKomplett);
    layout->addWidget(RBBildAusschnitt);
    setFixedSize(330, 186);

    MsgBildFehler.SetDialogType(mtError);
    MsgBildFehler.SetTitle(QStringLiteral("Bild nicht lesbar!"));
    // The %s stands for the bare file name that takeFile passes to ExecuteParams.
    MsgBildFehler.SetInfo({QStringLiteral("Die Datei \"%s\""), QStringLiteral("enthält kein lesbares Bild.")});
    MsgBildFehler.SetBtnSystem({mbOK});

    connect(BtnBQDatei, &QPushButton::clicked, this, [this] { BtnBQDateiClick(); });
    connect(BtnBQZwAblage, &QPushButton::clicked, this, [this] { BtnBQZwAblageClick(); });
    connect(BtnQVDDatei, &QPushButton::clicked, this, [this] { BtnQVDDateiClick(); });
    connect(BtnDQSerDVerzeichnis, &QPushButton::clicked, this, [this] { BtnDQSerDVerzeichnisClick(); });
    PCBildQuelle->OnChange = [this](QObject*) { PCBildQuelleChange(); };
    // toggled also reports the button that goes off. Acting only on the one that goes on keeps a
    // switch between the two from being reported twice.
    connect(RBBildKomplett, &QAbstractButton::toggled, this, [this](bool on) {
        if (on)
            komplettChanged(true);
    });
    connect(RBBildAusschnitt, &QAbstractButton::toggled, this, [this](bool on) {
        if (on)
            komplettChanged(false);
    });
}

TFraBFOriginal::~TFraBFOriginal() = default;

// Drops the pictures picked in the frame but not yet handed to a step: file bytes, gallery bytes
// and the pasted picture. SetValues calls it so that a pick made for one step cannot end up in the
// next, GetValues so that a second call does not hand over the same picture again.
void TFraBFOriginal::clearPending()
{
    FImgStream.clear();
    FQVDStream.clear();
    FClpbrdImage = QImage();
}

// The choosers live in services that may be absent, and the gallery may be unavailable on its own.
// Pasting needs no service, so its button is left alone. Running this on every SetValues lets
// services that appear after construction count.
void TFraBFOriginal::updateChooserButtons()
{
    TImageSourceServices* services = ImageSourceServices();
    BtnBQDatei->setEnabled(services != nullptr);
    BtnDQSerDVerzeichnis->setEnabled(services != nullptr);
    BtnQVDDatei->setEnabled(services != nullptr && services->GalleryAvailable());
}

// Binds the frame to the step and fills the controls from it. The pointer is kept, and later
// clicks write through it, so the step must outlive the binding or be replaced by another
// SetValues.
void TFraBFOriginal::SetValues(TBF_OriginalBild* Filter)
{
    // Setting the radio button and the active page below can trigger komplettChanged and
    // PCBildQuelleChange. Both return while FUpdate is set; otherwise merely showing a step would
    // write to it and report changes.
    const QScopedValueRollback<bool> guard(FUpdate, true);
    FFilter = Filter;
    clearPending();
    updateChooserButtons();
    FSDFeld = Filter->SDFeld;
    FSDVerz = Filter->SDVerz;
    FAktVerz = Filter->AktVerz();
    // The trailing slash is dropped for display only; FSDVerz keeps it and goes back to the step
    // that way.
    TxtBQSerDVerz->setText(ExcludeTrailingChar(FSDVerz, QLatin1Char('/')));
    // Pfad and Datei have two meanings: topic and picture name for a gallery picture, folder and
    // file name otherwise. The pair that does not apply is emptied, so nothing from the previously
    // bound step shows on the other page.
    if (Filter->BildQuelle == bqQVD) {
        FThema = Filter->Pfad;
        FBildName = Filter->Datei;
        FPfad.clear();
        FDatei.clear();
    } else {
        FPfad = Filter->Pfad;
        FDatei = Filter->Datei;
        FThema.clear();
        FBildName.clear();
    }
    TxtBQDatei->setText(FDatei);
    TxtBQPfad->setText(FPfad);
    TxtBQQVDName->setText(FBildName);
    TxtBQQVDThema->setText(FThema);
    (Filter->Komplett() ? RBBildKomplett : RBBildAusschnitt)->setChecked(true);
    // The mail-merge page is shown only for a step that already takes its picture from there.
    TSSerDruck->SetTabVisible(false);
    switch (Filter->BildQuelle) {
    case bqDatei: PCBildQuelle->SetActivePage(TSDatei); break;
    case bqQVD: PCBildQuelle->SetActivePage(TSQVD); break;
    case bqSerDru: PCBildQuelle->SetActivePage(TSSerDruck); break;
    }
}

// Writes names and pending pictures into the step. The source is read from Filter and not from the
// active page, because PCBildQuelleChange has already stored it in the bound step. Without a
// pending picture the file and gallery cases leave the step's memory picture untouched.
void TFraBFOriginal::GetValues(TBF_OriginalBild* Filter)
{
    switch (Filter->BildQuelle) {
    case bqDatei:
        Filter->Pfad = FPfad;
        Filter->Datei = FDatei;
        // The pasted picture must be tested first: pasting leaves earlier file bytes in
        // FImgStream, while takeFile clears the pasted picture. After choosing a file and then
        // pasting, both are set and the paste, being the later pick, wins.
        if (!FClpbrdImage.isNull()) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            // A pasted picture has no file bytes of its own, so it is encoded as PNG here and
            // passed with its size. Bytes from a file go to the step as they were read.
            SaveBitmapAsPng(FClpbrdImage, buffer);
            Filter->SetMemImage(&png, FClpbrdImage.width(), FClpbrdImage.height());
        } else if (!FImgStream.isEmpty()) {
            Filter->SetMemImage(&FImgStream);
        }
        break;
    case bqQVD:
        Filter->Pfad = FThema;
        Filter->Datei = FBildName;
        if (!FQVDStream.isEmpty())
            Filter->SetMemImage(&FQVDStream);
        break;
    case bqSerDru:
        // Mail merge finds its pictures through field and folder, so the names of a former file or
        // gallery picture are emptied and no memory picture is passed.
        Filter->Pfad.clear();
        Filter->Datei.clear();
        Filter->SetMemImage(nullptr);
        break;
    }
    // Stored for every source, so the mail-merge settings survive a change to another page.
    Filter->SDFeld = FSDFeld;
    Filter->SDVerz = FSDVerz;
    clearPending();
}

// Puts the picture belonging to the current source into the bound step for display, then reports
// it. Pending picks are only shown here; they become part of the step's stored data in GetValues.
// For mail merge the edit picture stays as it is, but OnImageChanged is still called.
void TFraBFOriginal::UpdateEditBitmap()
{
    if (!FFilter)
        return;
    switch (FFilter->BildQuelle) {
    case bqDatei:
        if (!FClpbrdImage.isNull()) {
            FFilter->SetEditBitmap(FClpbrdImage);
        } else if (FImgStream.isEmpty()) {
            FFilter->SetEditBitmap(QImage());
            QImage stored;
            try {
                // With nothing pending, the picture comes from what the step already holds. If
                // that cannot be loaded, the edit picture ends up null and the frame stays usable.
                stored = FFilter->GetOrgBitmap();
            } catch (const std::exception&) {
                stored = QImage();
            }
            FFilter->SetEditBitmap(stored);
        } else {
            FFilter->SetEditBitmap(DecodeOrNull(FImgStream));
        }
        break;
    case bqQVD: FFilter->SetEditBitmap(FQVDStream.isEmpty() ? QImage() : DecodeOrNull(FQVDStream)); break;
    case bqSerDru: break;
    }
    if (OnImageChanged)
        OnImageChanged(this);
}

// Makes a file the pending picture. The decoding is only a test; the raw bytes are kept and
// UpdateEditBitmap decodes them again. A file that cannot be opened, is empty or holds no picture
// gives the message and false, with fields and labels unchanged. Callers refresh the display
// themselves after true.
bool TFraBFOriginal::takeFile(const QString& fileName)
{
    QFile file(fileName);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // Bytes that are no picture never become pending: the step keeps what it had.
    if (bytes.isEmpty() || DecodeOrNull(bytes).isNull()) {
        MsgBildFehler.ExecuteParams(QStringList{QFileInfo(fileName).fileName()});
        return false;
    }
    // Needed because GetValues and UpdateEditBitmap look at the pasted picture first and would
    // otherwise ignore the new file.
    FClpbrdImage = QImage();
    FImgStream = bytes;
    const QFileInfo info(fileName);
    FDatei = info.fileName();
    FPfad = FolderWithDelimiter(QDir::toNativeSeparators(info.absolutePath()));
    // The next file dialog starts in this folder, also when the file came from the clipboard.
    OldPicturePath = FPfad;
    TxtBQDatei->setText(FDatei);
    TxtBQPfad->setText(FPfad);
    return true;
}

void TFraBFOriginal::BtnBQDateiClick()
{
    TImageSourceServices* services = ImageSourceServices();
    if (!services)
        return;
    // A copy, so whatever the dialog does to it leaves OldPicturePath alone; only a file accepted
    // by takeFile moves that.
    QString showPath = OldPicturePath;
    QString fileName;
    if (!services->ChoosePictureFile(showPath, PicturePath, QStringLiteral("Bilddatei auswählen ..."), fileName))
        return;
    if (!takeFile(fileName))
        return;
    ProcessPendingMessages();
    UpdateEditBitmap();
}

void TFraBFOriginal::BtnBQZwAblageClick()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Picture data goes before copied files: the file list is looked at only when the clipboard
    // offers no image.
    if (data && data->hasImage()) {
        FClpbrdImage = StraightArgb32(qvariant_cast<QImage>(data->imageData()));
        if (FClpbrdImage.isNull())
            return;
        FPfad.clear();
        // Not just a label: GetValues writes this text into the step as Datei, with an empty Pfad.
        FDatei = QStringLiteral("(über Zwischenablage)");
        TxtBQDatei->setText(FDatei);
        TxtBQPfad->setText(FPfad);
        ProcessPendingMessages();
        UpdateEditBitmap();
        return;
    }
    QStringList files;
    if (!ExtClipboard().GetGraphicFiles(files))
        return;
    // Of several copied files only the first is used. A true result from GetGraphicFiles must
    // therefore mean a list that is not empty.
    if (!takeFile(files.first()))
        return;
    ProcessPendingMessages();
    UpdateEditBitmap();
}

void TFraBFOriginal::BtnQVDDateiClick()
{
    TImageSourceServices* services = ImageSourceServices();
    if (!services || !services->GalleryAvailable())
        return;
    // The gallery dialog gets copies of topic and name, so leaving it without a choice changes
    // neither the fields nor the pending bytes.
    QByteArray stream;
    QString thema = FThema;
    QString bildName = FBildName;
    if (!services->ChooseGalleryPicture(stream, thema, bildName))
        return;
    FQVDStream = stream;
    FThema = thema;
    FBildName = bildName;
    TxtBQQVDName->setText(FBildName);
    TxtBQQVDThema->setText(FThema);
    UpdateEditBitmap();
}

void TFraBFOriginal::BtnDQSerDVerzeichnisClick()
{
    TImageSourceServices* services = ImageSourceServices();
    if (!services)
        return;
    QString newPath;
    if (!services->SelectDirectory(QStringLiteral("Bilddateien sind im Verzeichnis ..."), FAktVerz, true, newPath))
        return;
    FSDVerz = FolderWithDelimiter(newPath);
    // The dialog opens at FAktVerz, so the next selection starts in the folder just chosen. The
    // step itself receives the folder only in GetValues.
    FAktVerz = FSDVerz;
    TxtBQSerDVerz->setText(ExcludeTrailingChar(FSDVerz, QLatin1Char('/')));
    UpdateEditBitmap();
}

// Writes the new source into the step at once, without waiting for GetValues. Pending picks of the
// other pages are kept, so returning to a page shows its picture again.
void TFraBFOriginal::PCBildQuelleChange()
{
    if (FUpdate || !FFilter)
        return;
    const TMyTabSheet* page = PCBildQuelle->ActivePage();
    if (page == TSDatei)
        FFilter->BildQuelle = bqDatei;
    else if (page == TSSerDruck)
        FFilter->BildQuelle = bqSerDru;
    else if (page == TSQVD)
        FFilter->BildQuelle = bqQVD;
    UpdateEditBitmap();
}

// The picture stays the same and only the part in use changes, so this reports OnPropsChanged and
// does not go through UpdateEditBitmap.
void TFraBFOriginal::komplettChanged(bool Komplett)
{
    if (FUpdate || !FFilter)
        return;
    FFilter->SetKomplett(Komplett);
    if (OnPropsChanged)
        OnPropsChanged(this);
}
