// The print dialog's choices: the pages asked for, the print system's options, the dialog kept to what is carried.
#include "platform/printchoices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPageRanges>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>
#include <utility>

namespace {

// The key under which Qt's dialog leaves its options for the print system on the printer's engine, name and value
// in turn (Qt's PPK_CupsOptions).
constexpr auto DialogOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Watches the dialog and its printer properties as they show, and the choice of printer, taking away what the
// job does not get.
class TCarriedChoices : public QObject {
public:
    TCarriedChoices(QPrintDialog& dialog, unsigned notCarried)
        : QObject(&dialog), FDialog(dialog), FNotCarried(notCarried)
    {
        qApp->installEventFilter(this);
        if (auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers")))
            // After the dialog's own handler, which sets the new printer's choices.
            connect(printers, &QComboBox::currentIndexChanged, this, [this] { keepDialog(); });
        keepDialog();
        // This Qt leaves a queue's colour to the driver's options and passes over the dialog's own choice of grey.
        connect(&dialog, &QDialog::accepted, this, [this] {
            auto* grey = FDialog.findChild<QAbstractButton*>(QStringLiteral("grayscale"));
            if (grey && !fileChosen())
                FDialog.printer()->setColorMode(grey->isChecked() ? QPrinter::GrayScale : QPrinter::Color);
        });
    }
    ~TCarriedChoices() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == &FDialog)
            keepDialog();
        else if (widget->isWindow() && ownedByDialog(widget))
            keepProperties(*widget);
        return false;
    }

private:
    bool ownedByDialog(const QObject* object) const
    {
        for (const QObject* o = object->parent(); o; o = o->parent())
            if (o == &FDialog)
                return true;
        return false;
    }

    bool fileChosen() const
    {
        const auto* printers = FDialog.findChild<QComboBox*>(QStringLiteral("printers"));
        // The dialog lists the PDF file last.
        return FDialog.testOption(QAbstractPrintDialog::PrintToFile) && printers
               && printers->currentIndex() == printers->count() - 1;
    }

    void keepDialog()
    {
        for (const char* name : {"pagesRadioButton", "pagesLineEdit"})
            if (auto* widget = FDialog.findChild<QWidget*>(QLatin1String(name)))
                widget->hide();
        const bool file = fileChosen();
        if (!file) {
            for (const QPointer<QWidget>& widget : std::exchange(FTakenForFile, {}))
                if (widget)
                    widget->setEnabled(true);
            return;
        }
        // A file is one copy, in colour.
        if (auto* copies = FDialog.findChild<QSpinBox*>(QStringLiteral("copies")))
            copies->setValue(1);
        if (auto* colour = FDialog.findChild<QAbstractButton*>(QStringLiteral("color")))
            colour->setChecked(true);
        for (const char* name : {"copies", "collate", "grayscale"})
            if (auto* widget = FDialog.findChild<QWidget*>(QLatin1String(name)); widget && widget->isEnabled()) {
                widget->setEnabled(false);
                FTakenForFile.append(widget);
            }
    }

    void keepProperties(QWidget& window)
    {
        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabs"));
        const auto offerTab = [tabs](QWidget* page, bool offered) {
            if (tabs && page && tabs->indexOf(page) >= 0)
                tabs->setTabVisible(tabs->indexOf(page), offered);
        };
        QWidget* jobOptions = nullptr;
        for (QWidget* child : window.findChildren<QWidget*>())
            if (qstrcmp(child->metaObject()->className(), "QCupsJobWidget") == 0)
                jobOptions = child;
        offerTab(jobOptions, !(FNotCarried & dcJobOptions) && !fileChosen());
        offerTab(window.findChild<QWidget*>(QStringLiteral("cupsPropertiesPage")),
                 !(FNotCarried & dcDriverOptions) && !fileChosen());
        if (auto* perSheet = window.findChild<QWidget*>(QStringLiteral("pagesPerSheetButtonGroup")))
            perSheet->setVisible(!(FNotCarried & dcPagesPerSheet));
        if (auto* margin = window.findChild<QWidget*>(QStringLiteral("topMargin")); margin && margin->parentWidget())
            margin->parentWidget()->setVisible(!(FNotCarried & dcMargins));
    }

    QPrintDialog& FDialog;
    unsigned FNotCarried;
    QList<QPointer<QWidget>> FTakenForFile;
};

} // namespace

TChosenPages ChosenPages(const QPrinter& Printer, int PageCount)
{
    TChosenPages chosen;
    const QPageRanges ranges = Printer.pageRanges();
    if (ranges.isEmpty()) {
        for (int page = 1; page <= PageCount; ++page)
            chosen.Pages.append(page);
    }
    // A range that runs past the end gives the pages of it that exist ("5 bis 99" of 7: 5 to 7).
    for (const QPageRanges::Range& range : ranges.toRangeList())
        for (int page = std::max(range.from, 1); page <= std::min(range.to, PageCount); ++page)
            chosen.Pages.append(page);
    if (!ranges.isEmpty() && chosen.Pages.isEmpty()) {
        chosen.OutsideDocument = true;
        return chosen;
    }
    // The print system takes odd or even among the pages the range gave (the dialog allowed for that).
    for (const auto& [name, value] : DialogQueueOptions(Printer)) {
        if (name != "page-set" || (value != "odd" && value != "even"))
            continue;
        QList<int> kept;
        for (qsizetype i = value == "odd" ? 0 : 1; i < chosen.Pages.size(); i += 2)
            kept.append(chosen.Pages[i]);
        chosen.Pages = kept;
    }
    if (Printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(chosen.Pages.begin(), chosen.Pages.end());
    return chosen;
}

TQueueOptionList DialogQueueOptions(const QPrinter& Printer)
{
    TQueueOptionList options;
    const QStringList list = Printer.printEngine()->property(DialogOptionsKey).toStringList();
    for (qsizetype i = 0; i + 1 < list.size(); i += 2)
        if (!list[i].isEmpty() && !list[i + 1].isEmpty())
            options.append({list[i].toUtf8(), list[i + 1].toUtf8()});
    return options;
}

void OfferOnlyCarriedChoices(QPrintDialog& Dialog, unsigned NotCarried)
{
    new TCarriedChoices(Dialog, NotCarried);
}
