// Tests of the pages a printer's settings ask for: the range, its order, a range past or outside the document.
#include "platform/printchoices.h"

#include <gtest/gtest.h>

#include <QPageRanges>
#include <QPrinter>

TEST(PrintChoices, PagesOfTheRangeInTheOrderAskedAndARangeOutsideTheDocument)
{
    struct TCase {
        const char* Name;
        QString Ranges; // as the page list writes them
        bool LastFirst;
        int Count;
        QList<int> Pages;
        bool Outside;
    };
    const TCase cases[] = {
        {"every page", QString(), false, 3, {1, 2, 3}, false},
        {"every page, last first", QString(), true, 3, {3, 2, 1}, false},
        {"a range", QStringLiteral("2-3"), false, 6, {2, 3}, false},
        {"a range, last first", QStringLiteral("2-5"), true, 6, {5, 4, 3, 2}, false},
        {"pages and ranges", QStringLiteral("1,3-4,6"), false, 6, {1, 3, 4, 6}, false},
        {"the last page", QStringLiteral("6-6"), false, 6, {6}, false},
        {"past the end", QStringLiteral("8-9"), false, 6, {}, true},
        {"reaching past the end", QStringLiteral("5-99"), false, 6, {5, 6}, false},
        {"reaching past the end, last first", QStringLiteral("5-99"), true, 6, {6, 5}, false},
        {"a page and a range past the end", QStringLiteral("2,8-9"), false, 6, {2}, false},
        {"a document without pages", QString(), false, 0, {}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageRanges(QPageRanges::fromString(c.Ranges));
        printer.setPageOrder(c.LastFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
        const TChosenPages chosen = ChosenPages(printer, c.Count);
        EXPECT_EQ(chosen.Pages, c.Pages);
        EXPECT_EQ(chosen.OutsideDocument, c.Outside);
        // A PDF file takes no options of the print system.
        EXPECT_TRUE(DialogQueueOptions(printer).isEmpty());
    }
}
