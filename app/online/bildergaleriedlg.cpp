// The gallery chooser: themes, previews loading in the background, the full-size preview and the picture download.
#include "app/online/bildergaleriedlg.h"

#include "app/dmzentral.h"
#include "app/online/bildergalerie.h"
#include "app/online/onlinechooser.h"
#include "app/online/onlinesettings.h"
#include "app/online/previewloader.h"
#include "drawing/images/imagecodecs.h"
#include "foundation/basics.h"
#include "foundation/errors.h"
#include "foundation/options.h"
#include "widgets/appservices.h"
#include "widgets/frmstatus.h"
#include "widgets/modalresults.h"
#include "widgets/pictureview.h"
#include "widgets/waitcursor.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace {

// Lets the user pick a picture from the online gallery and hands back its data, theme name and
// picture name. The entry function fetches the catalogue once, keeps it for the program's lifetime
// or until it is freed, and opens a chooser that is reused in the same way. Showing a theme fills
// the view with plain pointers to the catalogue's TBildInfo objects; painting a cell requests its
// missing preview, and the loader's callback stores the image there and repaints. A successful
// download goes into FStream and closes the dialog with mrOk, after which Execute copies it to the
// caller. The chooser must be gone before its catalogue is.
constexpr int kGalerieCellSize = 270;

QPointer<TDlgBilderGalerie>& dlgBilderGalerieStore()
{
    // A QPointer turns null by itself when the form is destroyed from elsewhere, for example by
    // its parent widget, so the store does not keep a dangling address.
    static QPointer<TDlgBilderGalerie> form;
    return form;
}

} // namespace

TDlgBilderGalerie* DlgBilderGalerie()
{
    return dlgBilderGalerieStore().data();
}

void FreeBilderGalerie()
{
    // The form goes first because FInfos and the view's items point into the catalogue. Execute
    // recognises a known catalogue by its address alone, so a surviving form could also mistake a
    // new catalogue at the same address for the old one.
    delete dlgBilderGalerieStore().data();
    SetBilderInfos(nullptr);
}

// --- TDlgBilderGalerieVorschau

TDlgBilderGalerieVorschau::TDlgBilderGalerieVorschau(QWidget* Parent) : TModalDialog(Parent)
{
    setObjectName(QStringLiteral("DlgBilderGalerieVorschau"));
    setWindowTitle(GalerieName() + QStringLiteral(" - Bildvorschau:"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
}

QSize TDlgBilderGalerieVorschau::FittedSize(QSize Picture, QSize ScreenSize)
{
    // On a 1920 x 1080 screen the box is 1536 x 864. A 4000 x 3000 picture fits it as 1152 x 864,
    // and the 4 pixel margin on each side, which paintEvent leaves free, makes the client size
    // 1160 x 872.
    const TRect box{0, 0, ScreenSize.width() * 8 / 10, ScreenSize.height() * 8 / 10};
    const TRect fitted = FitRectProportional(TRect{0, 0, Picture.width(), Picture.height()}, box);
    return QSize(fitted.Width() + 8, fitted.Height() + 8);
}

uint8_t TDlgBilderGalerieVorschau::Execute(TBildInfo* BildInfo)
{
    const QByteArray* stream = nullptr;
    uint8_t code = BildInfo->GetPvxStream(stream);
    // The stream pointer is null after a failure, so the code has to be tested before it is
    // dereferenced.
    if (code != qvdLoadOk)
        return code;
    try {
        FImage = DecodeImage(*stream).Image;
    } catch (const Exception&) {
        // Data that arrive but cannot be decoded count as a read failure; the window is not shown,
        // and the caller reports the code like one from the download.
        return qvdLoadRead;
    }
    const Qt::WindowStates previous = windowState();
    // The window object is reused and may still be maximised from the last time. Size and position
    // are set in the normal state, then the old state returns, so a maximised window stays so but
    // restores to a size fitting the new picture.
    setWindowState(Qt::WindowNoState);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    resize(FittedSize(FImage.size(), available.size()));
    move(available.center() - QPoint(width() / 2, height() / 2));
    setWindowState(previous);
    RunModal(this);
    // The dialog lives on after closing, so the decoded pixels are released here; TBildInfo keeps
    // the encoded data for the next preview.
    FImage = QImage();
    return code;
}

void TDlgBilderGalerieVorschau::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (FImage.isNull())
        return;
    // The fit is calculated anew at each paint, so the picture follows when the user resizes or
    // maximises the window.
    const TRect fitted = FitRectProportional(TRect{0, 0, FImage.width(), FImage.height()},
                                             TRect::fromQRect(rect().adjusted(4, 4, -4, -4)));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(fitted.toQRect(), FImage);
}

// --- TDlgBilderGalerie

TDlgBilderGalerie::TDlgBilderGalerie(QWidget* Parent) : TModalDialog(Parent)
{
    setObjectName(QStringLiteral("DlgBilderGalerie"));
    setWindowTitle(GalerieName() + QLatin1Char(':'));
    SetHelpContext(this, 5002);
    setMinimumSize(840, 400);
    resize(960, 640);
    LbKategorien = new QLabel(QStringLiteral("Themen"), this);
    LbKategorien->setObjectName(QStringLiteral("LbKategorien"));
    LBThemen = new QListWidget(this);
    LBThemen->setObjectName(QStringLiteral("LBThemen"));
    LBThemen->setFixedWidth(220);
    auto* lbBilder = new QLabel(QStringLiteral("Bilder zum ausgewählten Thema:"), this);
    PVBilder = new TPictureView(this);
    PVBilder->setObjectName(QStringLiteral("PVBilder"));
    PVBilder->SetPictureSize(kGalerieCellSize);
    PVBilder->SetHorizontal(false);
    PVBilder->SetCanDrag(false);
    auto* lbAktuell = new QLabel(QStringLiteral("Aktuell ausgewählt:"), this);
    TxtAktuell = new QLabel(this);
    TxtAktuell->setObjectName(QStringLiteral("TxtAktuell"));
    BtnVorschau = new QPushButton(QStringLiteral("Vorschau"), this);
    BtnVorschau->setObjectName(QStringLiteral("BtnVorschau"));
    BtnVorschau->setToolTip(QStringLiteral("Vorschau"));
    BtnVorschau->setEnabled(false);
    BtnOK = new QPushButton(QStringLiteral("Laden"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setEnabled(false);
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnHilfe = new QPushButton(QStringLiteral("Hilfe"), this);
    BtnHilfe->setObjectName(QStringLiteral("BtnHilfe"));
    Loader = new TPreviewLoader(this);
    Vorschau = new TDlgBilderGalerieVorschau(this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(LbKategorien, 0, 0);
    grid->addWidget(lbBilder, 0, 1);
    grid->addWidget(LBThemen, 1, 0);
    grid->addWidget(PVBilder, 1, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lbAktuell);
    bottom->addWidget(TxtAktuell, 1);
    bottom->addWidget(BtnVorschau);
    bottom->addWidget(BtnOK);
    bottom->addWidget(BtnCancel);
    bottom->addWidget(BtnHilfe);
    grid->addLayout(bottom, 2, 0, 1, 2);

    const auto message = [this](TExtDialog& Dialog, const QString& Title, const QStringList& Lines) {
        // The messages are members and also children of the dialog. Members are destroyed before
        // the QObject base deletes its children, and each one leaves the child list by itself, so
        // nothing is deleted twice.
        Dialog.setParent(this);
        Dialog.SetDialogType(mtError);
        Dialog.SetTitle(Title);
        Dialog.SetInfo(Lines);
        Dialog.SetAlignment(taCenter);
        Dialog.SetPosition(poActiveCenter);
    };
    message(MsgLoadError, QStringLiteral("Fehler beim Download!"),
            {QStringLiteral("Beim Download des Bildes kam es zu einem Fehler."), QStringLiteral("Error-Code: %d"),
             QString(), QStringLiteral("Es wurde kein Bild geladen."), QString(),
             QStringLiteral("Versuchen Sie es ggf. später noch einmal.")});
    message(MsgWrongVers, QStringLiteral("Falsche Dateiversion!"),
            {QStringLiteral("Damit das ausgewählte Bild geladen werden kann,"),
             QStringLiteral("benötigen Sie eine aktuellere Version dieses Programms.")});

    PVBilder->OnPaintItem = [this](TPictureView*, const TRect& OutRect, void* Item, bool Selected) {
        paintItem(OutRect, Item, Selected);
    };
    PVBilder->OnSelectItem = [this](TPictureView*, int, void* Item) { selectItem(Item); };
    // Item only tells whether a picture was hit; LadenClicked takes the picture from the view's
    // selection.
    PVBilder->OnDblClick = [this](TPictureView*, int, void* Item) {
        if (Item)
            LadenClicked();
    };
    Loader->OnLoaded = [this](const void* Key, const QImage& Image) {
        // Key is the TBildInfo that paintItem passed with the request. The catalogue object itself
        // is not const, so the cast only undoes the loader's const interface.
        const_cast<TBildInfo*>(static_cast<const TBildInfo*>(Key))->SetImage(Image);
        PVBilder->update();
    };
    connect(LBThemen, &QListWidget::currentRowChanged, this, [this](int Row) { ShowThema(Row); });
    // A click on the row that is already current sends no currentRowChanged, so itemClicked is
    // needed as well. When one click sends both signals, ShowThema returns at the second because
    // the row equals FOldIndex.
    connect(LBThemen, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* Item) { ShowThema(LBThemen->row(Item)); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { LadenClicked(); });
    connect(BtnVorschau, &QPushButton::clicked, this, [this] { VorschauClicked(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(BtnHilfe, &QPushButton::clicked, this, [] { ShowHelpContext(5002); });
}

TDlgBilderGalerie::~TDlgBilderGalerie() = default;

void TDlgBilderGalerie::fillThemen(TBilderInfos& Infos)
{
    Loader->Clear();
    FInfos = &Infos;
    FOldIndex = -1;
    PVBilder->Clear();
    {
        // Filling the list can change its current row; without the blocker that would run
        // ShowThema and open a theme unasked.
        const QSignalBlocker blocker(LBThemen);
        Infos.FillStrings(LBThemen);
    }
    TxtAktuell->clear();
    BtnVorschau->setEnabled(false);
    BtnOK->setEnabled(false);
}

bool TDlgBilderGalerie::Execute(TBilderInfos& Infos, QByteArray& BildStream, QString& Thema, QString& BildName)
{
    // With the same catalogue as last time the lists stay untouched, so the chooser reopens with
    // the theme and selection it was left with.
    if (FInfos != &Infos)
        fillThemen(Infos);
    if (!Thema.isEmpty()) {
        const int row = Infos.FindThema(Thema);
        // An unknown theme name leaves the chooser as it is; a known theme with an unknown picture
        // name is shown without a new selection.
        if (row >= 0) {
            ShowThema(row);
            if (TBildInfo* bild = Infos.Thema(row)->FindBild(BildName)) {
                PVBilder->SetSelectedItem(bild);
                PVBilder->MakeVisible(bild);
                // ShowThema clears the text and disables the buttons when the theme changes, so
                // they have to be set again for the preselected picture.
                selectItem(bild);
            }
        }
    }
    FStream.clear();
    const int result = RunModal(this);
    // BildStream, Thema and BildName are written only for a confirmed choice; after a cancel the
    // caller still has its old values.
    const bool chosen = result == mrOk && ShownThema() && SelectedBild();
    if (chosen) {
        BildStream = FStream;
        Thema = ShownThema()->Name();
        BildName = SelectedBild()->Name();
    }
    FStream.clear();
    return chosen;
}

void TDlgBilderGalerie::ShowThema(int Row)
{
    // Returning for the theme already shown keeps the user's selection and the previews under way.
    if (!FInfos || Row < 0 || Row >= FInfos->Count() || Row == FOldIndex)
        return;
    Loader->Clear();
    FInfos->Thema(Row)->FillView(PVBilder);
    FOldIndex = Row;
    if (LBThemen->currentRow() != Row) {
        // When the call comes from code, the list has to follow the shown theme; the blocker keeps
        // that from calling back into this method.
        const QSignalBlocker blocker(LBThemen);
        LBThemen->setCurrentRow(Row);
    }
    TxtAktuell->clear();
    BtnVorschau->setEnabled(false);
    BtnOK->setEnabled(false);
}

TBildInfo* TDlgBilderGalerie::SelectedBild() const
{
    return static_cast<TBildInfo*>(PVBilder->SelectedItem());
}

TBilderThema* TDlgBilderGalerie::ShownThema() const
{
    return FInfos && FOldIndex >= 0 && FOldIndex < FInfos->Count() ? FInfos->Thema(FOldIndex) : nullptr;
}

void TDlgBilderGalerie::paintItem(const TRect& OutRect, void* Item, bool Selected)
{
    auto* bild = static_cast<TBildInfo*>(Item);
    QPainter* canvas = PVBilder->Canvas();
    if (!bild || !canvas)
        return;
    // Previews are requested only for cells that get painted, so pictures never scrolled into view
    // cost no download. Until ImageDone is true, each repaint asks again under the same key.
    if (!bild->ImageDone())
        Loader->RequestPainted(bild, bild->PreviewUrl(), OnlineCellPictureBox(PVBilder->PictureSize()));
    PaintOnlineCell(*canvas, OutRect, bild->JpgImage(), bild->GetInfos(), Selected);
}

void TDlgBilderGalerie::selectItem(void* Item)
{
    auto* bild = static_cast<TBildInfo*>(Item);
    if (!bild)
        return;
    TxtAktuell->setText(bild->GetInfos());
    BtnVorschau->setEnabled(true);
    BtnOK->setEnabled(true);
}

void TDlgBilderGalerie::showLoadResult(uint8_t Code)
{
    // A wrong version gets its own text, as only a newer program helps there. Other failures show
    // their number, so qvdLoadDecipher appears as "Error-Code: 2"; qvdLoadOk shows nothing, which
    // lets VorschauClicked pass on every result.
    if (Code == qvdLoadWrongVers)
        MsgWrongVers.Execute();
    else if (Code != qvdLoadOk)
        MsgLoadError.ExecuteParams(TConstArray{TVarRec(int(Code))});
}

void TDlgBilderGalerie::LadenClicked()
{
    TBildInfo* bild = SelectedBild();
    if (!bild)
        return;
    FStream.clear();
    uint8_t code = qvdLoadOk;
    // After a preview the data are already kept and no second download is needed. LoadBitmap is
    // const and fills only FStream, so a picture loaded this way is not kept in its TBildInfo.
    if (bild->HasPvxStream()) {
        const QByteArray* kept = nullptr;
        code = bild->GetPvxStream(kept);
        if (kept)
            FStream = *kept;
    } else {
        code = bild->LoadBitmap(FStream);
    }
    if (code != qvdLoadOk) {
        // A failed load may leave partial data behind. The dialog stays open for another try.
        FStream.clear();
        showLoadResult(code);
        return;
    }
    done(mrOk);
}

void TDlgBilderGalerie::VorschauClicked()
{
    if (TBildInfo* bild = SelectedBild())
        showLoadResult(Vorschau->Execute(bild));
}

bool GalerieBildAuswaehlen(QByteArray& BildStream, QString& Thema, QString& BildName)
{
    if (!OnlineServiceConfigured())
        return false;
    // Consent is asked only while there is no catalogue; once it is stored, later calls just check
    // the connection.
    if (!BilderInfos()) {
        if (!AskOnlineConsent(EnsureDMZentral().DlgGalerieInternet, GetProgOptionen().GalerieConfirm))
            return false;
        if (!CheckOnlineConnection(QStringLiteral("Internetverbindung wird hergestellt ... ")))
            return false;
        std::unique_ptr<TBilderInfos> infos;
        {
            // The block ends the hourglass before a message box can appear below.
            THourGlass hourGlass;
            FrmStatus().ShowStatus(QStringLiteral("Bilder werden gesucht ... "), true);
            infos = std::make_unique<TBilderInfos>();
            FrmStatus().Hide(true);
        }
        if (infos->LastResult() != qvdOK) {
            TDMZentral& central = EnsureDMZentral();
            if (infos->LastResult() == qvdWrongVers)
                central.MsgQVDWrongVers.Execute();
            else
                central.MsgQVDReadError.Execute();
            return false;
        }
        // Only a catalogue read without error is stored, so after a failure the next call starts
        // again from the consent question.
        SetBilderInfos(std::move(infos));
    } else if (!CheckOnlineConnection()) {
        return false;
    }
    QPointer<TDlgBilderGalerie>& form = dlgBilderGalerieStore();
    EnsureOnlineForm(form);
    return form->Execute(*BilderInfos(), BildStream, Thema, BildName);
}
