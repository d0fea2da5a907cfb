// The main window's reading and saving of layout files: messages for files it cannot use, the old-version question
// and its loop, the backup file, templates and the save dialog for new layouts.
#include "tests/app/app_fixtures.h"

#include "app/fwkapplication.h"
#include "app/layoutpreview.h"
#include "app/mainstate.h"
#include "app/openfile/dlgopenfile.h"
#include "app/openfile/fraopenfile.h"
#include "app/openfile/openfileinfos.h"
#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "drawing/imagefilter/bildinfos.h"
#include "drawing/imagefilter/sourcesteps.h"
#include "drawing/images/imagecache.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/objekt/feldobjekt.h"
#include "fields/picture/feldbild.h"
#include "foundation/filer.h"
#include "foundation/hashfiles.h"
#include "foundation/options.h"
#include "foundation/zentral.h"
#include "platform/printer.h"
#include "printui/layoutwindow.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "tests/common/filer_support.h"
#include "tests/common/full_disk.h"
#include "tests/fields/oleobject_support.h"
#include "widgets/colorset.h"
#include "widgets/extdialog.h"
#include "widgets/modalresults.h"

#include <QAction>
#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace apptest {
namespace {

struct LayoutFileWindowTest : MainWindowTest {
    QString fixture;
    // A portrait card whose fields end too early: its card is read before the damage shows.
    QString damaged;
    void SetUp() override
    {
        MainWindowTest::SetUp();
        fixture = writeLayout(QStringLiteral("Beispiel"), kaA4_A5_KlappHoch, 4);
        damaged = writeLayout(QStringLiteral("Kaputt"), kaA4_A4_Hochformat, 3);
        QFile cut(damaged);
        ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
        ASSERT_TRUE(cut.resize(cut.size() - 20));
        cut.close();
        makeForm();
        start({QStringLiteral("FWK5_Main"), fixture});
        ASSERT_EQ(form->FelderList()->Count(), 4);
        runner->Titles.clear();
        runner->Texts.clear();
    }
    // A file of the filer's values: a string and two integers.
    QString craft(const QString& Name, const QString& Magic, int32_t A, int32_t B)
    {
        QFile file(path(Name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        TWriter writer(&file);
        writer.WriteString(Magic);
        writer.WriteInteger(A);
        writer.WriteInteger(B);
        writer.FlushBuffer();
        return file.fileName();
    }
    QByteArray digest(const QString& File)
    {
        QFile file(File);
        file.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5);
    }
};

TEST_F(LayoutFileWindowTest, FilesItCannotUseAreToldAndLeaveTheOpenLayoutAsItWas)
{
    QFile text(path(QStringLiteral("Text.fwl")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Liebe Grüße\nvon allen\n");
    text.close();

    // What the user has done in the open layout: zoomed in, picked a field and centred it in its area.
    form->Action(QStringLiteral("MIZoom400"))->trigger();
    TFeldBasis* const picked = form->FelderList()->GetFeld(0);
    EditHelper->AddSelBuffer(picked, true);
    picked->SetSelected(true);
    AktFeld = picked;
    form->CheckItems();
    form->Action(QStringLiteral("AcPosBereichHCenter"))->trigger();
    // A picture beside the fields, and a mail-merge source.
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkMagenta);
    const auto* bild =
        place(new TFeldBild(photo, picked->Bereich(), form->LWPreview->Preview(), 0, 0), 600, 300, 200, 150);
    const TMemoryImage* const image = bild->BildInfos()->OriginalBild()->MemImage();
    ASSERT_NE(image, nullptr);
    const auto cached = [] {
        QList<const TMemoryImage*> images;
        for (int i = 0; i < ImageCache().Count(); ++i)
            images.append(ImageCache().Images(i));
        return images;
    };
    const QList<const TMemoryImage*> pictures = cached();
    TSeriendruckInfo& info = GetSeriendruckInfo();
    info.FileType = sdft_Text;
    info.FileName = path(QStringLiteral("Adressen.txt"));
    const QStringList steps = undoTexts();
    ASSERT_FALSE(steps.isEmpty());
    ASSERT_TRUE(form->Action(QStringLiteral("AcEditUndo"))->isEnabled());
    LayoutModified = false;
    QList<TFeldBasis*> fields;
    for (int i = 0; i < form->FelderList()->Count(); ++i)
        fields.append(form->FelderList()->GetFeld(i));
    const TPrinterOrientation orientation = OrvPrinters::Printer()->Orientation();
    const TUserColors colours = UserColors();
    struct Case {
        QString File;
        QString Title;
        QString Reason;
    };
    const QList<Case> cases{
        {craft(QStringLiteral("Neuer.fwl"), TLayoutFile::Magic(), 19, 38), QStringLiteral("Falsche Layout-Version"),
         QStringLiteral("Grund: Die Datei wurde von einer höheren Programmversion erzeugt!")},
        {craft(QStringLiteral("Fremd.fwl"), QStringLiteral("@@ZLM-ZLL@@"), 19, 37),
         QStringLiteral("Falsche Layout-Version"),
         QStringLiteral("Grund: Die angegeben Datei ist keine Festwerk-Layoutdatei!")},
        {text.fileName(), QStringLiteral("Fehler in Layout-Datei!"),
         QStringLiteral("Vermutlich ist die Datei beschädigt.")},
        {path(QStringLiteral("Fehlt.fwl")), QStringLiteral("Fehler beim Öffnen!"),
         QStringLiteral("Die Datei existiert nicht.")},
        {damaged, QStringLiteral("Fehler in Layout-Datei!"), QStringLiteral("Vermutlich ist die Datei beschädigt.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        runner->Titles.clear();
        runner->Texts.clear();
        EXPECT_FALSE(form->OpenLayout(c.File));
        ASSERT_EQ(runner->Titles, QStringList{c.Title});
        EXPECT_TRUE(runner->Texts.first().contains(c.Reason)) << qPrintable(runner->Texts.first());
        // The layout that was open is open as before: the same fields, the pick, the undo steps and the view.
        QList<TFeldBasis*> now;
        for (int i = 0; i < form->FelderList()->Count(); ++i)
            now.append(form->FelderList()->GetFeld(i));
        EXPECT_EQ(now, fields);
        EXPECT_EQ(AktFeld, picked);
        EXPECT_TRUE(picked->Selected());
        EXPECT_EQ(undoTexts(), steps);
        EXPECT_TRUE(form->Action(QStringLiteral("AcEditUndo"))->isEnabled());
        EXPECT_EQ(form->LWPreview->Zoom(), 400);
        EXPECT_EQ(form->Karte()->KartenArt(), kaA4_A5_KlappHoch);
        EXPECT_EQ(OrvPrinters::Printer()->Orientation(), orientation);
        EXPECT_EQ(UserColors(), colours);
        EXPECT_EQ(bild->BildInfos()->OriginalBild()->MemImage(), image);
        EXPECT_EQ(cached(), pictures);
        EXPECT_EQ(info.FileType, sdft_Text);
        EXPECT_EQ(info.FileName, path(QStringLiteral("Adressen.txt")));
        EXPECT_EQ(LayoutName, QStringLiteral("Beispiel"));
        EXPECT_EQ(LayoutFileBase, path(QStringLiteral("Beispiel")));
        EXPECT_FALSE(LayoutModified);
    }
    EXPECT_EQ(form->Karte()->KartenArt(), kaA4_A5_KlappHoch);
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(": Beispiel"))) << qPrintable(form->windowTitle());
    // Without a layout open, a file it cannot use leaves the empty layout.
    form->ClearLayout();
    form->Karte()->SetDefault(kaUnbekannt);
    LayoutName.clear();
    LayoutFileBase.clear();
    EXPECT_FALSE(form->OpenLayout(text.fileName()));
    EXPECT_EQ(form->Karte()->KartenArt(), kaUnbekannt);
    EXPECT_EQ(form->FelderList()->Count(), 0);
    EXPECT_TRUE(LayoutName.isEmpty());
    // The file given before is still the newest in the history, kept under its full name.
    EXPECT_EQ(GetProgOptionen().HistoryFileName(0), path(QStringLiteral("Beispiel.fwl")));
}

TEST_F(LayoutFileWindowTest, OldVersionQuestionAndItsOtherNameLoop)
{
    FileProgVersion = 18;
    const QByteArray before = digest(fixture);
    // "Mit anderem Namen ...", the same file again, then "Abbrechen".
    QList<int> answers{2, 3};
    runner->File = fixture;
    runner->Answer = [&answers](QDialog* Dialog) {
        return Dialog->windowTitle() == QStringLiteral("Warnung!") ? answers.takeFirst() : -1;
    };
    EXPECT_FALSE(form->SaveLayout(false));
    EXPECT_EQ(runner->Titles, (QStringList{QStringLiteral("Warnung!"), QStringLiteral("Speichern unter ..."),
                                           QStringLiteral("Warnung!")}));
    EXPECT_TRUE(runner->Texts.first().contains(QLatin1Char('"') + fixture + QLatin1Char('"')));
    EXPECT_EQ(digest(fixture), before);

    // "Ja, speichern" writes, and the question does not come again.
    runner->Titles.clear();
    answers = {1};
    EXPECT_TRUE(form->SaveLayout(false));
    EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Warnung!")});
    EXPECT_EQ(FileProgVersion, 19);
    runner->Titles.clear();
    EXPECT_TRUE(form->SaveLayout(false));
    EXPECT_TRUE(runner->Titles.isEmpty());
}

TEST_F(LayoutFileWindowTest, BackupFileOnlyWithTheOption)
{
    const QString backup = path(QStringLiteral("Beispiel.fwbak"));
    GetProgOptionen().BackupFile = false;
    EXPECT_TRUE(form->SaveLayout(false));
    EXPECT_FALSE(QFileInfo::exists(backup));
    GetProgOptionen().BackupFile = true;
    const QByteArray first = digest(fixture);
    addField(800, 800);
    EXPECT_TRUE(form->SaveLayout(false));
    EXPECT_EQ(digest(backup), first);
    // Without the option an existing backup stays as it was.
    const QByteArray kept = digest(backup);
    GetProgOptionen().BackupFile = false;
    addField(900, 900);
    EXPECT_TRUE(form->SaveLayout(false));
    EXPECT_EQ(digest(backup), kept);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Beispiel.~fwl"))));
    // What was saved opens again with its fields.
    EXPECT_TRUE(form->OpenLayout(fixture));
    EXPECT_EQ(form->FelderList()->Count(), 6);
}

// Opening a layout removes what killed saves left in its folder: temporary files of any layout there, empty or
// cut off, and a backup's second name. Files that only look alike stay.
TEST_F(LayoutFileWindowTest, OpeningALayoutRemovesWhatKilledSavesLeftInItsFolder)
{
    const QString other = writeLayout(QStringLiteral("Zweites"), kaA4_A4_Hochformat, 2);
    QFile whole(fixture);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const QList<std::pair<QString, QByteArray>> files{
        {QStringLiteral("Beispiel.~fwl"), bytes.left(bytes.size() / 2)},
        {QStringLiteral("Karte.~fwl"), QByteArray()},
        {QStringLiteral("Karte.~fwbak"), bytes},
        {QStringLiteral("Karte.~fwl.txt"), QByteArray("Notizen")},
    };
    for (const auto& [name, content] : files) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    ASSERT_TRUE(form->OpenLayout(other));
    EXPECT_EQ(form->FelderList()->Count(), 2);
    EXPECT_TRUE(runner->Titles.isEmpty()) << qPrintable(runner->Titles.join(u'|'));
    for (const auto& [name, content] : files)
        EXPECT_EQ(QFileInfo::exists(path(name)), name.endsWith(QStringLiteral(".txt"))) << qPrintable(name);
    EXPECT_TRUE(QFileInfo::exists(fixture));
}

// Object fields are no longer saved: a save that leaves some out says so and how many; the card keeps showing them
// until it is opened again, without them.
TEST_F(LayoutFileWindowTest, ASaveThatLeavesObjectFieldsOutSaysSo)
{
    for (float x : {400.0f, 900.0f}) {
        auto* feld = new TFeldObjekt(form->Karte()->GetBereich(stSeite1), form->LWPreview->Preview(), x, 400);
        feld->SetWidth(300);
        feld->SetHeight(200);
        feld->SetObjekt(oletest::framed(oletest::compoundFile("Paket", "Package")));
        feld->SetIstNeu(false);
        form->FelderList()->Add(feld);
        form->FelderList()->AddToLayer(feld);
    }
    ASSERT_TRUE(form->SaveLayout(false));
    ASSERT_EQ(runner->Titles, QStringList{QStringLiteral("Objekt-Felder nicht gespeichert")});
    EXPECT_TRUE(runner->Texts[0].contains(QStringLiteral("\"Beispiel\""))) << runner->Texts[0].toStdString();
    EXPECT_TRUE(runner->Texts[0].contains(QStringLiteral("(Anzahl: 2)"))) << runner->Texts[0].toStdString();
    EXPECT_TRUE(runner->Texts[0].contains(QStringLiteral("nicht mehr unterstützt!")));
    EXPECT_EQ(form->FelderList()->Count(), 6);
    EXPECT_FALSE(LayoutModified);
    EXPECT_TRUE(form->OpenLayout(fixture));
    EXPECT_EQ(form->FelderList()->Count(), 4);
    // A layout without object fields saves without a word.
    runner->Titles.clear();
    EXPECT_TRUE(form->SaveLayout(false));
    EXPECT_TRUE(runner->Titles.isEmpty());
}

// "Speichern unter ..." onto a disk that takes nothing: the message names the file that was not saved and why (a
// full disk as such); the window keeps the name it had, nothing half-written is left, and saving under the old
// name still works.
TEST_F(LayoutFileWindowTest, SaveAsOntoAFullDiskKeepsTheNameAndSaysWhy)
{
    const QString title = form->windowTitle();
    addField(800, 800);
    // The command as the user gives it: what it raises would reach the program's handler, as the application
    // passes it.
    const auto saveAs = [this](const QString& File) {
        runner->File = File;
        runner->Titles.clear();
        runner->Texts.clear();
        try {
            form->Action(QStringLiteral("AcDateiSpeichernUnter"))->trigger();
        } catch (...) {
            AppException(std::current_exception());
        }
        runner->File.clear();
    };
    // A new file: there is no earlier file to speak of.
    const auto told = [](const QString& File, const char* Reason) {
        return QStringLiteral("Das Layout wurde nicht in der Datei \"%1\" gespeichert.\r\n\r\n%2")
            .arg(File, QString::fromUtf8(Reason));
    };
    {
        fwktest::TFileSizeLimit limit(100);
        saveAs(path(QStringLiteral("Anders.fwl")));
    }
    EXPECT_EQ(runner->Titles,
              (QStringList{QStringLiteral("Speichern unter ..."), QStringLiteral("Fehler beim Speichern!")}));
    EXPECT_EQ(
        runner->Texts.value(1).trimmed().toStdString(),
        told(path(QStringLiteral("Anders.fwl")), "Beim Schreiben der Datei ist ein Fehler aufgetreten.").toStdString());
    EXPECT_EQ(form->windowTitle(), title);
    EXPECT_EQ(LayoutName, QStringLiteral("Beispiel"));
    EXPECT_TRUE(LayoutModified);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Anders.fwl"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Anders.~fwl"))));
    EXPECT_TRUE(form->isEnabled());

    const fwktest::TTmpfs disk("256k");
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a tmpfs is not allowed here; the disk-full message is not tested";
    disk.FillUp();
    runner->Answer = [this](QDialog* Dialog) {
        if (qobject_cast<TExtDlgWindow*>(Dialog))
            savePng(*Dialog, QStringLiteral("save_as_full_disk_message.png"));
        return -1;
    };
    saveAs(disk.Path() + QStringLiteral("Anders.fwl"));
    runner->Answer = nullptr;
    EXPECT_EQ(runner->Texts.value(1).trimmed().toStdString(),
              told(disk.Path() + QStringLiteral("Anders.fwl"), "Der Datenträger ist voll.").toStdString());
    EXPECT_EQ(fwktest::folderEntries(disk.Path()), QStringList({QStringLiteral("Füllung")}));
    EXPECT_EQ(form->windowTitle(), title);
    EXPECT_EQ(LayoutFileBase, path(QStringLiteral("Beispiel")));
    // Saving goes on under the name the window shows.
    EXPECT_TRUE(form->SaveLayout(false));
    EXPECT_FALSE(LayoutModified);
    EXPECT_TRUE(form->OpenLayout(fixture));
    EXPECT_EQ(form->FelderList()->Count(), 5);
}

// "Speichern" of a layout whose disk has filled up since, and of one whose folder has become read-only: the message
// says which file and why, the layout stays changed, the file and its backup as they were, and no temporary file
// is left on the disk.
TEST_F(LayoutFileWindowTest, ASaveThatFailsLeavesTheOldFileAndNothingHalfWritten)
{
    const fwktest::TTmpfs disk("512k");
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    runner->File = disk.Path() + QStringLiteral("Karte.fwl");
    form->Action(QStringLiteral("AcDateiSpeichernUnter"))->trigger();
    runner->File.clear();
    const QString file = disk.Path() + QStringLiteral("Karte.fwl");
    ASSERT_TRUE(QFileInfo::exists(file));
    ASSERT_EQ(LayoutFileBase, disk.Path() + QStringLiteral("Karte"));
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QStringList entries = fwktest::folderEntries(disk.Path());
    disk.FillUp();
    addField(900, 900);
    ASSERT_TRUE(LayoutModified);
    runner->Titles.clear();
    runner->Texts.clear();
    EXPECT_FALSE(form->SaveLayout(false));
    EXPECT_EQ(runner->Titles, QStringList({QStringLiteral("Fehler beim Speichern!")}));
    const QString text = runner->Texts.value(0);
    EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(file))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Der Datenträger ist voll."))) << qPrintable(text);
    EXPECT_TRUE(LayoutModified);
    EXPECT_TRUE(form->isEnabled());
    QStringList left = fwktest::folderEntries(disk.Path());
    left.removeAll(QStringLiteral("Füllung"));
    EXPECT_EQ(left, entries) << "no .~fwl stays";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();

    // A folder the program may not write to any more: read-only, as a remounted disk is.
    QFile::remove(disk.Path() + QStringLiteral("Füllung"));
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(disk.Path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
              0);
    runner->Titles.clear();
    runner->Texts.clear();
    EXPECT_FALSE(form->SaveLayout(false));
    ASSERT_EQ(runner->Titles, QStringList({QStringLiteral("Fehler beim Speichern!")}));
    EXPECT_TRUE(runner->Texts.value(0).contains(QStringLiteral("Der Datenträger ist schreibgeschützt.")))
        << qPrintable(runner->Texts.value(0));
    EXPECT_TRUE(runner->Texts.value(0).contains(file));
    EXPECT_TRUE(LayoutModified);
    ::mount(nullptr, QFile::encodeName(disk.Path()).constData(), nullptr, MS_REMOUNT, nullptr);
}

// A disk that fills up in the middle of a write: the system takes part of it and answers the rest with "no space
// left", which the message names, for a new file and for one saved before; only the latter has an earlier file
// that stays as it was.
TEST_F(LayoutFileWindowTest, ADiskThatFillsUpWithinAWriteIsToldAsFull)
{
    const fwktest::TTmpfs disk("512k");
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    const QString existing = disk.Path() + QStringLiteral("Karte.fwl");
    runner->File = existing;
    form->Action(QStringLiteral("AcDateiSpeichernUnter"))->trigger();
    runner->File.clear();
    ASSERT_TRUE(QFileInfo::exists(existing));
    ASSERT_GT(QFileInfo(existing).size(), 4096) << "more than the room left below";
    const QByteArray before = digest(existing);
    // One page of room: the first write goes in only in part.
    disk.FillUp(4096);
    addField(900, 900);
    struct TCase {
        const char* Name;
        bool Earlier;
    };
    for (const TCase& c : {TCase{"Karte.fwl", true}, TCase{"Neu.fwl", false}}) {
        SCOPED_TRACE(c.Name);
        const QString file = disk.Path() + QString::fromUtf8(c.Name);
        runner->Titles.clear();
        runner->Texts.clear();
        if (c.Earlier) {
            EXPECT_FALSE(form->SaveLayout(false));
        } else {
            runner->File = file;
            form->Action(QStringLiteral("AcDateiSpeichernUnter"))->trigger();
            runner->File.clear();
        }
        ASSERT_EQ(runner->Titles.value(runner->Titles.size() - 1), QStringLiteral("Fehler beim Speichern!"));
        const QString text = runner->Texts.value(runner->Texts.size() - 1).trimmed();
        const QString told = QStringLiteral("Das Layout wurde nicht in der Datei \"%1\" gespeichert.\r\n\r\n"
                                            "Der Datenträger ist voll.")
                                 .arg(file)
                             + (c.Earlier ? QStringLiteral("\r\n\r\nDie bisherige Datei ist unverändert.") : QString());
        EXPECT_EQ(text.toStdString(), told.toStdString());
        EXPECT_TRUE(LayoutModified);
    }
    EXPECT_EQ(digest(existing), before);
    EXPECT_FALSE(QFileInfo::exists(disk.Path() + QStringLiteral("Neu.fwl")));
    EXPECT_EQ(LayoutFileBase, disk.Path() + QStringLiteral("Karte"));
}

// A layout the user made read-only (mode 444) is never replaced, by "Speichern" nor by "Speichern unter" onto it,
// whoever saves: the message says so, its bytes, its mode and its backup stay as they were.
TEST_F(LayoutFileWindowTest, AWriteProtectedLayoutIsToldAndNeverReplaced)
{
    GetProgOptionen().BackupFile = true;
    const QString backup = path(QStringLiteral("Beispiel.fwbak"));
    const QByteArray bytes = digest(fixture);
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(fixture, readOnly));
    const QFileDevice::Permissions mode = QFile::permissions(fixture);
    addField(800, 800);
    const QString told = QStringLiteral("Das Layout wurde nicht in der Datei \"%1\" gespeichert.\r\n\r\n"
                                        "Die Datei ist schreibgeschützt.\r\n\r\nDie bisherige Datei ist unverändert.")
                             .arg(fixture);
    for (const bool saveAs : {false, true}) {
        SCOPED_TRACE(saveAs);
        runner->Titles.clear();
        runner->Texts.clear();
        if (saveAs) {
            runner->File = fixture;
            form->Action(QStringLiteral("AcDateiSpeichernUnter"))->trigger();
            runner->File.clear();
        } else {
            EXPECT_FALSE(form->SaveLayout(false));
        }
        ASSERT_EQ(runner->Titles.value(runner->Titles.size() - 1), QStringLiteral("Fehler beim Speichern!"));
        EXPECT_EQ(runner->Texts.value(runner->Texts.size() - 1).trimmed().toStdString(), told.toStdString());
        EXPECT_TRUE(LayoutModified);
        EXPECT_EQ(digest(fixture), bytes);
        EXPECT_EQ(QFile::permissions(fixture), mode);
        EXPECT_FALSE(QFileInfo::exists(backup));
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Beispiel.~fwl"))));
    }
    // Made writable again, it saves.
    ASSERT_TRUE(QFile::setPermissions(fixture, readOnly | QFileDevice::WriteOwner));
    EXPECT_TRUE(form->SaveLayout(false));
    EXPECT_NE(digest(fixture), bytes);
}

// The history's drop-down offers the layouts used before, not the one that is open, each once (a layout is named
// without its extension when opened and with it when saved); a click opens it.
TEST_F(LayoutFileWindowTest, TheHistoryMenuOffersTheOtherLayoutsOnceAndOpensThem)
{
    const auto offered = [this] {
        QStringList names;
        for (const QAction* item : form->PMHistory->actions())
            names << item->text();
        return names.join(QLatin1Char(' ')).toStdString();
    };
    // Both fixtures were saved, then Beispiel came from the command line and is open.
    EXPECT_EQ(offered(), "Kaputt");
    runner->File = path(QStringLiteral("Zweit"));
    ASSERT_TRUE(form->SaveLayout(true));
    EXPECT_EQ(offered(), "Beispiel Kaputt");
    // A new layout: all are offered, the newest first.
    runner->Kind = kaA4_A4_Querformat;
    form->AcDateiNeuExecute();
    EXPECT_EQ(offered(), "Zweit Beispiel Kaputt");
    EXPECT_EQ(form->TBDateiOeffnen->menu(), form->PMHistory);
    // Opening one from the menu puts it first and leaves it out.
    form->PMHistory->actions().at(1)->trigger();
    EXPECT_EQ(LayoutName, QStringLiteral("Beispiel"));
    EXPECT_EQ(offered(), "Zweit Kaputt");
    // A layout this program never saved stands in the history as a file the next start finds again.
    const QString fremd = path(QStringLiteral("Fremd.fwl"));
    ASSERT_TRUE(QFile::copy(fixture, fremd));
    ASSERT_TRUE(form->OpenLayout(fremd));
    EXPECT_EQ(GetProgOptionen().HistoryFileName(0), fremd);
    EXPECT_EQ(offered(), "Beispiel Zweit Kaputt");
}

// An entry taken out of the history in the open dialog leaves the drop-down too, also when the dialog is cancelled:
// the entries after it move up, and a click must never open another file than the one it names.
TEST_F(LayoutFileWindowTest, AnEntryRemovedInTheOpenDialogLeavesTheHistoryMenu)
{
    const QString dritt = writeLayout(QStringLiteral("Dritt"), kaA4_A4_Hochformat, 2);
    ASSERT_TRUE(form->OpenLayout(fixture));
    const auto offered = [this] {
        QStringList names;
        for (const QAction* item : form->PMHistory->actions())
            names << item->text();
        return names.join(QLatin1Char(' ')).toStdString();
    };
    ASSERT_EQ(offered(), "Dritt Kaputt");
    runner->Answer = [&](QDialog* Dialog) {
        auto* open = qobject_cast<TDlgOpenFile*>(Dialog);
        if (!open)
            return -1;
        open->ShowHistory();
        for (int i = 0; i < open->Tiles()->FrameCount(); ++i)
            if (open->Tiles()->Frame(i)->FileInfo()->Fullname() == dritt) {
                open->RemoveFrame(open->Tiles()->Frame(i));
                break;
            }
        return int(mrNo); // "Abbrechen"
    };
    EXPECT_FALSE(form->OpenLayout(QString()));
    runner->Answer = nullptr;
    EXPECT_FALSE(GetProgOptionen().History().HasFile(dritt));
    EXPECT_EQ(offered(), "Kaputt");

    // Taken out elsewhere while the menu stood: its item opens nothing and the menu is made anew.
    ASSERT_TRUE(form->OpenLayout(dritt));
    ASSERT_TRUE(form->OpenLayout(fixture));
    ASSERT_EQ(offered(), "Dritt Kaputt");
    GetProgOptionen().HistoryDelete(dritt);
    runner->Titles.clear();
    form->PMHistory->actions().at(0)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(LayoutName, QStringLiteral("Beispiel"));
    EXPECT_TRUE(runner->Titles.isEmpty()) << runner->Titles.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(offered(), "Kaputt");
}

TEST_F(LayoutFileWindowTest, NewLayoutAsksForANameAndTemplatesStayOutOfTheHistory)
{
    runner->Kind = kaA4_A4_Querformat;
    form->AcDateiNeuExecute();
    runner->Titles.clear();
    EXPECT_FALSE(form->SaveLayout(false)); // the save dialog, cancelled
    EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Speichern unter ...")});
    runner->File = path(QStringLiteral("Quer"));
    EXPECT_TRUE(form->SaveLayout(false));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Quer.fwl"))));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Festwerk 5.01 - DIN A4 Querformat: Quer"));
    EXPECT_EQ(GetProgOptionen().HistoryFileName(0), path(QStringLiteral("Quer.fwl")));

    QFile file(fixture);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QBuffer stream;
    stream.setData(file.readAll());
    stream.open(QIODevice::ReadOnly);
    EXPECT_TRUE(form->ReadLayout(stream, QStringLiteral("Vorlage.fwl"), true));
    EXPECT_EQ(form->FelderList()->Count(), 4);
    EXPECT_EQ(GetProgOptionen().HistoryFileName(0), path(QStringLiteral("Quer.fwl")));
}

// A layout is read twice from where its stream stands (once beside the open layout, then into it): from a file or
// buffer without holding it whole, from a stream that cannot go back after taking it into memory; a damaged one
// leaves the open layout as it was either way.
TEST_F(LayoutFileWindowTest, LayoutsAreReadFromWhereTheirStreamStands)
{
    const auto bytesOf = [](const QString& Name) {
        QFile file(Name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const QByteArray good = bytesOf(fixture), bad = bytesOf(damaged);
    for (bool oneWay : {false, true}) {
        for (bool whole : {true, false}) {
            const QByteArray bytes = whole ? good : bad;
            QBuffer buffer;
            // Bytes before the layout, which the buffer has passed already.
            buffer.setData(QByteArray("abc") + bytes);
            buffer.open(QIODevice::ReadOnly);
            buffer.seek(3);
            fwktest::TSequentialBytes pipe(bytes);
            QIODevice& stream = oneWay ? static_cast<QIODevice&>(pipe) : buffer;
            runner->Texts.clear();
            EXPECT_EQ(form->ReadLayout(stream, QStringLiteral("Strom.fwl"), true), whole)
                << "one way " << oneWay << ", whole " << whole;
            EXPECT_EQ(form->FelderList()->Count(), 4) << "one way " << oneWay << ", whole " << whole;
            EXPECT_EQ(runner->Texts.isEmpty(), whole) << "one way " << oneWay << ", whole " << whole;
        }
    }
}

TEST_F(LayoutFileWindowTest, PreviewPictureForTheOpenDialog)
{
    // Half the front's size: one pixel covers 0.2 mm of the panel (half an A4 sheet); the fields show on white.
    const QImage preview = ReadLayoutPreviewImage(fixture);
    const TFWKBereich* front = form->Karte()->GetBereich(stSeite1);
    ASSERT_EQ(preview.size(), QSize(int(std::nearbyint(front->Breite() / 2)), int(std::nearbyint(front->Hoehe() / 2))));
    EXPECT_EQ(preview.size(), QSize(742, 1050));
    EXPECT_EQ(preview.pixelColor(730, 1040), QColor(Qt::white));
    int coloured = 0;
    for (int y = 0; y < preview.height(); y += 5)
        for (int x = 0; x < preview.width(); x += 5)
            coloured += preview.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
    EXPECT_GT(coloured, 100);

    TImageFileInfo tile(nullptr, fixture);
    tile.CreateImage();
    EXPECT_EQ(tile.ImageState(), bfisCreated);
    EXPECT_EQ(tile.Image().size(), QSize(150, 150));

    QFile text(path(QStringLiteral("Text.fwl")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Kein Layout");
    text.close();
    const QString old = craft(QStringLiteral("Alt.fwl"), TLayoutFile::Magic(), 12, 0);
    for (const QString& file : {text.fileName(), old, path(QStringLiteral("Fehlt.fwl"))}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(ReadLayoutPreviewImage(file).isNull());
        TImageFileInfo none(nullptr, file);
        CreateLayoutThumbnail(none);
        EXPECT_EQ(none.ImageState(), bfisNoImage);
    }
}

TEST_F(LayoutFileWindowTest, MovedDataFileIsFoundInTheDataFolder)
{
    GetSeriendruckInfo().FileType = sdft_Text;
    GetSeriendruckInfo().FileName = path(QStringLiteral("weg/adressen.txt"));
    ASSERT_TRUE(form->SaveLayout(false));
    QFile moved(DataPath + QStringLiteral("adressen.txt"));
    ASSERT_TRUE(moved.open(QIODevice::WriteOnly));
    moved.write("Name\tOrt\nAnna\tBonn\n");
    moved.close();
    // Not taking the moved file leaves the list missing: the layout opens without it and says so.
    const QStringList notTaken{QStringLiteral("Seriendruck-Datei nicht gefunden!"),
                               QStringLiteral("Datenquelle nicht gefunden!")};
    const QStringList taken{QStringLiteral("Seriendruck-Datei nicht gefunden!")};
    for (const auto& [answer, name, modified, titles] :
         {std::tuple{7, path(QStringLiteral("weg/adressen.txt")), false, notTaken},
          std::tuple{6, moved.fileName(), true, taken}}) {
        SCOPED_TRACE(answer);
        runner->Titles.clear();
        runner->Result = answer;
        ASSERT_TRUE(form->OpenLayout(fixture));
        EXPECT_EQ(runner->Titles, titles);
        EXPECT_EQ(GetSeriendruckInfo().FileName, name);
        EXPECT_EQ(LayoutModified, modified);
    }
}

// A file-like stream that counts the bytes it hands out.
class ReadCountingBuffer : public QBuffer {
public:
    qint64 Handed = 0;

protected:
    qint64 readData(char* Data, qint64 Max) override
    {
        const qint64 n = QBuffer::readData(Data, Max);
        Handed += std::max<qint64>(n, 0);
        return n;
    }
};

// A layout is read twice (beside the open layout to check it, then into it), its pictures' bytes only once: the
// check passes over them with their lengths checked, so a picture cut short still leaves the open layout as it
// was, from a file as from a stream that cannot go back.
TEST_F(LayoutFileWindowTest, PictureBytesAreReadOnceAndAPictureCutShortLeavesTheOpenLayout)
{
    // Noise, which no picture encoding makes much smaller.
    QImage noise(400, 300, QImage::Format_RGB32);
    quint32 state = 1;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            noise.setPixel(x, y, 0xFF000000u | (state >> 8));
        }
    TFeldBasis* const first = form->FelderList()->GetFeld(0);
    place(new TFeldBild(noise, first->Bereich(), form->LWPreview->Preview(), 0, 0), 600, 300, 200, 150);
    runner->File = path(QStringLiteral("Foto.fwl"));
    ASSERT_TRUE(form->SaveLayout(true));
    runner->File.clear();
    QFile file(path(QStringLiteral("Foto.fwl")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto picture = [this]() -> const TMemoryImage* {
        for (int i = 0; i < form->FelderList()->Count(); ++i)
            if (auto* bild = dynamic_cast<TFeldBild*>(form->FelderList()->GetFeld(i)))
                return bild->BildInfos()->OriginalBild()->MemImage();
        return nullptr;
    };
    ASSERT_NE(picture(), nullptr);
    const QByteArray encoded = picture()->EncodedBytes();
    ASSERT_GT(encoded.size(), bytes.size() / 2);

    ReadCountingBuffer stream;
    stream.setData(bytes);
    stream.open(QIODevice::ReadOnly);
    ASSERT_TRUE(form->ReadLayout(stream, path(QStringLiteral("Foto.fwl")), false));
    EXPECT_EQ(form->FelderList()->Count(), 5);
    // Twice the file less the picture, and a little read ahead; both reads whole would be twice the file.
    EXPECT_LT(stream.Handed, 2 * bytes.size() - encoded.size() + 64 * 1024);
    ASSERT_NE(picture(), nullptr);
    EXPECT_EQ(picture()->EncodedBytes(), encoded);
    EXPECT_EQ(picture()->CreateBitmap().Image.size(), noise.size());

    const qsizetype at = bytes.indexOf(encoded.mid(1000, 64));
    ASSERT_GT(at, 0);
    const QByteArray cut = bytes.left(at + 1000);
    QList<TFeldBasis*> fields;
    for (int i = 0; i < form->FelderList()->Count(); ++i)
        fields.append(form->FelderList()->GetFeld(i));
    for (bool oneWay : {false, true}) {
        SCOPED_TRACE(oneWay ? "one way" : "file");
        QBuffer buffer;
        buffer.setData(cut);
        buffer.open(QIODevice::ReadOnly);
        fwktest::TSequentialBytes pipe(cut);
        runner->Titles.clear();
        runner->Texts.clear();
        EXPECT_FALSE(
            form->ReadLayout(oneWay ? static_cast<QIODevice&>(pipe) : buffer, path(QStringLiteral("Kurz.fwl")), false));
        EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Fehler in Layout-Datei!")});
        QList<TFeldBasis*> now;
        for (int i = 0; i < form->FelderList()->Count(); ++i)
            now.append(form->FelderList()->GetFeld(i));
        EXPECT_EQ(now, fields);
        ASSERT_NE(picture(), nullptr);
        EXPECT_EQ(picture()->EncodedBytes(), encoded);
        EXPECT_EQ(LayoutName, QStringLiteral("Foto"));
    }
}

} // namespace
} // namespace apptest
