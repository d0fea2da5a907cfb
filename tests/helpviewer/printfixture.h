// The help file, answers and PDF readers of the printing tests: topics to print, the print dialog answered.
#pragma once

#include "tests/helpviewer/viewerfixture.h"

#include "helpviewer/viewer/dlgprint.h"
#include "helpviewer/viewer/helpview.h"

#include "widgets/modalresults.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTreeWidget>

namespace hvtest {

// A topic page with a fixed banner, a scrolling main region, a collapsed section, a script, an object, an old
// pop-up layer, an info panel, a coded link and a button with a pop-up code.
inline QString printPage(int nr)
{
    return QStringLiteral(
               "<html><head><title>Seite %1</title><style>body { font-size: 14px }</style>"
               "<script>var headScript = 1;</script></head><body>"
               "<div id=\"banner\" style=\"position:absolute; top:0; height:40px; overflow:hidden\"><h1>Banner %1</h1></div>"
               "<div id=\"main\" style=\"position:absolute; overflow:auto; height:100px\">"
               "<p id=\"text\">Text %1 <a id=\"lk\" href=\"\u00B6[L2]\u00B6\">Verweis</a> "
               "<button id=\"Btn7\" name=\"\u00B6[P#1]\u00B6\">Knopf</button></p>"
               "<script>document.write('Geschrieben');</script><object data=\"image:x.png\"></object>"
               "<div id=\"divC%1\">Zugeklappt</div><div id=\"divE%1\" style=\"display:none\">Aufgeklappt %1</div>"
               "<div id=\"DivPopup\">Altes Fenster</div><DIV class=\"TTXINFO\">Infotafel</DIV>"
               "<p>Ende %1</p></div></body></html>")
        .arg(nr);
}

// One entry of a contents stream: its level, title and topic (0: a heading without page).
struct TContentsEntry {
    int Level;
    QString Title;
    int Topic;
};

inline QByteArray contentsStream(const QList<TContentsEntry>& entries)
{
    return written([&entries](TWriter& w) {
        w.WriteBoolean(false);
        w.WriteInteger(int(entries.size()));
        for (const TContentsEntry& e : entries) {
            w.WriteInteger(42);
            w.WriteInteger(e.Level);
            w.WriteString(e.Title);
            w.WriteInteger(e.Topic);
            w.WriteInteger(-1);
            w.WriteBoolean(false);
            w.WriteBoolean(e.Topic == 0);
        }
    });
}

// A page of Count sheets, "Blatt 1" to "Blatt <Count>", each on a sheet of its own.
inline QString sheetsPage(const QString& title, int count)
{
    QString page = QStringLiteral("<html><head><title>%1</title></head><body><p>Blatt 1</p>").arg(title);
    for (int i = 2; i <= count; ++i)
        page += QStringLiteral("<p style=\"page-break-before:always\">Blatt %1</p>").arg(i);
    return page + QStringLiteral("</body></html>");
}

// A page of many sheets of text (some KB long), so that printing it takes a while.
inline QString longPage(int kilobytes)
{
    QString page = QStringLiteral("<html><head><title>Lang</title></head><body style=\"font-size:14px\">");
    for (int i = 0; page.size() < kilobytes * 1024; ++i)
        page +=
            QStringLiteral("<p>Absatz %1 eines langen Themas, mit genug Text für viele Zeilen und Seiten.</p>").arg(i);
    return page + QStringLiteral("</body></html>");
}

// Contents: "Kapitel" (no page) with topics 1, 2 and (below 2) 3; "Haus" (topic 4), a leaf whose page has three
// sheets of its own.
struct TPrintFixture : TViewerFixture {
    TPrintFixture()
    {
        Content = contentsStream({{0, QStringLiteral("Kapitel"), 0},
                                  {1, QStringLiteral("Eins"), 1},
                                  {1, QStringLiteral("Zwei"), 2},
                                  {2, QStringLiteral("Drei"), 3},
                                  {0, QStringLiteral("Haus"), 4}});
        Pages = {{1, printPage(1)}, {2, printPage(2)}, {3, printPage(3)}, {4, sheetsPage(QStringLiteral("Haus"), 3)}};
    }
};

inline QString pdfInfo(const QString& file, const QString& key)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {file});
    info.waitForFinished(30000);
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(key), QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(info.readAllStandardOutput())).captured(1).trimmed();
}

inline QString pdfText(const QString& file)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

// The words of each page of a PDF with the boxes they take on it, in points from the page's top left corner.
using TPageWords = QList<std::pair<QString, QRectF>>;
inline QList<TPageWords> pdfWords(const QString& file)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    text.waitForFinished(30000);
    QList<TPageWords> pages;
    const QRegularExpression item(QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                                 "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (const QRegularExpressionMatch& m : item.globalMatch(QString::fromUtf8(text.readAllStandardOutput()))) {
        if (m.captured(5).isNull()) {
            pages.append(TPageWords());
            continue;
        }
        if (!pages.isEmpty())
            pages.last().append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                                       QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return pages;
}

inline QTreeWidgetItem* contentsItem(helpviewer::TFrmHelpView* view, const QString& title)
{
    auto* tree = view->findChild<QTreeWidget*>(QStringLiteral("TVInhalt"));
    const auto found = tree->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// The runner's answers: the print dialog prints to a PDF file at screen resolution (the engine rasterises its
// pages at the printer's resolution), the topic choice takes the whole heading.
struct TPrintAnswers {
    QString PdfFile;
    bool AllTopics = true;
    bool CancelPrinter = false;
    int Resolution = 96; // 0: the printer's own (the viewer asks for high resolution)
    QString Queue;       // not empty: that print queue instead of the PDF file
    int FromPage = 0;    // not 0: the reader asks for these pages only
    int ToPage = 0;
    bool RangeOffered = false;
    QStringList Asked;

    int operator()(QDialog* dialog)
    {
        if (auto* print = qobject_cast<QPrintDialog*>(dialog)) {
            Asked << QStringLiteral("QPrintDialog");
            if (CancelPrinter)
                return QDialog::Rejected;
            QPrinter* printer = print->printer();
            RangeOffered = print->testOption(QAbstractPrintDialog::PrintPageRange);
            if (FromPage > 0) {
                // "Seiten von … bis …" in the dialog itself, taken by its own "Drucken".
                auto* range = print->findChild<QRadioButton*>(QStringLiteral("printRange"));
                auto* from = print->findChild<QSpinBox*>(QStringLiteral("from"));
                auto* to = print->findChild<QSpinBox*>(QStringLiteral("to"));
                EXPECT_TRUE(range && from && to);
                if (!range || !from || !to)
                    return QDialog::Rejected;
                print->show();
                RangeOffered = RangeOffered && range->isEnabled() && from->maximum() >= ToPage;
                range->setChecked(true);
                to->setValue(ToPage);
                from->setValue(FromPage);
                print->accept();
                print->hide();
            }
            if (!Queue.isEmpty()) {
                printer->setOutputFormat(QPrinter::NativeFormat);
                printer->setPrinterName(Queue);
                return QDialog::Accepted;
            }
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(PdfFile);
            if (Resolution > 0)
                printer->setResolution(Resolution);
            return QDialog::Accepted;
        }
        if (auto* choice = qobject_cast<helpviewer::TDlgPrint*>(dialog)) {
            Asked << QStringLiteral("DlgPrint");
            (AllTopics ? choice->RBAllTopics : choice->RBOnlyCurrent)->setChecked(true);
            return mrOk;
        }
        Asked << dialog->objectName();
        return mrCancel;
    }
};

// What a reader chooses in the print dialog's own fields, taken by its own "Drucken": the PDF file, or the queue
// the dialog opens on.
struct TDialogChoices {
    QString PdfFile; // empty: the queue
    int FromPage = 0;
    int ToPage = 0;
    int PageSet = 0; // 0 all pages, 1 odd, 2 even
    bool Reverse = false;
    bool Grey = false;
    int PagesPerSheet = 0; // an index of the printer properties' list; 0: one page
    int JobPriority = 0;   // 0: as it is
    // The dialog's fields that are not offered (hidden or disabled) as the reader met them, and the pages of the
    // printer properties' tabs offered.
    QStringList NotOffered;
    QStringList PropertyTabs;

    void checkOffered(QPrintDialog* print)
    {
        for (const char* name : {"pagesRadioButton", "copies", "collate", "grayscale", "pageSetCombo", "reverse"})
            if (auto* field = print->findChild<QWidget*>(QLatin1String(name));
                field && (field->isHidden() || !field->isEnabled()))
                NotOffered << QLatin1String(name);
    }

    int operator()(QPrintDialog* print)
    {
        print->show();
        auto* printers = print->findChild<QComboBox*>(QStringLiteral("printers"));
        EXPECT_NE(printers, nullptr);
        if (!printers)
            return QDialog::Rejected;
        if (!PdfFile.isEmpty()) {
            printers->setCurrentIndex(printers->count() - 1);
            print->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(PdfFile);
        }
        checkOffered(print);
        if (FromPage > 0) {
            print->findChild<QRadioButton*>(QStringLiteral("printRange"))->setChecked(true);
            print->findChild<QSpinBox*>(QStringLiteral("to"))->setValue(ToPage);
            print->findChild<QSpinBox*>(QStringLiteral("from"))->setValue(FromPage);
        }
        print->findChild<QComboBox*>(QStringLiteral("pageSetCombo"))->setCurrentIndex(PageSet);
        print->findChild<QCheckBox*>(QStringLiteral("reverse"))->setChecked(Reverse);
        if (Grey)
            print->findChild<QAbstractButton*>(QStringLiteral("grayscale"))->setChecked(true);
        // The printer properties open as a dialog of their own.
        QTimer::singleShot(0, print, [this] {
            auto* properties = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            EXPECT_NE(properties, nullptr);
            if (!properties)
                return;
            if (auto* tabs = properties->findChild<QTabWidget*>(QStringLiteral("tabs")))
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->isTabVisible(i))
                        PropertyTabs << tabs->widget(i)->objectName();
            if (auto* perSheet = properties->findChild<QComboBox*>(QStringLiteral("pagesPerSheetCombo")))
                perSheet->setCurrentIndex(PagesPerSheet);
            if (auto* priority = properties->findChild<QSpinBox*>(QStringLiteral("jobPrioritySpinBox"));
                priority && JobPriority > 0)
                priority->setValue(JobPriority);
            properties->accept();
        });
        print->findChild<QPushButton*>(QStringLiteral("properties"))->click();
        print->accept();
        print->hide();
        return print->result();
    }
};

} // namespace hvtest
