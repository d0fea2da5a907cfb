// The print preview: the pages of the printout as the engine lays them out, drawn only as they come into view.
#pragma once

#include "widgets/modaldialog.h"

#include <QBuffer>
#include <QByteArray>

#include <memory>

class QComboBox;
class QKeyEvent;
class QShowEvent;
class QLabel;
class QPdfDocument;
class QPdfView;

namespace helpviewer {

class TDlgPrintPreview : public TModalDialog {
    Q_OBJECT
public:
    // Pdf: the printout's pages. The preview ends with mrOk when the reader asks to print them.
    explicit TDlgPrintPreview(const QByteArray& pdf, QWidget* parent = nullptr);
    ~TDlgPrintPreview() override;

    int PageCount() const;
    // The pages' size on the screen, 1 for their natural size.
    qreal ZoomFactor() const;
    void SetZoomFactor(qreal factor);
    // The page's width, or the whole page, fills the view (also after the window changes its size).
    void FitToWidth();
    void FitInView();

    QPdfView* PdfView;
    QComboBox* CBZoom;
    QLabel* TxtPage;

    // The page shown at the middle of the view (0 for the first); TurnToPage brings a page's top to the view's top
    // (a page shorter than the view to its middle).
    int ShownPage() const;
    void TurnToPage(int page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class TFit { None, Width, Page };
    void applyFit();
    void zoomFromBox();
    void showZoom();
    void showPage();
    bool turnPageByKey(int key);
    qreal pageTop(int page) const;

    QByteArray FPdf;
    QBuffer FPdfStream;
    std::unique_ptr<QPdfDocument> FDocument;
    TFit FFit = TFit::Width;
};

} // namespace helpviewer
