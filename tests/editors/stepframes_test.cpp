// Tests of the source and output frames in the image-source dialog: files, clipboard, mail-merge and the output step.
#include "editors/imagesource/dlgbildquelle.h"
#include "editors/imagesource/stepframes.h"

#include "drawing/imagefilter/imageinfos.h"
#include "drawing/images/extclipboard.h"
#include "drawing/images/imagecodecs.h"
#include "drawing/images/imagecache.h"
#include "tests/editors/editors_support.h"
#include "tests/editors/imagesource_support.h"
#include "widgets/buttoncontrols.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"
#include "widgets/paintbox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace imagesourcetest;

namespace {

// Each test runs the real dialog over one or more TImageInfos that play the caller's data. open()
// hands them over, clicks and keys act on the dialog's working copy, and Finish(mrYes, ...) brings
// the result back, so a test can compare the caller before and after. Clipboard content and
// chooser answers have to be in place before the click that uses them.
class SourceFrames : public ::testing::Test {
protected:
    // A test may call this again on the same dialog after Finish or EndRun. The events are
    // processed so that showing and layout are done before a test reads sizes, visibility or the
    // active page.
    void open(const TImageInfos& infos)
    {
        dlg->Prepare(infos);
        dlg->show();
        QApplication::processEvents();
    }
    // The clipboard belongs to the whole process, so without the clear a picture left here would
    // still be on it in the next test.
    void TearDown() override
    {
        dlg->EndRun();
        QGuiApplication::clipboard()->clear();
    }
    // The files lie in the temporary directory and are removed together with the fixture.
    QString writePicture(const QString& name, const QImage& image) const
    {
        const QString path = dir.filePath(name);
        image.save(path, "PNG");
        return path;
    }
    TFraBFOriginal* source() const { return dlg->FraBFOriginal(); }
    // Decodes the stored bytes instead of asking for the edit bitmap, so the tests see what the
    // caller really keeps. The infos must hold a picture, since MemImage() is dereferenced
    // unchecked.
    QImage storedPicture(const TImageInfos& infos) const
    {
        return DecodeImage(infos.OriginalBild()->MemImage()->EncodedBytes()).Image;
    }

    QTemporaryDir dir;
    TScriptedChoosers choosers;
    // Declared last and therefore destroyed first: the choosers and the directory outlive the
    // dialog that uses them.
    std::unique_ptr<TDlgBildQuelle> dlg = std::make_unique<TDlgBildQuelle>();
};

} // namespace

TEST_F(SourceFrames, APastedBitmapIsStoredAsAPngOfItsSize)
{
    // 64 x 48 differs from the caller's old 20 x 20, so a size check alone tells which picture was
    // taken.
    const QImage pasted = QuarterPicture(64, 48);
    QGuiApplication::clipboard()->setImage(pasted);
    TImageInfos caller;
    caller.OriginalBild()->LoadBitmap(QuarterPicture(20, 20));
    // An old name and folder are set so that the test can see both replaced: the name by the
    // clipboard caption, the folder by an empty text.
    caller.OriginalBild()->Datei = QStringLiteral("alt.png");
    caller.OriginalBild()->Pfad = QStringLiteral("/alt/");
    open(caller);
    EXPECT_TRUE(source()->BtnBQZwAblage->isEnabled());
    source()->BtnBQZwAblage->click();
    EXPECT_EQ(source()->TxtBQDatei->text(), QStringLiteral("(über Zwischenablage)"));
    EXPECT_EQ(source()->TxtBQPfad->text(), QString());
    EXPECT_TRUE(dlg->Changed());
    EXPECT_EQ(dlg->WorkingCopy()->OriginalBild()->EditBitmap().size(), pasted.size());
    EXPECT_TRUE(dlg->Finish(mrYes, caller));
    EXPECT_EQ(caller.OriginalBild()->Datei, QStringLiteral("(über Zwischenablage)"));
    EXPECT_EQ(caller.OriginalBild()->Pfad, QString());
    // An assertion that stops the test, because the lines below dereference the stored image.
    ASSERT_NE(caller.OriginalBild()->MemImage(), nullptr);
    EXPECT_EQ(DetectImageKind(caller.OriginalBild()->MemImage()->EncodedBytes()), ikPng);
    const QImage stored = storedPicture(caller);
    EXPECT_EQ(stored.size(), pasted.size());
    // PNG is lossless, so the pixel can be compared exactly.
    EXPECT_EQ(stored.pixel(5, 5), pasted.pixel(5, 5));
    EXPECT_EQ(caller.OutWidth(), 64);
}

TEST_F(SourceFrames, PictureFilesOnTheClipboardGiveTheFirstListed)
{
    const QString a = writePicture(QStringLiteral("a.png"), QuarterPicture(30, 20));
    const QString b = writePicture(QStringLiteral("b.png"), QuarterPicture(50, 40));
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    QStringList listed;
    ASSERT_TRUE(ExtClipboard().GetGraphicFiles(listed));
    ASSERT_EQ(listed.size(), 2);
    TImageInfos caller;
    open(caller);
    EXPECT_TRUE(source()->BtnBQZwAblage->isEnabled());
    source()->BtnBQZwAblage->click();
    // Compared with the first entry of the list rather than with a.png, so the test holds
    // whichever order the clipboard reports. The two sizes, 30 x 20 and 50 x 40, show which file
    // was loaded.
    EXPECT_EQ(source()->TxtBQDatei->text(), QFileInfo(listed.first()).fileName());
    EXPECT_EQ(dlg->WorkingCopy()->OriginalBild()->EditBitmap().size(), QImage(listed.first()).size());
}

TEST_F(SourceFrames, ADiscardedFileChoiceDoesNotReachTheNextPicture)
{
    choosers.Files.push_back(writePicture(QStringLiteral("chosen.png"), QuarterPicture(30, 30)));
    TImageInfos first;
    first.OriginalBild()->LoadBitmap(QuarterPicture(10, 10));
    open(first);
    source()->BtnBQDatei->click();
    EXPECT_EQ(choosers.Titles, QStringList{QStringLiteral("Bilddatei auswählen ...")});
    EXPECT_EQ(source()->TxtBQDatei->text(), QStringLiteral("chosen.png"));
    EXPECT_EQ(dlg->WorkingCopy()->OriginalBild()->EditBitmap().width(), 30);
    // Finishing with mrNo returns false and leaves the caller's picture 10 wide, although the
    // working copy already held the chosen one of 30.
    EXPECT_FALSE(dlg->Finish(mrNo, first));
    EXPECT_EQ(storedPicture(first).width(), 10);

    TImageInfos other;
    other.OriginalBild()->LoadBitmap(QuarterPicture(70, 40));
    other.OriginalBild()->Datei = QStringLiteral("anderes.png");
    const QByteArray before = ChainBytes(other);
    // The same dialog object is used again, so a choice left pending from the first run would show
    // up here as a 30 x 30 picture instead of 70 x 40.
    open(other);
    EXPECT_TRUE(dlg->Finish(mrYes, other));
    EXPECT_EQ(storedPicture(other).size(), QSize(70, 40));
    // Confirming without a change must give back the same bytes, not merely the same picture.
    EXPECT_EQ(ChainBytes(other), before);
}

TEST_F(SourceFrames, AFileThatIsNoPictureIsRefusedWithAMessage)
{
    const QString path = dir.filePath(QStringLiteral("kaputt.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all");
    // Closing flushes the text to disk before the dialog reads the file.
    file.close();
    choosers.Files.push_back(path);
    TImageInfos caller;
    caller.OriginalBild()->LoadBitmap(QuarterPicture(10, 10));
    open(caller);
    QStringList shown;
    // Has to exist before the click, since it answers the message that the click brings up.
    // Comparing the whole list of titles also proves that there was just one message.
    editorstest::TAnswerRunner runner([&](QDialog* d) {
        shown.append(d->windowTitle());
        return int(mrOk);
    });
    source()->BtnBQDatei->click();
    EXPECT_EQ(shown, QStringList{QStringLiteral("Bild nicht lesbar!")});
    EXPECT_FALSE(source()->HasPendingPicture());
    EXPECT_TRUE(dlg->Finish(mrYes, caller));
    EXPECT_EQ(storedPicture(caller).width(), 10);
}

TEST_F(SourceFrames, AMailMergeSourceKeepsItsFieldAndFolder)
{
    TImageInfos caller;
    caller.OriginalBild()->BildQuelle = bqSerDru;
    caller.OriginalBild()->SDFeld = QStringLiteral("Foto");
    caller.OriginalBild()->SDVerz = QStringLiteral("/bilder/gaeste/");
    const QByteArray before = ChainBytes(caller);
    open(caller);
    EXPECT_EQ(source()->PCBildQuelle->ActivePage(), source()->TSSerDruck);
    // The page is active although its tab is hidden: the source kind selects it, not a click on a
    // tab.
    EXPECT_FALSE(source()->TSSerDruck->TabVisible());
    // The field shows the folder without its final slash, while the stored value keeps it. The
    // byte comparison below covers this round trip.
    EXPECT_EQ(source()->TxtBQSerDVerz->text(), QStringLiteral("/bilder/gaeste"));
    EXPECT_TRUE(dlg->Finish(mrYes, caller));
    EXPECT_EQ(caller.OriginalBild()->SDFeld, QStringLiteral("Foto"));
    EXPECT_EQ(caller.OriginalBild()->SDVerz, QStringLiteral("/bilder/gaeste/"));
    EXPECT_EQ(ChainBytes(caller), before);

    // The folder button takes a new folder.
    choosers.Folder = QStringLiteral("/bilder/neu");
    open(caller);
    source()->BtnDQSerDVerzeichnis->click();
    EXPECT_EQ(source()->TxtBQSerDVerz->text(), QStringLiteral("/bilder/neu"));
    EXPECT_TRUE(dlg->Finish(mrYes, caller));
    // The chooser gave "/bilder/neu"; the slash is added on the way back to the caller.
    EXPECT_EQ(caller.OriginalBild()->SDVerz, QStringLiteral("/bilder/neu/"));
}

TEST_F(SourceFrames, GalleryPageShowsNoPictureUntilOneIsChosen)
{
    TImageInfos caller;
    caller.OriginalBild()->LoadBitmap(QuarterPicture(30, 30));
    open(caller);
    source()->PCBildQuelle->TabBar()->setCurrentIndex(1);
    QApplication::processEvents();
    ASSERT_EQ(source()->PCBildQuelle->ActivePage(), source()->TSQVD);
    // The working copy follows the active page, so it is empty here. Returning to the first page
    // brings the 30 wide picture back, so switching pages does not lose it.
    EXPECT_TRUE(dlg->WorkingCopy()->OriginalBild()->EditBitmap().isNull());
    source()->PCBildQuelle->TabBar()->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_EQ(dlg->WorkingCopy()->OriginalBild()->EditBitmap().width(), 30);
}

TEST_F(SourceFrames, WithoutChoosersTheirButtonsAreDisabled)
{
    SetImageSourceServices(nullptr);
    TImageInfos caller;
    open(caller);
    EXPECT_FALSE(source()->BtnBQDatei->isEnabled());
    EXPECT_FALSE(source()->BtnQVDDatei->isEnabled());
    EXPECT_FALSE(source()->BtnDQSerDVerzeichnis->isEnabled());
    dlg->EndRun();
    // The buttons take their state from the services present when the dialog is opened, hence the
    // end of the run and the second open.
    SetImageSourceServices(&choosers);
    open(caller);
    EXPECT_TRUE(source()->BtnBQDatei->isEnabled());
    EXPECT_TRUE(source()->BtnQVDDatei->isEnabled());
}

TEST_F(SourceFrames, OutputFrameShowsMillimetresAndRefusesThickFrames)
{
    TImageInfos caller;
    caller.AusgabeBild()->Rahmen = true;
    // Stored in tenths of a millimetre and shown in millimetres: 25 appears as 2.5, and the 3,0
    // typed below comes back as 30.
    caller.AusgabeBild()->RahmenDicke = 25;
    caller.AusgabeBild()->ImgOutSize = iosFullWidth;
    open(caller);
    TFraBFAusgabe* output = dlg->FraBFAusgabe();
    EXPECT_EQ(output->height(), 185);
    EXPECT_FALSE(output->CPFuellung->isVisible());
    EXPECT_DOUBLE_EQ(output->FIRahmenDicke->Value(), 2.5);
    EXPECT_EQ(output->RGBildFormat->ItemIndex(), int(iosFullWidth));

    QStringList messages;
    editorstest::TAnswerRunner runner([&](QDialog* d) {
        messages.append(d->windowTitle());
        return int(mrOk);
    });
    QLineEdit* edit = output->FIRahmenDicke->Edit();
    edit->setFocus();
    // Selects the old value so that the typed text replaces it; Return then commits the entry and
    // triggers the range check.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("30,1"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Fehlerhafter Wert!")});
    // The text is compared as the template, with its %s places still unfilled.
    EXPECT_EQ(output->MsgRangeError.JoinedInfo(),
              QStringLiteral("Der eingegebene Wert muss\r\nzwischen %s und %s liegen!\r\n"));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("3,0"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(dlg->Finish(mrYes, caller));
    EXPECT_FLOAT_EQ(caller.AusgabeBild()->RahmenDicke, 30.0f);
    EXPECT_EQ(caller.AusgabeBild()->ImgOutSize, iosFullWidth);
}

TEST_F(SourceFrames, PicturesOfTheSourceAndOutputFrames)
{
    TImageInfos caller;
    FillThreeSteps(caller);
    caller.AusgabeBild()->Rahmen = true;
    open(caller);
    SavePicture(editorstest::Picture(*source()), QStringLiteral("source_frame.png"));
    SavePicture(editorstest::Picture(*dlg->FraBFAusgabe()), QStringLiteral("output_frame.png"));
    // Every choice of the picture format as high as its caption needs, and none over the next.
    const TMyRadioGroup* format = dlg->FraBFAusgabe()->RGBildFormat;
    for (int i = 0; i < 5; ++i) {
        const QWidget* choice = format->Button(i);
        SCOPED_TRACE(i);
        EXPECT_GE(choice->height(), choice->sizeHint().height());
        EXPECT_TRUE(format->contentsRect().contains(choice->geometry()));
        if (i > 0) {
            // QRect::bottom() is the last row inside, y + height - 1, so the next choice may start
            // one below it. A button at y 4 with height 20 ends at 23, and the next may begin at
            // 24.
            EXPECT_GE(choice->y(), format->Button(i - 1)->geometry().bottom() + 1);
        }
    }
    EXPECT_LE(format->geometry().bottom(), dlg->FraBFAusgabe()->CPRahmen->y());
    EXPECT_EQ(source()->TxtBQDatei->text(), QStringLiteral("quarters.png"));
    EXPECT_TRUE(source()->RBBildKomplett->isChecked());
}

TEST_F(SourceFrames, APictureChosenInTheDialogShowsTheScaleItIsDrawnAt)
{
    // Opened without a picture ("100%"), then a large one chosen: it is drawn fitted into the box, and the label
    // says at what scale.
    choosers.Files.push_back(writePicture(QStringLiteral("gross.png"), QuarterPicture(3000, 2000)));
    TImageInfos caller;
    open(caller);
    EXPECT_EQ(dlg->TxtZoom->text(), QStringLiteral("100%"));
    source()->BtnBQDatei->click();
    ASSERT_EQ(dlg->WorkingCopy()->OriginalBild()->EditBitmap().width(), 3000);
    // The smaller ratio decides, so that both sides fit. In a box of 300 x 300 the width gives 10
    // % and the height 15 %, so the picture is drawn at 10 %.
    const double fitted = 100 * std::min(dlg->PBBild->width() / 3000.0, dlg->PBBild->height() / 2000.0);
    // Makes sure that the expected scale is far from the initial 100%, so a label that was never
    // updated cannot pass.
    ASSERT_LT(fitted, 50);
    ASSERT_TRUE(dlg->TxtZoom->text().endsWith(QLatin1Char('%')));
    // The percent sign is cut off before the conversion, and the tolerance of 1 leaves room for a
    // label rounded to whole percent.
    EXPECT_NEAR(dlg->TxtZoom->text().chopped(1).toDouble(), fitted, 1.0) << dlg->TxtZoom->text().toStdString();
}
