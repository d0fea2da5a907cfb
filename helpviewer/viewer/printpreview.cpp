// The print preview: the pages of the printout as the engine lays them out, drawn only as they come into view.
#include "helpviewer/viewer/printpreview.h"

#include "helpviewer/viewer/viewericons.h"

#include "widgets/modalresults.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPdfDocument>
#include <QPdfView>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace helpviewer {

namespace {

constexpr qreal MinZoom = 0.05;
constexpr qreal MaxZoom = 8.0;

// The zoom as a German reader writes it: "27,0 %".
QString zoomText(qreal factor)
{
    return QLocale(QLocale::German).toString(factor * 100.0, 'f', 1) + QStringLiteral(" %");
}

// The pages' size on the screen: the view draws a point as this many pixels at the factor 1.
qreal pixelsPerPoint()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return (screen ? screen->logicalDotsPerInch() : 96.0) / 72.0;
}

} // namespace

TDlgPrintPreview::TDlgPrintPreview(const QByteArray& pdf, QWidget* parent)
    : TModalDialog(parent), FPdf(pdf), FDocument(std::make_unique<QPdfDocument>(nullptr))
{
    setObjectName(QStringLiteral("DlgPrintPreview"));
    setWindowTitle(QStringLiteral("Druckvorschau"));
    resize(800, 700);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("TBPreview"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* print = bar->addAction(ViewerIcon(viPrint), QStringLiteral("Drucken ..."));
    print->setObjectName(QStringLiteral("AcPreviewPrint"));
    connect(print, &QAction::triggered, this, [this] { done(mrOk); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("Ganze Breite"), this, &TDlgPrintPreview::FitToWidth)
        ->setObjectName(QStringLiteral("AcFitWidth"));
    bar->addAction(QStringLiteral("Ganze Seite"), this, &TDlgPrintPreview::FitInView)
        ->setObjectName(QStringLiteral("AcFitPage"));
    bar->addAction(QStringLiteral("Verkleinern"), this, [this] { SetZoomFactor(ZoomFactor() / 1.25); })
        ->setObjectName(QStringLiteral("AcZoomOut"));
    CBZoom = new QComboBox(bar);
    CBZoom->setObjectName(QStringLiteral("CBZoom"));
    CBZoom->setEditable(true);
    CBZoom->setInsertPolicy(QComboBox::NoInsert);
    CBZoom->setMinimumContentsLength(7);
    for (const qreal factor : {0.125, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 4.0})
        CBZoom->addItem(zoomText(factor), factor);
    bar->addWidget(CBZoom);
    connect(CBZoom, &QComboBox::activated, this,
            [this](int index) { SetZoomFactor(CBZoom->itemData(index).toReal()); });
    connect(CBZoom->lineEdit(), &QLineEdit::editingFinished, this, &TDlgPrintPreview::zoomFromBox);
    bar->addAction(QStringLiteral("Vergrößern"), this, [this] { SetZoomFactor(ZoomFactor() * 1.25); })
        ->setObjectName(QStringLiteral("AcZoomIn"));
    bar->addSeparator();
    TxtPage = new QLabel(bar);
    TxtPage->setObjectName(QStringLiteral("TxtPage"));
    TxtPage->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(TxtPage);
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    bar->addAction(QStringLiteral("Schließen"), this, [this] { done(mrCancel); })
        ->setObjectName(QStringLiteral("AcPreviewClose"));
    layout->addWidget(bar);

    PdfView = new QPdfView(this);
    PdfView->setObjectName(QStringLiteral("PdfView"));
    PdfView->setPageMode(QPdfView::PageMode::MultiPage);
    PdfView->setZoomMode(QPdfView::ZoomMode::Custom);
    PdfView->setPageSpacing(12);
    PdfView->setDocumentMargins(QMargins(12, 12, 12, 12));
    PdfView->setBackgroundRole(QPalette::Dark);
    PdfView->viewport()->installEventFilter(this);
    // The keys that turn pages go to the pages, not to the zoom box or the view's own scrolling by screens.
    PdfView->installEventFilter(this);
    PdfView->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(PdfView, 1);

    // The view renders the pages it shows, a few at a time: the preview's memory does not grow with the pages.
    FPdfStream.setBuffer(&FPdf);
    FPdfStream.open(QIODevice::ReadOnly);
    connect(FDocument.get(), &QPdfDocument::statusChanged, this, [this](QPdfDocument::Status status) {
        if (status == QPdfDocument::Status::Ready) {
            applyFit();
            showPage();
        }
    });
    FDocument->load(&FPdfStream);
    PdfView->setDocument(FDocument.get());
    connect(PdfView->verticalScrollBar(), &QScrollBar::valueChanged, this, &TDlgPrintPreview::showPage);
    showZoom();
}

TDlgPrintPreview::~TDlgPrintPreview()
{
    // The controls go after this part of the window: what they report on their way (the zoom box losing the
    // focus, the scroll bar, the document) must not reach it.
    const QObject* senders[] = {FDocument.get(), CBZoom, CBZoom->lineEdit(), PdfView->verticalScrollBar()};
    for (const QObject* sender : senders)
        sender->disconnect(this);
    PdfView->removeEventFilter(this);
    PdfView->viewport()->removeEventFilter(this);
    PdfView->setDocument(nullptr);
}

int TDlgPrintPreview::PageCount() const
{
    return FDocument->status() == QPdfDocument::Status::Ready ? FDocument->pageCount() : 0;
}

qreal TDlgPrintPreview::ZoomFactor() const
{
    return PdfView->zoomFactor();
}

void TDlgPrintPreview::SetZoomFactor(qreal factor)
{
    FFit = TFit::None;
    PdfView->setZoomFactor(std::clamp(factor, MinZoom, MaxZoom));
    showZoom();
}

void TDlgPrintPreview::FitToWidth()
{
    FFit = TFit::Width;
    applyFit();
}

void TDlgPrintPreview::FitInView()
{
    FFit = TFit::Page;
    applyFit();
}

bool TDlgPrintPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PdfView && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier
        && turnPageByKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    // The view's own size counts: the dialog's comes before its layout has passed it on to the view.
    if (watched == PdfView->viewport() && event->type() == QEvent::Resize)
        applyFit();
    return TModalDialog::eventFilter(watched, event);
}

void TDlgPrintPreview::keyPressEvent(QKeyEvent* event)
{
    // "Schließen" is a tool-bar command, not a button the modal form finds for Escape.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        done(mrCancel);
        return;
    }
    if (event->modifiers() == Qt::NoModifier && turnPageByKey(event->key())) {
        event->accept();
        return;
    }
    TModalDialog::keyPressEvent(event);
}

void TDlgPrintPreview::showEvent(QShowEvent* event)
{
    TModalDialog::showEvent(event);
    // The reader pages through the sheets from the start; the zoom box takes the focus only when clicked.
    PdfView->setFocus(Qt::OtherFocusReason);
}

bool TDlgPrintPreview::turnPageByKey(int key)
{
    const int count = PageCount();
    switch (key) {
    case Qt::Key_PageDown: TurnToPage(std::min(ShownPage() + 1, std::max(count - 1, 0))); return true;
    case Qt::Key_PageUp: TurnToPage(std::max(ShownPage() - 1, 0)); return true;
    case Qt::Key_Home: TurnToPage(0); return true;
    case Qt::Key_End: TurnToPage(std::max(count - 1, 0)); return true;
    default: return false;
    }
}

qreal TDlgPrintPreview::pageTop(int page) const
{
    // The pages lie one below the other, each as high as its size at the zoom, the spacing between them.
    const qreal scale = pixelsPerPoint() * PdfView->zoomFactor();
    qreal top = PdfView->documentMargins().top();
    for (int i = 0; i < page; ++i)
        top += FDocument->pagePointSize(i).height() * scale + PdfView->pageSpacing();
    return top;
}

int TDlgPrintPreview::ShownPage() const
{
    // One walk down the pages: this runs on every scroll step, and a printout can have hundreds of sheets.
    const int count = PageCount();
    const qreal middle = PdfView->verticalScrollBar()->value() + PdfView->viewport()->height() / 2.0;
    const qreal scale = pixelsPerPoint() * PdfView->zoomFactor();
    qreal nextTop = PdfView->documentMargins().top();
    int page = 0;
    for (; page < count - 1; ++page) {
        nextTop += FDocument->pagePointSize(page).height() * scale + PdfView->pageSpacing();
        if (nextTop > middle)
            break;
    }
    return page;
}

void TDlgPrintPreview::TurnToPage(int page)
{
    if (PageCount() == 0)
        return;
    page = std::clamp(page, 0, PageCount() - 1);
    // A page shorter than the view would leave the one above at the middle: its middle goes there instead.
    const qreal height = FDocument->pagePointSize(page).height() * pixelsPerPoint() * PdfView->zoomFactor();
    const qreal room = PdfView->viewport()->height();
    const qreal pageAt = pageTop(page);
    const qreal top = height < room ? pageAt + height / 2.0 - room / 2.0 : pageAt - PdfView->pageSpacing() / 2.0;
    PdfView->verticalScrollBar()->setValue(int(std::max<qreal>(top, 0.0)));
    showPage();
}

void TDlgPrintPreview::applyFit()
{
    if (FFit == TFit::None || PageCount() == 0)
        return;
    // The widest page decides, as the view lays the pages out one below the other.
    QSizeF page;
    for (int i = 0; i < PageCount(); ++i)
        page = page.expandedTo(FDocument->pagePointSize(i));
    const QMargins margins = PdfView->documentMargins();
    const QSize room = PdfView->viewport()->size().shrunkBy(margins);
    if (page.isEmpty() || room.isEmpty())
        return;
    const qreal scale = pixelsPerPoint();
    qreal factor = (room.width() - PdfView->verticalScrollBar()->sizeHint().width()) / (page.width() * scale);
    if (FFit == TFit::Page)
        factor = std::min(room.width() / (page.width() * scale), room.height() / (page.height() * scale));
    PdfView->setZoomFactor(std::clamp(factor, MinZoom, MaxZoom));
    showZoom();
}

void TDlgPrintPreview::zoomFromBox()
{
    QString text = CBZoom->currentText();
    text.remove(QLatin1Char('%'));
    text = text.trimmed();
    bool ok = false;
    qreal percent = QLocale(QLocale::German).toDouble(text, &ok);
    if (!ok)
        percent = QLocale::c().toDouble(text, &ok);
    if (ok && percent > 0)
        SetZoomFactor(percent / 100.0);
    else
        showZoom();
}

void TDlgPrintPreview::showZoom()
{
    const QSignalBlocker block(CBZoom);
    CBZoom->setCurrentIndex(-1);
    CBZoom->setEditText(zoomText(PdfView->zoomFactor()));
    // Another size moves other pages to the middle of the view.
    showPage();
}

void TDlgPrintPreview::showPage()
{
    const int count = PageCount();
    TxtPage->setText(QStringLiteral("Seite %1 von %2").arg(count > 0 ? ShownPage() + 1 : 0).arg(count));
}

} // namespace helpviewer
