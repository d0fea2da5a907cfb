// The questions about the user's work, each in its real window: Escape, the window's close box and a second close
// request of the main window while it shows all keep the layout, the data edits and the window.
#include "tests/app/walks_fixture.h"

#include "foundation/zentral.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/dlgdqbearbeiten.h"
#include "printui/dlgseriendruck.h"
#include "printui/frmtextimport.h"
#include "properties/dlglayoutkarte.h"
#include "tests/common/leave_question.h"
#include "widgets/extdialog.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

namespace apptest {
namespace {

using fwktest::TLeave;

const QByteArray Adressen = "Vorname\tName\tOrt\r\n"
                            "Jürgen\tWeiß\tKöln\r\n"
                            "Änne\tGroß\tGießen\r\n";
const QByteArray AdressenOutside = "Vorname\tName\tOrt\r\n"
                                   "Jürgen\tWeiß\tKöln\r\n"
                                   "Änne\tGroß\tBremen\r\n"
                                   "Ulf\tOst\tKiel\r\n";

// How the user leaves a question: by a gesture on its window, or by asking the main window to close meanwhile and
// then pressing Escape.
enum class TGesture { Escape, CloseBox, SecondClose };

const char* gestureName(TGesture How)
{
    switch (How) {
    case TGesture::Escape: return "Escape";
    case TGesture::CloseBox: return "close box";
    case TGesture::SecondClose: return "second close request";
    }
    return "";
}

struct WalkQuestions : WalkTest {
    QString list;
    bool started = false;
    TSeriendruckInfo& info() const { return GetSeriendruckInfo(); }

    QByteArray listBytes() const
    {
        QFile file(list);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeProtect(bool On)
    {
        QFile::setPermissions(list, On ? QFileDevice::ReadOwner | QFileDevice::ReadGroup
                                       : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // A first start connected to the list; with Saved the layout is saved, so that only the list's questions come.
    void connected(bool Saved)
    {
        if (started)
            ASSERT_NO_FATAL_FAILURE(restart());
        else
            ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
        started = true;
        list = DataPath + QStringLiteral("Adressen.txt");
        QFile::setPermissions(list, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        writeBytes(list, Adressen);
        connectData(list);
        ASSERT_EQ(info().RecordCount(), 2);
        if (Saved)
            saveAs(QStringLiteral("Fragen"));
        ASSERT_EQ(LayoutModified, !Saved);
        takeTitles();
    }
    // The record editor: the town of the second record becomes Town, Meanwhile runs, then "Schließen".
    std::function<int(QDialog*)> editTown(const QString& Town, const std::function<void()>& Meanwhile = nullptr)
    {
        return [Town, Meanwhile](QDialog* Dialog) {
            auto* d = qobject_cast<TDlgDQBearbeiten*>(Dialog);
            if (!d)
                return -1;
            QTest::mouseClick(d->BtnNaechster, Qt::LeftButton);
            QLineEdit* ort = d->Edits().value(2);
            QTest::keyClick(ort, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(ort, Town);
            if (Meanwhile)
                Meanwhile();
            QTest::mouseClick(d->BtnSchliessen, Qt::LeftButton);
            return d->result();
        };
    }
    // Edits whose save failed stay only in memory: the list is write-protected, the editor opened all the same and
    // the failed save left with "Abbrechen".
    void unsavedEdits()
    {
        writeProtect(true);
        const auto edit = editTown(QStringLiteral("Bonn"));
        runner->Answer = [&](QDialog* Dialog) {
            if (auto* window = qobject_cast<TExtDlgWindow*>(Dialog)) {
                const QString title = window->Dialog()->Title();
                if (title == QStringLiteral("Datenquelle schreibgeschützt!"))
                    return 2; // "Trotzdem öffnen"
                if (title == QStringLiteral("Fehler beim Speichern!"))
                    return 2; // "Abbrechen"
                return -1;
            }
            return edit(Dialog);
        };
        act("AcSDBearbeiten")->trigger();
        runner->Answer = nullptr;
        ASSERT_TRUE(info().MustSave);
        ASSERT_EQ(info().FieldValues.GetValue(2, 1), QStringLiteral("Bonn"));
        takeTitles();
    }
    // The town's column deleted outside, then the saved layout opened again: told once, the layout keeps the field.
    void loseTown()
    {
        writeBytes(list, "Vorname\tName\r\nJürgen\tWeiß\r\nÄnne\tGroß\r\n");
        ASSERT_TRUE(openThroughDialog(LayoutPath + QStringLiteral("Fragen.fwl")));
        ASSERT_EQ(info().MissingFields(), QStringList{QStringLiteral("Ort")});
        EXPECT_EQ(takeTitles().filter(QStringLiteral("Felder der Datenquelle geändert!")).size(), 1);
    }
    // Ask asks the question titled Title, which shows in its real window and is left as How says; every other
    // dialog goes to Others. The question shows once, however often the main window is asked to close meanwhile.
    void askAndLeave(const QString& Title, TGesture How, const std::function<void()>& Ask,
                     const std::function<int(QDialog*)>& Others = nullptr)
    {
        int shown = 0;
        runner->Answer = [&](QDialog* Dialog) {
            auto* window = qobject_cast<TExtDlgWindow*>(Dialog);
            if (window && window->Dialog()->Title() == Title) {
                ++shown;
                return window->exec();
            }
            return Others ? Others(Dialog) : -1;
        };
        fwktest::TQuestionLeaver leaver(How == TGesture::CloseBox ? TLeave::CloseBox : TLeave::Escape);
        if (How == TGesture::SecondClose)
            leaver.Inside = [this](QWidget* Question) {
                // Alt+F4 on the main window, or a close that waited for a print run.
                fwktest::requestClose(form.get());
                QTest::qWait(30);
                fwktest::requestClose(form.get());
                QTest::qWait(30);
                EXPECT_TRUE(Question->isVisible());
                savePng(*Question, QStringLiteral("questions/%1.png").arg(Question->windowTitle()));
            };
        Ask();
        runner->Answer = nullptr;
        EXPECT_EQ(shown, 1) << qPrintable(runner->Titles.join(u'|'));
        EXPECT_TRUE(leaver.Left) << "no question window showed";
        EXPECT_EQ(leaver.Title, Title);
        EXPECT_TRUE(form->isVisible());
        takeTitles();
    }
};

// Every question about the layout or the data list, left by Escape, by its close box, or by Escape after the main
// window was asked to close while it showed: nothing is saved, dropped, opened, printed or disconnected, and the
// program stays.
TEST_F(WalkQuestions, EveryQuestionLeftWithoutAnAnswerKeepsTheWork)
{
    walk = QStringLiteral("walk-questions");
    struct TCase {
        const char* Name;
        QString Title;
        bool LayoutSaved;
        std::function<void(WalkQuestions&)> Setup;
        std::function<void(WalkQuestions&)> Ask;
        std::function<int(QDialog*)> Others;
        std::function<void(WalkQuestions&)> Kept;
    };
    bool editorShown = false;
    bool printShown = false;
    const auto keptLayout = [](WalkQuestions& t) {
        EXPECT_TRUE(LayoutModified);
        EXPECT_EQ(t.info().FileName, t.list);
        EXPECT_EQ(t.info().RecordCount(), 2);
    };
    const auto keptEdits = [](WalkQuestions& t) {
        EXPECT_TRUE(t.info().MustSave);
        EXPECT_EQ(t.info().FieldValues.GetValue(2, 1), QStringLiteral("Bonn"));
        EXPECT_EQ(t.info().FileName, t.list);
    };
    // Whatever would print or set up envelopes after the question.
    const auto anyDialog = [&](QDialog*) {
        printShown = true;
        return int(mrCancel);
    };
    const QByteArray withoutTown = "Vorname\tName\r\nJürgen\tWeiß\r\nÄnne\tGroß\r\n";
    const auto keptWithoutTown = [&](WalkQuestions& t) {
        EXPECT_FALSE(printShown);
        EXPECT_FALSE(LayoutModified);
        EXPECT_EQ(t.info().FileName, t.list);
        EXPECT_EQ(t.info().MissingFields(), QStringList{QStringLiteral("Ort")});
        EXPECT_EQ(t.listBytes(), withoutTown);
    };
    const std::vector<TCase> cases = {
        {"Beenden with a changed layout", QStringLiteral("Änderungen speichern?"), false, nullptr,
         [](WalkQuestions& t) { t.act("AcDateiBeenden")->trigger(); }, nullptr, keptLayout},
        {"Neu with a changed layout", QStringLiteral("Änderungen speichern?"), false, nullptr,
         [](WalkQuestions& t) { t.act("AcDateiNeu")->trigger(); }, nullptr, keptLayout},
        {"Beenden with edits no file holds", QStringLiteral("Änderungen nicht gespeichert!"), true,
         [](WalkQuestions& t) { t.unsavedEdits(); }, [](WalkQuestions& t) { t.act("AcDateiBeenden")->trigger(); },
         nullptr, keptEdits},
        {"another list with edits no file holds", QStringLiteral("Änderungen nicht gespeichert!"), true,
         [](WalkQuestions& t) { t.unsavedEdits(); }, [](WalkQuestions& t) { t.act("AcSDQuelleVorhanden")->trigger(); },
         nullptr, keptEdits},
        {"the editor on a write-protected list", QStringLiteral("Datenquelle schreibgeschützt!"), true,
         [](WalkQuestions& t) { t.writeProtect(true); }, [](WalkQuestions& t) { t.act("AcSDBearbeiten")->trigger(); },
         [&](QDialog* Dialog) {
             if (!qobject_cast<TDlgDQBearbeiten*>(Dialog))
                 return -1;
             editorShown = true;
             return int(mrCancel);
         },
         [&](WalkQuestions& t) {
             EXPECT_FALSE(editorShown);
             EXPECT_FALSE(t.info().MustSave);
             EXPECT_EQ(t.listBytes(), Adressen);
         }},
        {"the editor's Schließen on a list changed outside", QStringLiteral("Datenquelle geändert!"), true, nullptr,
         [](WalkQuestions& t) { t.act("AcSDBearbeiten")->trigger(); },
         [&](QDialog* Dialog) {
             return editTown(QStringLiteral("Bonn"), [this] { writeBytes(list, AdressenOutside); })(Dialog);
         },
         [&](WalkQuestions& t) {
             keptEdits(t);
             EXPECT_EQ(t.listBytes(), AdressenOutside);
         }},
        {"a print of a list changed outside", QStringLiteral("Datenquelle geändert!"), true,
         [](WalkQuestions& t) { writeBytes(t.list, AdressenOutside); },
         [](WalkQuestions& t) { t.act("AcSDDrucken")->trigger(); },
         [&](QDialog* Dialog) {
             if (!qobject_cast<TDlgSeriendruck*>(Dialog))
                 return -1;
             printShown = true;
             return int(mrCancel);
         },
         [&](WalkQuestions& t) {
             EXPECT_FALSE(printShown);
             EXPECT_EQ(t.info().FieldValues.GetValue(2, 1), QStringLiteral("Gießen"));
             EXPECT_EQ(t.listBytes(), AdressenOutside);
         }},
        {"a print of a list that lost a column of the layout", QStringLiteral("Felder der Datenquelle geändert!"), true,
         [](WalkQuestions& t) { t.loseTown(); }, [](WalkQuestions& t) { t.act("AcSDDrucken")->trigger(); }, anyDialog,
         keptWithoutTown},
        {"the envelopes of a list that lost a column of the layout", QStringLiteral("Felder der Datenquelle geändert!"),
         true, [](WalkQuestions& t) { t.loseTown(); }, [](WalkQuestions& t) { t.act("AcSDUmschlaege")->trigger(); },
         anyDialog, keptWithoutTown},
        {"a card kind that moves the fields", QStringLiteral("Bestätigung"), true,
         [](WalkQuestions& t) {
             t.form->SelectPageTab(stSeite1);
             t.drawField(QStringLiteral("AcFelderFlaeche"), 200, 200, 600, 500);
             ASSERT_EQ(t.form->FelderList()->Count(), 1);
             LayoutModified = false;
         },
         [](WalkQuestions& t) { t.act("AcLayoutBlatt")->trigger(); },
         [](QDialog* Dialog) {
             auto* card = qobject_cast<TDlgLayoutKarte*>(Dialog);
             if (!card)
                 return -1;
             card->CBKartenArt->setCurrentIndex(card->CBKartenArt->findData(int(kaA4_A4_GedritteltH)));
             QTest::mouseClick(card->BtnUebernehmen, Qt::LeftButton);
             // Left unanswered, the question keeps the card dialog open; here it is left with "Verwerfen".
             return card->result();
         },
         [](WalkQuestions& t) {
             EXPECT_EQ(t.form->Karte()->KartenArt(), kaA4_A4_Hochformat);
             EXPECT_EQ(t.form->FelderList()->Count(), 1);
             EXPECT_FALSE(LayoutModified);
         }},
        {"Von Datenquelle trennen", QStringLiteral("Bestätigung ..."), true, nullptr,
         [](WalkQuestions& t) { t.act("ACSDTrennen")->trigger(); }, nullptr,
         [](WalkQuestions& t) {
             EXPECT_EQ(t.info().FileName, t.list);
             EXPECT_EQ(t.info().RecordCount(), 2);
         }},
    };
    for (const TCase& c : cases) {
        for (const TGesture how : {TGesture::Escape, TGesture::CloseBox, TGesture::SecondClose}) {
            SCOPED_TRACE(std::string(c.Name) + ", " + gestureName(how));
            editorShown = false;
            printShown = false;
            ASSERT_NO_FATAL_FAILURE(connected(c.LayoutSaved));
            if (c.Setup)
                c.Setup(*this);
            ASSERT_FALSE(HasFatalFailure());
            askAndLeave(
                c.Title, how, [&] { c.Ask(*this); }, c.Others);
            c.Kept(*this);
            writeProtect(false);
            // Over to the next case without asking.
            info().MustSave = false;
            LayoutModified = false;
        }
    }
}

// "Verwerfen" drops the edits that no file holds: the list connected next is neither asked about nor written at the
// end, and the list edited stays as it is.
TEST_F(WalkQuestions, DiscardedEditsAreNotAskedAboutOrWrittenLater)
{
    walk = QStringLiteral("walk-discard");
    ASSERT_NO_FATAL_FAILURE(connected(true));
    ASSERT_NO_FATAL_FAILURE(unsavedEdits());
    const QString other = DataPath + QStringLiteral("Andere.txt");
    const QByteArray otherBytes = "Vorname\tName\tOrt\r\nOtto\tNorm\tUlm\r\n";
    writeBytes(other, otherBytes);
    runner->File = other;
    runner->Answer = [](QDialog* Dialog) {
        if (auto* window = qobject_cast<TExtDlgWindow*>(Dialog)) {
            if (window->Dialog()->Title() != QStringLiteral("Änderungen nicht gespeichert!"))
                return -1;
            auto* discard = window->findChild<TImgButton*>(QStringLiteral("Btn2"));
            EXPECT_EQ(discard->Caption(), QStringLiteral("Verwerfen"));
            fwktest::TQuestionLeaver leaver(TLeave::Escape);
            leaver.Inside = [discard](QWidget*) { fwktest::clickThroughWindow(discard); };
            return window->exec();
        }
        if (auto* wizard = qobject_cast<TFrmTextImport*>(Dialog)) {
            for (int page = 0; page < 3 && wizard->result() != mrOk; ++page)
                QTest::mouseClick(wizard->BtnWeiter, Qt::LeftButton);
            return wizard->result();
        }
        return -1;
    };
    act("AcSDQuelleVorhanden")->trigger();
    runner->File.clear();
    EXPECT_EQ(takeTitles().filter(QStringLiteral("Änderungen nicht gespeichert!")).size(), 1);
    ASSERT_EQ(info().FileName, other);
    EXPECT_FALSE(info().MustSave);
    // The end asks about the layout only ("Nein"), and writes no list.
    runner->Answer = [](QDialog* Dialog) {
        auto* window = qobject_cast<TExtDlgWindow*>(Dialog);
        return window && window->Dialog()->Title() == QStringLiteral("Änderungen speichern?") ? int(mrNo) : -1;
    };
    act("AcDateiBeenden")->trigger();
    runner->Answer = nullptr;
    EXPECT_EQ(takeTitles().filter(QStringLiteral("Änderungen nicht gespeichert!")), QStringList());
    EXPECT_FALSE(form->isVisible());
    QFile otherFile(other);
    ASSERT_TRUE(otherFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(otherFile.readAll(), otherBytes);
    EXPECT_EQ(listBytes(), Adressen);
    writeProtect(false);
}

// Asked to close twice while a print run goes on (Strg+Q, then Alt+F4): the run ends whole, then the window asks
// once; "Abbrechen" keeps the window and the layout's changes.
TEST_F(WalkQuestions, CloseRequestsDuringAPrintRunAskOnceAfterIt)
{
    walk = QStringLiteral("walk-close-printing");
    ASSERT_NO_FATAL_FAILURE(connected(false));
    QByteArray many = "Vorname\tName\tOrt\r\n";
    for (int i = 0; i < 80; ++i)
        many += "Vorname" + QByteArray::number(i) + "\tName\tOrt\r\n";
    list = DataPath + QStringLiteral("Viele.txt");
    writeBytes(list, many);
    ASSERT_NO_FATAL_FAILURE(connectData(list));
    ASSERT_EQ(info().RecordCount(), 80);
    ASSERT_TRUE(LayoutModified);
    int requests = 0;
    QTimer requester;
    requester.setInterval(0);
    QObject::connect(&requester, &QTimer::timeout, [&] {
        if (info().IsPrinting() && requests < 2 && QApplication::activeModalWidget() == nullptr) {
            ++requests;
            fwktest::requestClose(form.get());
        }
    });
    requester.start();
    QList<bool> askedWhilePrinting;
    const QString pdf = path(QStringLiteral("karten.pdf"));
    runner->File = pdf;
    runner->Answer = [&](QDialog* Dialog) {
        if (auto* print = qobject_cast<TDlgSeriendruck*>(Dialog)) {
            print->RBSingle->setChecked(true);
            return int(mrOk);
        }
        auto* window = qobject_cast<TExtDlgWindow*>(Dialog);
        if (window && window->Dialog()->Title() == QStringLiteral("Änderungen speichern?")) {
            askedWhilePrinting.append(info().IsPrinting());
            return int(mrCancel);
        }
        return -1;
    };
    act("AcSDDrucken")->trigger();
    runner->File.clear();
    ASSERT_GE(requests, 1) << "no close request came during the run";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !askedWhilePrinting.isEmpty(); }, 3000));
    QTest::qWait(300);
    runner->Answer = nullptr;
    requester.stop();
    EXPECT_EQ(askedWhilePrinting, QList<bool>{false});
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(LayoutModified);
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    LayoutModified = false;
}

} // namespace
} // namespace apptest
