// The chooser of the online card templates: categories, previews loading in the background, and the download.
#include "app/online/vorlagendlg.h"

#include "app/dmzentral.h"
#include "app/online/onlinechooser.h"
#include "app/online/onlinesettings.h"
#include "app/online/onlinewire.h"
#include "app/online/previewloader.h"
#include "app/online/vorlagen.h"
#include "foundation/options.h"
#include "foundation/zentral.h"
#include "widgets/appservices.h"
#include "widgets/frmstatus.h"
#include "widgets/modalresults.h"
#include "widgets/pictureview.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Lets the user pick an online template in a modal form that is kept between calls.
// VorlageAuswaehlen gets hold of a catalogue, Execute runs the form over it, choosing a category
// fills the picture view, and painting a cell requests its missing preview. Confirming downloads
// the layout into a buffer the form knows only during the run. The form, its view and its loader
// hold raw pointers into the catalogue, so the form must be deleted or refilled before that
// catalogue goes.
constexpr int kVorlagenCellSize = 300;

// The QPointer turns null by itself when the form is deleted, whoever deletes it, so DlgVorlagen
// never returns a dead form.
QPointer<TDlgVorlagen>& dlgVorlagenStore()
{
    static QPointer<TDlgVorlagen> form;
    return form;
}

} // namespace

TDlgVorlagen* DlgVorlagen()
{
    return dlgVorlagenStore().data();
}

void FreeVorlagen()
{
    // The form goes first: its FInfos, the view's items and the loader's keys all point into the
    // catalogue freed on the next line.
    delete dlgVorlagenStore().data();
    SetVorlagenInfos(nullptr);
}

TDlgVorlagen::TDlgVorlagen(QWidget* Parent) : TModalDialog(Parent)
{
    setObjectName(QStringLiteral("DlgVorlagen"));
    SetHelpContext(this, 5001);
    resize(960, 640);
    LbKategorien = new QLabel(QStringLiteral("Kategorien:"), this);
    LbKategorien->setObjectName(QStringLiteral("LbKategorien"));
    LBVerzeichnisse = new QListWidget(this);
    LBVerzeichnisse->setObjectName(QStringLiteral("LBVerzeichnisse"));
    LBVerzeichnisse->setFixedWidth(220);
    auto* lbVorlagen = new QLabel(QStringLiteral("Verfügbare Vorlagen:"), this);
    PVVorlagen = new TPictureView(this);
    PVVorlagen->setObjectName(QStringLiteral("PVVorlagen"));
    PVVorlagen->SetPictureSize(kVorlagenCellSize);
    PVVorlagen->SetHorizontal(false);
    PVVorlagen->SetCanDrag(false);
    auto* lbAktuell = new QLabel(QStringLiteral("Aktuell ausgewählt:"), this);
    TxtAktuell = new QLabel(this);
    TxtAktuell->setObjectName(QStringLiteral("TxtAktuell"));
    BtnOK = new QPushButton(QStringLiteral("Öffnen"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setEnabled(false);
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnHilfe = new QPushButton(QStringLiteral("Hilfe"), this);
    BtnHilfe->setObjectName(QStringLiteral("BtnHilfe"));
    Loader = new TPreviewLoader(this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(LbKategorien, 0, 0);
    grid->addWidget(lbVorlagen, 0, 1);
    grid->addWidget(LBVerzeichnisse, 1, 0);
    grid->addWidget(PVVorlagen, 1, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lbAktuell);
    bottom->addWidget(TxtAktuell, 1);
    bottom->addWidget(BtnOK);
    bottom->addWidget(BtnCancel);
    bottom->addWidget(BtnHilfe);
    grid->addLayout(bottom, 2, 0, 1, 2);

    MsgDownloadError.setParent(this);
    MsgDownloadError.SetDialogType(mtError);
    MsgDownloadError.SetTitle(QStringLiteral("Fehler beim Download!"));
    MsgDownloadError.SetInfo({QStringLiteral("Die Vorlage konnte nicht geladen werden."), QString(),
                              QStringLiteral("Versuchen Sie es ggf. später noch einmal.")});
    MsgDownloadError.SetAlignment(taCenter);
    MsgDownloadError.SetPosition(poActiveCenter);

    PVVorlagen->OnPaintItem = [this](TPictureView*, const TRect& OutRect, void* Item, bool Selected) {
        paintItem(OutRect, Item, Selected);
    };
    PVVorlagen->OnSelectItem = [this](TPictureView*, int, void* Item) { selectItem(Item); };
    // okClicked works on the view's selected item; Item only tells whether the double click hit a
    // template at all.
    PVVorlagen->OnDblClick = [this](TPictureView*, int, void* Item) {
        if (Item)
            okClicked();
    };
    // Key is the template paintItem passed to RequestPainted. The catalogue holds it as a
    // non-const object, so the cast may write to it. SetImage marks the preview as done, and the
    // repaint then draws it without a new request.
    Loader->OnLoaded = [this](const void* Key, const QImage& Image) {
        const_cast<TVorlagenInfo*>(static_cast<const TVorlagenInfo*>(Key))->SetImage(Image);
        PVVorlagen->update();
    };
    // Two signals lead to ShowKategorie: currentRowChanged follows the keyboard too, while
    // itemClicked also reports a click on the row that is already current. When one click raises
    // both, FOldIndex makes the second call return at once.
    connect(LBVerzeichnisse, &QListWidget::currentRowChanged, this, [this](int Row) { ShowKategorie(Row); });
    connect(LBVerzeichnisse, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* Item) { ShowKategorie(LBVerzeichnisse->row(Item)); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(BtnHilfe, &QPushButton::clicked, this, [] { ShowHelpContext(5001); });
}

TDlgVorlagen::~TDlgVorlagen() = default;

void TDlgVorlagen::fillKategorien(TVorlagenInfos& Infos)
{
    // Pending previews are keyed by templates of the catalogue being left, so they are dropped
    // before FInfos changes.
    Loader->Clear();
    FInfos = &Infos;
    // No row has index -1, so the first category chosen is shown whichever row it is.
    FOldIndex = -1;
    PVVorlagen->Clear();
    {
        // Refilling the list may change its current row; without the blocker that would open a
        // category in the middle of the filling.
        const QSignalBlocker blocker(LBVerzeichnisse);
        Infos.FillStrings(LBVerzeichnisse);
    }
    TxtAktuell->clear();
    BtnOK->setEnabled(false);
}

bool TDlgVorlagen::Execute(TVorlagenInfos& Infos, const QString& Title, const QString& Kategorien,
                           QBuffer& LayoutStream, QString& LayoutName)
{
    // The list is filled once per catalogue: a later call with the same catalogue finds the last choice again.
    if (FInfos != &Infos)
        fillKategorien(Infos);
    setWindowTitle(Title);
    LbKategorien->setText(Kategorien);
    // Set only while the modal loop runs. okClicked returns without it, so the buffer of an ended
    // call is not written to.
    FLayoutStream = &LayoutStream;
    FLayoutName.clear();
    const int result = RunModal(this);
    FLayoutStream = nullptr;
    if (result != mrOk)
        return false;
    // Reached only after mrOk, so a cancelled run leaves the caller's name as it was.
    LayoutName = FLayoutName;
    return true;
}

void TDlgVorlagen::ShowKategorie(int Row)
{
    // Row is -1 when the list has no current row, for example after it was cleared.
    if (!FInfos || Row < 0 || Row >= FInfos->Count() || Row == FOldIndex)
        return;
    Loader->Clear();
    FInfos->Dir(Row)->FillView(PVVorlagen);
    FOldIndex = Row;
    // Brings the list in line when the row came from a caller instead of the list itself. Its
    // signal is blocked because the category is already shown.
    if (LBVerzeichnisse->currentRow() != Row) {
        const QSignalBlocker blocker(LBVerzeichnisse);
        LBVerzeichnisse->setCurrentRow(Row);
    }
    // The choice belonged to the previous category; the button stays off until selectItem reports
    // a template of this one.
    TxtAktuell->clear();
    BtnOK->setEnabled(false);
}

TVorlagenInfo* TDlgVorlagen::SelectedVorlage() const
{
    // The cast holds because FillView puts nothing but TVorlagenInfo pointers into the view.
    return static_cast<TVorlagenInfo*>(PVVorlagen->SelectedItem());
}

void TDlgVorlagen::paintItem(const TRect& OutRect, void* Item, bool Selected)
{
    auto* info = static_cast<TVorlagenInfo*>(Item);
    QPainter* canvas = PVVorlagen->Canvas();
    if (!info || !canvas)
        return;
    // Previews are requested as their cells get painted, not for the whole category at once. The
    // test is ImageDone, not a null image, because a failed preview stays null.
    if (!info->ImageDone() && FInfos)
        Loader->RequestPainted(info, info->PreviewUrl(FInfos->ProgIdent()),
                               OnlineCellPictureBox(PVVorlagen->PictureSize()));
    PaintOnlineCell(*canvas, OutRect, info->Image(), info->Name(), Selected);
}

void TDlgVorlagen::selectItem(void* Item)
{
    auto* info = static_cast<TVorlagenInfo*>(Item);
    if (!info)
        return;
    TxtAktuell->setText(info->Name());
    BtnOK->setEnabled(true);
}

void TDlgVorlagen::okClicked()
{
    TVorlagenInfo* info = SelectedVorlage();
    if (!info || !FLayoutStream || !FInfos)
        return;
    // The download runs while the form is still open. A failure ends the run with mrCancel, so
    // Execute returns false and the caller gets neither a name nor data.
    if (!info->LoadLayout(*FLayoutStream, FInfos->ProgIdent(), FInfos->LayoutExt())) {
        MsgDownloadError.Execute();
        done(mrCancel);
        return;
    }
    FLayoutName = info->Name();
    done(mrOk);
}

// Uses the kept catalogue or reads a new one, runs the form over it and copies the layout to the
// caller at the very end. Every early return therefore leaves LayoutStream untouched.
bool VorlageAuswaehlen(const QString& Title, const QString& Kategorien, QIODevice* LayoutStream, QString& LayoutName)
{
    if (!LayoutStream || !OnlineServiceConfigured())
        return false;
    // A catalogue whose listing could not be fetched serves this call only: the next one asks the server again.
    std::unique_ptr<TVorlagenInfos> unkept;
    TVorlagenInfos* infos = VorlagenInfos();
    // Consent is asked only while no catalogue is kept; with one at hand, the connection test
    // alone decides.
    if (!infos) {
        if (!AskOnlineConsent(EnsureDMZentral().DlgVorlagenInternet, GetProgOptionen().InternetConfirm))
            return false;
        if (!CheckOnlineConnection())
            return false;
        TFrmStatus& status = FrmStatus();
        status.ShowStatus(QStringLiteral("Vorlagen werden gesucht ... "), true);
        // The constructor itself fetches the listing, so the status window has to be up before
        // this line.
        auto read = std::make_unique<TVorlagenInfos>(QLatin1String(OnlineWire::VorlagenProgIdent), LayoutExt);
        status.Hide(true);
        if (read->ListingReceived()) {
            SetVorlagenInfos(std::move(read));
            // The move left read empty, so the pointer is taken from the store again.
            infos = VorlagenInfos();
        } else {
            unkept = std::move(read);
            infos = unkept.get();
        }
    } else if (!CheckOnlineConnection()) {
        return false;
    }
    QPointer<TDlgVorlagen>& form = dlgVorlagenStore();
    EnsureOnlineForm(form);
    // The layout arrives in a buffer of its own first, so a download that breaks off cannot leave
    // half a file in the caller's stream.
    QBuffer received;
    received.open(QIODevice::ReadWrite);
    const bool chosen = form->Execute(*infos, Title, Kategorien, received, LayoutName);
    if (unkept) {
        // The form must not keep pointing at the catalogue that is about to go.
        delete form.data();
    }
    if (!chosen)
        return false;
    // Assigning the byte array replaces content and length together: 300 new bytes over 500 old
    // ones leave exactly 300.
    if (auto* buffer = qobject_cast<QBuffer*>(LayoutStream); buffer && buffer->isOpen()) {
        buffer->buffer() = received.data();
    } else {
        LayoutStream->seek(0);
        LayoutStream->write(received.data());
    }
    // Callers read from the start, whereas the write above leaves the position behind the last
    // byte.
    LayoutStream->seek(0);
    return true;
}
