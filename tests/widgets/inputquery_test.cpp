// Tests of the text input query: OK only for non-blank text, result and value, widths from the texts.
#include "widgets/inputquery.h"

#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "tests/common/window_input.h"
#include "tests/widgets/widgets_support.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

namespace {

using widgetstest::TClickRunner;

TEST(InputQuery, BlanksKeepOkOff)
{
    TDlgForm form(QStringLiteral("Ebenenname ändern"), QStringLiteral("Geben Sie einen neuen Namen ein:"),
                  QStringLiteral("   "), 300, 255);
    EXPECT_FALSE(form.BtnOK()->isEnabled());
    EXPECT_EQ(form.Edit()->selectedText(), QStringLiteral("   "));
    EXPECT_EQ(form.Edit()->maxLength(), 255);
    form.show();
    QTest::keyClicks(form.Edit(), QStringLiteral("E"));
    EXPECT_TRUE(form.BtnOK()->isEnabled());
    form.Edit()->setText(QStringLiteral(" \t "));
    EXPECT_FALSE(form.BtnOK()->isEnabled());
    EXPECT_EQ(form.BtnOK()->Caption(), QStringLiteral("OK"));
    EXPECT_EQ(form.BtnCancel()->Caption(), QStringLiteral("Abbrechen"));
    form.Edit()->setText(QStringLiteral("Hintergrund"));
    EXPECT_TRUE(widgetstest::SaveWidgetPng(form, QStringLiteral("widgets_input_query.png")));
}

TEST(InputQuery, OkGivesTheTypedValueAndCancelKeepsTheOld)
{
    QString value = QStringLiteral("Ebene 1");
    {
        TClickRunner runner(QStringLiteral("OK"));
        runner.Inspect = [](QDialog* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("FEdit"))->setText(QStringLiteral("  Hintergrund "));
        };
        EXPECT_TRUE(ExtInputQuery(QStringLiteral("Ebenenname ändern"), QStringLiteral("Name:"), value, 300, 255));
        EXPECT_EQ(value, QStringLiteral("  Hintergrund ")); // as typed
    }
    for (const char* answer : {"Abbrechen", ""}) {
        TClickRunner runner(QString::fromUtf8(answer));
        runner.Inspect = [answer](QDialog* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("FEdit"))->setText(QStringLiteral("Anders"));
            if (!*answer)
                QTest::keyClick(dialog, Qt::Key_Escape);
        };
        EXPECT_FALSE(ExtInputQuery(QStringLiteral("Titel"), QStringLiteral("Name:"), value, 300, 255));
        EXPECT_EQ(value, QStringLiteral("  Hintergrund "));
    }
    TClickRunner yes(QStringLiteral("Ja"));
    EXPECT_TRUE(ExtInputQueryYesNo(QStringLiteral("Titel"), QStringLiteral("Name:"), value, 300, 255));
}

// A value longer than a line edit holds by default (a layer name of a layout) comes back whole from OK; one longer than
// a MaxLength given comes back whole too unless the user changed it.
// The query opens with its text selected, so the first letter the user types replaces the name shown.
TEST(InputQuery, TypingReplacesTheTextItOpensWith)
{
    QString value = QStringLiteral("Ebene 1");
    TClickRunner runner(QStringLiteral("OK"));
    runner.Inspect = [](QDialog* dialog) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        fwktest::typeThroughWindow(dialog, QStringLiteral("Text"));
    };
    EXPECT_TRUE(ExtInputQuery(QStringLiteral("Ebenenname ändern"), QStringLiteral("Name:"), value, 300, 255));
    EXPECT_EQ(value, QStringLiteral("Text"));
}

TEST(InputQuery, ALongValueLeftAsItShowedStaysWhole)
{
    for (const int maxLength : {0, 255}) {
        SCOPED_TRACE(maxLength);
        const QString whole(40000, u'e');
        QString value = whole;
        TClickRunner runner(QStringLiteral("OK"));
        EXPECT_TRUE(ExtInputQuery(QStringLiteral("Ebenenname ändern"), QStringLiteral("Name:"), value, 300, maxLength));
        EXPECT_EQ(value, whole);
    }
}

TEST(InputQuery, WidthFollowsCaptionAndPrompt)
{
    const TFontTextMetrics metrics(QApplication::font());
    // Short texts: the minimum width, and never below two buttons (250).
    EXPECT_EQ(TDlgForm(QStringLiteral("A"), QStringLiteral("B"), QString(), 300, 10).width(), 300);
    EXPECT_EQ(TDlgForm(QStringLiteral("A"), QStringLiteral("B"), QString(), 100, 10).width(), 250);
    // A long caption: its width + 70.
    const QString caption = QStringLiteral("Neues Dateiverzeichnis für alle Vorlagen und Bilder des Programms");
    EXPECT_EQ(TDlgForm(caption, QStringLiteral("B"), QString(), 100, 10).width(),
              std::max(250, metrics.TextWidth(caption) + 70));
    // A long one-line prompt: its width + 20.
    const QString prompt =
        QStringLiteral("Bitte geben Sie ein neues Dateiverzeichnis an, in dem alle Dateien abgelegt werden:");
    EXPECT_EQ(TDlgForm(QStringLiteral("A"), prompt, QString(), 300, 10).width(), metrics.TextWidth(prompt) + 20);
    // Two lines are measured as a block: the wider line counts.
    const QString twoLines =
        QStringLiteral("Erste Zeile des Hinweises\r\nZweite, deutlich längere Zeile des Hinweises für den Nutzer");
    TDlgForm form(QStringLiteral("A"), twoLines, QString(), 100, 10);
    EXPECT_EQ(
        form.width(),
        std::max(250, metrics.TextWidth(QStringLiteral("Zweite, deutlich längere Zeile des Hinweises für den Nutzer"))
                          + 20));
    EXPECT_GE(form.Prompt()->height(), 2 * QFontMetrics(form.Prompt()->font()).height());
    EXPECT_EQ(form.BtnOK()->y(), form.Edit()->geometry().bottom() + 1 + 8);
    EXPECT_EQ(form.height(), form.BtnOK()->geometry().bottom() + 1 + 8);
}

} // namespace
