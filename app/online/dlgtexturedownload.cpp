// The texture check thread and the texture download dialog: announcing new packages once, listing, downloading
// and installing the ticked ones.
#include "app/online/dlgtexturedownload.h"

#include "app/online/httpclient.h"
#include "app/online/onlinesettings.h"
#include "app/online/texturpaket.h"
#include "fills/textures/texturedownload.h"
#include "foundation/options.h"
#include "foundation/zentral.h"
#include "platform/safesave.h"
#include "widgets/frmstatus.h"
#include "widgets/modalresults.h"

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// The listing through the calling thread's own web-service client.
class TThreadTextureLister : public TTextureServerClient {
public:
    // HTTPClient() returns the client of the calling thread, so one lister class serves both the
    // check thread and the dialog without the two sharing a client.
    bool GetTextFiles(const QString& DirName, QStringList& Filenames) override
    {
        return HTTPClient().GetTextFiles(DirName, Filenames);
    }
};

// A non-null Thread means that a check was started, even if it has long finished. Null Packages
// mean that no list was made yet, while an empty list is a result.
struct TTextureCheckStore {
    std::unique_ptr<TCheckTexture> Thread;
    std::unique_ptr<QList<TTexturePackage>> Packages;
};

TTextureCheckStore& textureCheckStore()
{
    static TTextureCheckStore store;
    return store;
}

// When the query fails the result is an empty list, not null. As Prepare lists again only for
// null, a failed query is not repeated until FreeTexturePackages drops the list.
std::unique_ptr<QList<TTexturePackage>> listMissingPackages()
{
    auto packages = std::make_unique<QList<TTexturePackage>>();
    QStringList names;
    TThreadTextureLister lister;
    if (GetMissingTextures(lister, names))
        for (const QString& name : names)
            packages->append({name, false});
    return packages;
}

// Hides the status window however the step ends.
struct TTextureStatusGuard {
    ~TTextureStatusGuard() { FrmStatus().Hide(true); }
};

} // namespace

void TCheckTexture::run()
{
    // Only this thread writes the list while it runs; readers wait for its end.
    textureCheckStore().Packages = listMissingPackages();
}

void StartTextureCheck()
{
    TTextureCheckStore& store = textureCheckStore();
    // The finished thread object stays in the store, so this test blocks a second check until
    // FreeTexturePackages has reset it.
    if (store.Thread || !OnlineServiceConfigured())
        return;
    store.Thread = std::make_unique<TCheckTexture>();
    store.Thread->start();
    // The thread ends before the application object goes, as its network parts need it.
    static bool freeAtEnd = [] {
        // The static initializer runs once, so the post routine is registered a single time even
        // when the check is freed and started again.
        qAddPostRoutine(FreeTexturePackages);
        return true;
    }();
    Q_UNUSED(freeAtEnd);
}

// Must return before anyone on the main thread touches the package list, as the thread replaces
// that pointer without a lock. Returns at once when no check was started.
void WaitForTextureCheck()
{
    TCheckTexture* thread = textureCheckStore().Thread.get();
    if (!thread)
        return;
    // Each wait gives up after 20 ms so that pending paint events get their turn. User input is
    // held back, or a click could open or close something in the middle of the caller's work.
    while (!thread->wait(QDeadlineTimer(20)))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QList<TTexturePackage>* TexturePackages()
{
    return textureCheckStore().Packages.get();
}

void FreeTexturePackages()
{
    TTextureCheckStore& store = textureCheckStore();
    // The thread is waited for before its object goes, as destroying a running QThread aborts the
    // program. The list goes last because run() writes it up to its end.
    if (store.Thread)
        store.Thread->wait();
    store.Thread.reset();
    store.Packages.reset();
}

// --- TTexturePackageDelegate

void TTexturePackageDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                                    const QModelIndex& Index) const
{
    // Draws in two steps: the style paints everything except the text (background, tick box,
    // focus), then the text is drawn here in up to two parts with their own font and colour.
    QStyleOptionViewItem option = Option;
    initStyleOption(&option, Index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Asked before the text is cleared, since the style may use the text to lay out the item.
    QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget).adjusted(2, 2, -2, -2);
    const QString name = option.text;
    // Without this the style would draw the name too, and it would show through under the text
    // drawn below.
    option.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &option, Painter, widget);
    Painter->save();
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    if (Index.data(TDlgTextureDownload::NewRole).toBool()) {
        QFont bold = option.font;
        bold.setBold(true);
        Painter->setFont(bold);
        Painter->setPen(Qt::red);
        const QString neu = QStringLiteral("Neu: ");
        Painter->drawText(textRect, flags, neu);
        // Moves only the left edge, by the width of the bold prefix, so the name follows it
        // directly and keeps the right limit.
        textRect.setLeft(textRect.left() + QFontMetrics(bold).horizontalAdvance(neu));
    }
    Painter->setFont(option.font);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // The prefix stays red on a selected row, while the name changes to the highlight colour to
    // remain readable.
    Painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    Painter->drawText(textRect, flags, name);
    Painter->restore();
}

// --- TDlgTextureDownload

TDlgTextureDownload::TDlgTextureDownload(QWidget* Parent) : TModalDialog(Parent)
{
    setObjectName(QStringLiteral("DlgTextureDownload"));
    setWindowTitle(QStringLiteral("Download und Installation von weiteren Füllmustern:"));
    resize(520, 420);
    auto* lbText =
        new QLabel(QStringLiteral("Aus dem Internet können Sie folgende Pakete\nmit Füllmustern laden:"), this);
    CLBTexturen = new QListWidget(this);
    CLBTexturen->setObjectName(QStringLiteral("CLBTexturen"));
    // A view does not take ownership of its delegate, so the list is made its parent and deletes
    // it.
    CLBTexturen->setItemDelegate(new TTexturePackageDelegate(CLBTexturen));
    auto* infoGroup = new QGroupBox(QStringLiteral("Infos zum markierten Paket:"), this);
    LbInfo = new QLabel(infoGroup);
    LbInfo->setObjectName(QStringLiteral("LbInfo"));
    LbInfo->setWordWrap(true);
    // The text comes from the server; as plain text, any markup in it is shown literally and not
    // interpreted.
    LbInfo->setTextFormat(Qt::PlainText);
    LbInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* infoLayout = new QVBoxLayout(infoGroup);
    infoLayout->addWidget(LbInfo, 1);
    auto* lbNote = new QLabel(QStringLiteral("Die markierten Pakete werden im Unterverzeichnis \"Texturen\" des "
                                             "Füllmuster-Verzeichnisses gespeichert."),
                              this);
    lbNote->setWordWrap(true);
    BtnDownload = new QPushButton(QStringLiteral("Download starten"), this);
    BtnDownload->setObjectName(QStringLiteral("BtnDownload"));
    BtnDownload->setDefault(true);
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbText);
    auto* middle = new QHBoxLayout;
    middle->addWidget(CLBTexturen, 1);
    middle->addWidget(infoGroup, 1);
    layout->addLayout(middle, 1);
    layout->addWidget(lbNote);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnDownload);
    buttons->addWidget(BtnAbbrechen);
    layout->addLayout(buttons);

    MsgNoDownloads.setParent(this);
    MsgNoDownloads.SetDialogType(mtInformation);
    MsgNoDownloads.SetTitle(QStringLiteral("Keine neue Füllmuster!"));
    MsgNoDownloads.SetInfo({QStringLiteral("Es auf dem Internet-Server liegen keine neuen"),
                            QStringLiteral("Füllmuster-Pakete vor, die auf diesem Rechner"),
                            QStringLiteral("noch nicht installiert wurden.")});
    MsgNoDownloads.SetAlignment(taCenter);
    MsgNoDownloads.SetPosition(poActiveCenter);
    DlgDoDownload.setParent(this);
    DlgDoDownload.SetDialogType(mtConfirmation);
    DlgDoDownload.SetTitle(QStringLiteral("Neue Füllmuster gefunden!"));
    DlgDoDownload.SetBtnSystem({mbYes, mbNo});
    // The three %s are filled in this order by the arguments built in Prepare; a change of the
    // text must keep number and order in step with them.
    DlgDoDownload.SetInfo({QStringLiteral("Es %s Füllmusterpakete auf dem Server gefunden."), QString(),
                           QStringLiteral("Möchten Sie diese%s nun laden und installieren?"), QString(),
                           QStringLiteral("Hinweis: Sie können %s auch später unter "),
                           QStringLiteral("\"Verwaltung\" jeder Zeit laden und installieren. ")});
    DlgDoDownload.SetAlignment(taCenter);
    DlgDoDownload.SetPosition(poActiveCenter);

    connect(CLBTexturen, &QListWidget::currentRowChanged, this, [this] { CLBTexturenClick(); });
    connect(CLBTexturen, &QListWidget::itemChanged, this, [this] { UpdateDownloadButton(); });
    // Only closes the dialog. Execute starts the download after the modal loop has returned mrYes.
    connect(BtnDownload, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(BtnAbbrechen, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// Needs an existing list, which Prepare ensures. Packages are marked before the user is asked, so
// answering No also counts as announced and a later start stays silent about them. The New flag
// stays in the list for this run, so opening the dialog from the menu still shows them as new.
int TDlgTextureDownload::MarkNewPackages()
{
    TProgOptionen& options = GetProgOptionen();
    int count = 0;
    for (TTexturePackage& package : *TexturePackages()) {
        if (!options.TextureNotMarked(package.Name))
            continue;
        package.New = true;
        options.TextureMark(package.Name);
        ++count;
    }
    // The options are written once for all packages, and not at all when nothing changed.
    if (count > 0)
        options.UpdateFile();
    return count;
}

// Collects the list, asks when Check is set, then fills the widget. The steps depend on each
// other: the thread must have ended before the list is read, and the New flags must be set before
// the items copy them.
bool TDlgTextureDownload::Prepare(bool Check)
{
    WaitForTextureCheck();
    TTextureCheckStore& store = textureCheckStore();
    // Null here means that no check was started or its result was dropped; the query then runs in
    // the calling thread.
    if (!store.Packages)
        store.Packages = listMissingPackages();
    if (store.Packages->isEmpty()) {
        if (!Check)
            MsgNoDownloads.Execute();
        return false;
    }
    if (Check) {
        const int count = MarkNewPackages();
        if (count == 0)
            return false;
        // One package turns "diese%s" into "dieses"; three packages give "wurden 3 neue" and leave
        // "diese" as it is.
        const QStringList args =
            count == 1
                ? QStringList{QStringLiteral("wurde ein neues"), QStringLiteral("s"), QStringLiteral("das Paket")}
                : QStringList{QStringLiteral("wurden %1 neue").arg(count), QString(), QStringLiteral("die Pakete")};
        if (DlgDoDownload.ExecuteParams(args) != mrYes)
            return false;
    }
    {
        // Filling the list would otherwise fire itemChanged and currentRowChanged while FInfoTexte
        // still belongs to the previous content. The button is therefore updated by hand
        // afterwards.
        const QSignalBlocker blocker(CLBTexturen);
        CLBTexturen->clear();
        for (const TTexturePackage& package : *store.Packages) {
            auto* item = new QListWidgetItem(package.Name, CLBTexturen);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(package.New ? Qt::Checked : Qt::Unchecked);
            item->setData(NewRole, package.New);
        }
        CLBTexturen->sortItems();
    }
    // One empty text per row, matched by row number. The list must not be sorted or changed after
    // this, or the texts would belong to other packages.
    FInfoTexte = QStringList(CLBTexturen->count(), QString());
    LbInfo->clear();
    UpdateDownloadButton();
    return true;
}

bool TDlgTextureDownload::Execute(bool Check)
{
    TDlgTextureDownload dialog(QApplication::activeWindow());
    if (!dialog.Prepare(Check) || RunModal(&dialog) != mrYes)
        return false;
    // The dialog is closed but still exists, so its ticks and texts can be read. An exception from
    // the download passes on to the caller of Execute.
    dialog.BtnDownloadClick();
    return true;
}

void TDlgTextureDownload::CLBTexturenClick()
{
    const int row = CLBTexturen->currentRow();
    if (row < 0 || row >= FInfoTexte.size())
        return;
    // Each text is fetched when its row is first selected and kept. After a failure it stays
    // empty, so selecting the row again makes another attempt.
    if (FInfoTexte[row].isEmpty()) {
        QString text;
        if (HTTPClient().DownloadTexturInfo(CLBTexturen->item(row)->text(), text))
            FInfoTexte[row] = text;
    }
    LbInfo->setText(FInfoTexte[row]);
}

void TDlgTextureDownload::UpdateDownloadButton()
{
    bool ticked = false;
    // Stops at the first ticked item, as one is enough to enable the button.
    for (int i = 0; i < CLBTexturen->count() && !ticked; ++i)
        ticked = CLBTexturen->item(i)->checkState() == Qt::Checked;
    BtnDownload->setEnabled(ticked);
}

// Per package the order is download, unpack, info text, info file. The info file comes last so
// that a package whose download or unpacking raised is not marked as installed. An exception ends
// the loop and leaves the remaining ticked packages untouched.
void TDlgTextureDownload::BtnDownloadClick()
{
    const auto repaint = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    for (int row = 0; row < CLBTexturen->count(); ++row) {
        if (CLBTexturen->item(row)->checkState() != Qt::Checked)
            continue;
        const QString name = CLBTexturen->item(row)->text();
        TFrmStatus& status = FrmStatus();
        // Made anew for each package, so the status window is also hidden by continue and by an
        // exception.
        const TTextureStatusGuard hide;
        status.ShowStatus(QStringLiteral("Download des Paketes \"") + name + QStringLiteral("\" ..."), 100);
        THTTPClient& client = HTTPClient();
        QBuffer stream;
        if (!client.DownloadTextur(name + QStringLiteral(".zip"), stream)) {
            // The server answered with 10 bytes or fewer: the package is skipped without a message
            // and the loop goes on.
            if (client.EmptyAnswer())
                continue;
            // No answer or an error status: the package is not damaged, it did not arrive.
            throw ETexturPaket(QStringLiteral("Das Füllmuster-Paket \"%1\" konnte nicht geladen werden: %2")
                                   .arg(name, client.LastError()));
        }
        status.ShowStatus(QStringLiteral("Entpacken des Paktes \"") + name + QStringLiteral("\" ..."), true);
        repaint();
        InstallTexturPaket(name, stream.data(), TextureFolder, repaint);
        // The text is already there if the user selected the row. If it cannot be fetched, the
        // info file is still written, with empty content.
        if (FInfoTexte.value(row).isEmpty()) {
            QString text;
            if (client.DownloadTexturInfo(name, text) && row < FInfoTexte.size())
                FInfoTexte[row] = text;
        }
        // The info file marks the package as installed.
        const QString infoFile = FillPatternFolder + name + QStringLiteral(".txt");
        if (SaveFileSafely(infoFile, FInfoTexte.value(row).toUtf8()) != TSafeSaveResult::ssOk)
            throw EFCreateError(QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden.")
                                    .arg(QDir::toNativeSeparators(infoFile)));
    }
}
