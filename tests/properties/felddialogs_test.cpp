// The image, line, graphic, OLE and frame field dialogs: one step per accepted change that undoes to the record
// before, nothing on discard, and where each departs from the shared protocol.
#include "tests/properties/dlgfeld_fixtures.h"
#include "tests/properties/objectframes_fixtures.h"
#include "tests/fields/oleobject_support.h"

#include "drawing/images/extclipboard.h"
#include "drawing/imagefilter/bildinfos.h"
#include "editors/fill/frafuellung3.h"
#include "editors/imagesource/imagesourceservices.h"
#include "fields/lines/feldlinie.h"
#include "fills/fillinfo.h"
#include "fills/lines/lineinfo.h"
#include "fields/objekt/feldobjekt.h"
#include "fields/picture/feldpassepartout.h"
#include "fields/picture/feldgrafik.h"
#include "properties/dialogs/dlgfeldbild.h"
#include "properties/dialogs/dlgfeldflaeche.h"
#include "properties/dialogs/dlgfeldgrafik.h"
#include "properties/dialogs/dlgfeldlinie.h"
#include "properties/dialogs/dlgfeldpassepartout.h"
#include "properties/dialogs/dlgfeldrahmen.h"
#include "properties/dialogs/felddialogs.h"
#include "properties/frames/frabild.h"
#include "properties/frames/frabildausrichtung.h"
#include "properties/frames/fraeinrastpunkt.h"
#include "properties/frames/frainnerefuellung.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/fraobjgrafik.h"
#include "properties/frames/fraobjlinie.h"
#include "properties/frames/fraobjrahmen.h"
#include "properties/frames/frappforminfo.h"
#include "properties/frames/frappfuellung.h"
#include "properties/frames/frapprahmeninfos.h"
#include "properties/frames/frarahmenfuellung.h"
#include "properties/frames/fraschatten.h"
#include "properties/frames/fralinien.h"
#include "tests/common/window_input.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/orvpanel.h"

#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

namespace {

using namespace dlgfeldtest;

// The picture the field prepared last, read without preparing it.
struct PreparedPicture : TImageInfos {
    // A protected member may be named through a derived class, and the pointer so formed still has
    // the base class's type. It can therefore be applied to a description that was never created
    // as a PreparedPicture.
    static const QImage& Of(const TImageInfos* Infos) { return (Infos->*(&PreparedPicture::CachedOutBitmap))(); }
};

// What the layout file holds of a field. OLE fields are not written at all, so what the dialog edits of them
// (outline, fill, snap point) stands in.
QByteArray bytesOf(TFeldBasis* Feld)
{
    // The stored object's own bytes are left out here as well, so a test that removes or pastes an
    // object has to compare Objekt() itself.
    if (auto* objekt = dynamic_cast<TFeldObjekt*>(Feld)) {
        TFileVersionGuard version(19, 37);
        return fwktest::written([&](TWriter& w) {
            w.WriteBoolean(objekt->DoOuterFill());
            w.WriteBoolean(objekt->InnerFill()->DoFill());
            objekt->OuterFill()->Write(w);
            objekt->InnerFill()->Write(w);
            w.WriteInteger(int(objekt->SnapHPos()));
        });
    }
    return record(Feld);
}

// Counts the graphic choosers asked for; a picture chooser asked for is no graphic chooser.
struct CountingChooser : TImageSourceServices {
    int Calls = 0;
    bool ChoosePictureFile(QString&, const QString&, const QString&, QString&) override { return false; }
    bool ChooseGraphicFile(QString&, const QString&, const QString&, QString&) override
    {
        // The false return stands for a user who cancels: a test can prove that the file dialog
        // was asked for without any graphic being loaded.
        ++Calls;
        return false;
    }
    bool GalleryAvailable() const override { return false; }
    bool ChooseGalleryPicture(QByteArray&, QString&, QString&) override { return false; }
    bool SelectDirectory(const QString&, const QString&, bool, QString&) override { return false; }
};

// Dialog handlers run while Execute is still on the stack. Several tests therefore collect values
// in locals inside the handler and check them once Execute has returned.
struct FeldDialogsTest : DlgFeldTest {
    CountingChooser chooser;
    void SetUp() override
    {
        DlgFeldTest::SetUp();
        SetImageSourceServices(&chooser);
        // These states are static and outlast a test; the last page is among what they hold.
        // Without forgetting them, an opening with page -1 would start on whatever page an earlier
        // test had left.
        for (TDlgFeldUnit* unit :
             {&TDlgFeldBild::UnitState(), &TDlgFeldLinie::UnitState(), &TDlgFeldGrafik::UnitState(),
              &TDlgFeldObjekt::UnitState(), &TDlgFeldRahmen::UnitState(), &TDlgFeldFlaeche::UnitState(),
              &TDlgFeldPassepartout::UnitState()})
            forget(*unit);
        // The image-source dialog is answered "Verwerfen" unless a test says otherwise.
        dialogs.OnOther = [](QDialog*) { return mrNo; };
    }
    void TearDown() override
    {
        // The chooser is a member of this fixture, so the services must stop pointing to it before
        // it is destroyed.
        SetImageSourceServices(nullptr);
        DlgFeldTest::TearDown();
    }
    // Sets the handler for the following openings and hands it the dialog already cast to its
    // class. The class has to be written out at the call, because a lambda gives the compiler
    // nothing to deduce it from. The handler stays in place until another replaces it.
    template <typename TDlg>
    void on(std::function<void(TDlg&)> Act)
    {
        dialogs.OnDialog = [Act](TDlgFeldBasis& D) {
            auto* dlg = qobject_cast<TDlg*>(&D);
            // A failed assertion leaves only this lambda, so a dialog of the wrong class is
            // reported and Act never touches it.
            ASSERT_NE(dlg, nullptr);
            Act(*dlg);
        };
    }
    // Fields made here pass through existing, so an accepted change is recorded as "geändert". A
    // test that needs the path for new fields calls SetIstNeu(true) afterwards.
    TFeldObjekt* oleField() { return existing(listed(new TFeldObjekt(bereich(0), &window, 0, 0))); }
    TFeldGrafik* graphicField() { return existing(listed(new TFeldGrafik(bereich(0), &window, 0, 0))); }
    TFeldPassepartout* passepartout() { return existing(listed(new TFeldPassepartout(bereich(0), &window, 0, 0))); }
    TFeldLinie* lineField() { return existing(listed(new TFeldLinie(bereich(0), &window, 0, 0), 200, 300, 800, 50)); }
};

// make receives the fixture because the table is built outside any test. The casts in change are
// unchecked, so each change must fit the dialog that ExecuteFeldDialog opens for the field from
// make.
struct DialogRow {
    const char* name;
    std::function<TFeldBasis*(FeldDialogsTest&)> make;
    // A change the user makes on the dialog's own first page.
    std::function<void(TDlgFeldBasis&)> change;
};

// Each change runs twice on the same field, first discarded and then accepted. It must alter
// something bytesOf writes, starting from the field's initial state: clicking a radio button that
// is already chosen would leave the bytes as they were and fail the test.
const DialogRow dialogRows[] = {
    {"image", [](FeldDialogsTest& t) -> TFeldBasis* { return t.image(); },
     [](TDlgFeldBasis& d) { static_cast<TDlgFeldBild&>(d).FraBild->CBVignette->click(); }},
    {"line", [](FeldDialogsTest& t) -> TFeldBasis* { return t.lineField(); },
     [](TDlgFeldBasis& d) {
         control<TMyRadioButton>(static_cast<TDlgFeldLinie&>(d).FraObjLinie, "RBRahmen")->click();
     }},
    {"graphic", [](FeldDialogsTest& t) -> TFeldBasis* { return t.graphicField(); },
     [](TDlgFeldBasis& d) {
         control<TMyRadioButton>(static_cast<TDlgFeldGrafik&>(d).FraObjGrafik, "RBStretch")->click();
     }},
    {"ole", [](FeldDialogsTest& t) -> TFeldBasis* { return t.oleField(); },
     [](TDlgFeldBasis& d) {
         static_cast<TDlgFeldObjekt&>(d).FraRahmenFuellung->FraFuellung->CPFuellung->CheckBox()->click();
     }},
    {"frame", [](FeldDialogsTest& t) -> TFeldBasis* { return t.frameField(); },
     [](TDlgFeldBasis& d) { static_cast<TDlgFeldRahmen&>(d).FraObjRahmen->PCRahmen->TabBar()->setCurrentIndex(2); }},
    // The passe-partout's four own pages, each through its frame.
    {"passe-partout outer form", [](FeldDialogsTest& t) -> TFeldBasis* { return t.passepartout(); },
     [](TDlgFeldBasis& d) {
         clickCellOf(static_cast<TDlgFeldPassepartout&>(d).FraAeussereForm->BGFormUmriss, pptRectKoncav);
     }},
    {"passe-partout inner form", [](FeldDialogsTest& t) -> TFeldBasis* { return t.passepartout(); },
     [](TDlgFeldBasis& d) {
         // The page is brought to the front first so that the click meets a shown control; the two
         // rows below do the same with pages 2 and 3.
         d.SetActivePageIndex(1);
         clickCellOf(static_cast<TDlgFeldPassepartout&>(d).FraInnereForm->BGFormUmriss, pptRectKoncav);
     }},
    {"passe-partout border", [](FeldDialogsTest& t) -> TFeldBasis* { return t.passepartout(); },
     [](TDlgFeldBasis& d) {
         d.SetActivePageIndex(2);
         static_cast<TDlgFeldPassepartout&>(d).FraPPRahmenInfos->FraFuellung->CPFuellung->CheckBox()->click();
     }},
    {"passe-partout inner fill", [](FeldDialogsTest& t) -> TFeldBasis* { return t.passepartout(); },
     [](TDlgFeldBasis& d) {
         d.SetActivePageIndex(3);
         static_cast<TDlgFeldPassepartout&>(d).FraFuellung->FraFuellung->CPFuellung->CheckBox()->click();
     }},
};

// Each row goes through two rounds on one field. The first changes and discards, which must leave
// the same bytes and no undo step. The second changes and accepts, which must leave exactly one
// step whose undo brings the first bytes back.
TEST_F(FeldDialogsTest, EveryDialogRecordsOneStepThatUndoesAndDiscardsWithoutTrace)
{
    for (const DialogRow& row : dialogRows) {
        SCOPED_TRACE(row.name);
        undo.Clear();
        TFeldBasis* feld = row.make(*this);
        // A graphic already there: no file dialog first.
        if (auto* grafik = dynamic_cast<TFeldGrafik*>(feld))
            grafik->SetGrafik(QByteArray("\xD7\xCD\xC6\x9A metafile bytes", 20));
        const QByteArray before = bytesOf(feld);
        dialogs.OnDialog = [&](TDlgFeldBasis& d) {
            row.change(d);
            // Shows that the change did register. Without this, a change that had no effect would
            // pass the discard round unnoticed.
            EXPECT_TRUE(d.FraDlgButtons->BtnUebernehmen->isEnabled());
            click(d.FraDlgButtons->BtnVerwerfen);
        };
        EXPECT_FALSE(ExecuteFeldDialog(feld, &window, 0));
        EXPECT_EQ(bytesOf(feld), before);
        EXPECT_EQ(undo.UndoCount(), 0);

        dialogs.OnDialog = [&](TDlgFeldBasis& d) {
            row.change(d);
            click(d.FraDlgButtons->BtnUebernehmen);
        };
        EXPECT_TRUE(ExecuteFeldDialog(feld, &window, 0));
        // Guards the undo check below: if accepting altered no byte, equality after the undo would
        // prove nothing.
        EXPECT_NE(bytesOf(feld), before);
        EXPECT_EQ(steps(), QStringList{QStringLiteral("geändert")});
        undoOnce();
        EXPECT_EQ(bytesOf(feld), before);
    }
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(QLatin1Char('|')).toStdString();
}

// For a field marked as new the image-source dialog comes first. It is answered with mrNo here,
// yet the properties still open, and Übernehmen is enabled without any edit: a new field can be
// accepted as it is, which records "neu".
TEST_F(FeldDialogsTest, NewImageChoosesItsPictureFirst)
{
    TFeldBild* feld = image();
    feld->SetIstNeu(true);
    bool enabled = false;
    on<TDlgFeldBild>([&](TDlgFeldBild& d) {
        enabled = d.FraDlgButtons->BtnUebernehmen->isEnabled();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Eigenschaften des Bildes:"));
        EXPECT_FALSE(d.CBAlleBilder->isVisible());
        click(d.FraDlgButtons->BtnUebernehmen);
    });
    EXPECT_TRUE(TDlgFeldBild::Execute(feld, &window, -1));
    EXPECT_EQ(dialogs.Opened, (QStringList{QStringLiteral("DlgBildQuelle"), QStringLiteral("DlgFeldBild")}));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(steps(), QStringList{QStringLiteral("neu")});
}

// With nullptr as its area the field gets two of the five tabs. Pages 2, 3 and 4 asked for
// directly, and a remembered page 4, must all fall back to page 0, so that an index valid in the
// full dialog does not select a page without a tab.
TEST_F(FeldDialogsTest, ImageWithoutAreaShowsTwoTabs)
{
    QImage picture(20, 20, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    TFeldBild loose(picture, nullptr, &window, 0, 0);
    loose.SetIstNeu(false);
    for (int page : {2, 3, 4, -1}) {
        // Page -1 asks for the last page used. Writing 4 into the state just before the call makes
        // that remembered page one of those missing here.
        if (page == -1)
            TDlgFeldBild::UnitState().LastPageIndex = 4;
        on<TDlgFeldBild>([&](TDlgFeldBild& d) {
            EXPECT_EQ(tabCaptions(d),
                      (QStringList{QStringLiteral("Eigenschaften des Bildes"), QStringLiteral("Ausrichtung")}));
            EXPECT_EQ(d.ActivePageIndex(), 0) << page;
            d.close();
        });
        TDlgFeldBild::Execute(&loose, &window, page);
    }
    // In an area all five come back.
    on<TDlgFeldBild>([&](TDlgFeldBild& d) {
        // The same request for page 4 now succeeds, so the fallback above comes from the missing
        // area and not from the index.
        EXPECT_EQ(tabCaptions(d).size(), 5);
        EXPECT_EQ(d.ActivePageIndex(), 4);
        d.close();
    });
    TDlgFeldBild::Execute(image(), &window, 4);
}

// This overload is called from another dialog, which is hidden meanwhile and shown again where the
// picture dialog was left. The check box starts from alle and hands its state back through the
// same reference. The accepted change stays in the field but records no undo step.
TEST_F(FeldDialogsTest, CalendarPictureEntryHandsTheCheckBoxBack)
{
    TFeldBild* feld = image();
    QDialog host;
    host.move(300, 200);
    host.show();
    bool hostHidden = false;
    on<TDlgFeldBild>([&](TDlgFeldBild& d) {
        hostHidden = !host.isVisible();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Eigenschaften des Kalenderbildes \"März\":"));
        EXPECT_TRUE(d.CBAlleBilder->isVisible());
        EXPECT_TRUE(d.CBAlleBilder->isChecked());
        EXPECT_FALSE(d.FraDlgButtons->BtnZuweisen->isVisible());
        EXPECT_EQ(d.pos(), QPoint(300, 200));
        d.CBAlleBilder->click();
        d.FraBild->CBVignette->click();
        // Moves the dialog away from the host's place, (300, 200). The check after Execute can
        // then tell a host that follows the dialog to (340, 220) from one that merely kept its
        // position.
        d.move(340, 220);
        click(d.FraDlgButtons->BtnUebernehmen);
    });
    bool alle = true;
    EXPECT_TRUE(TDlgFeldBild::Execute(feld, &window, &host, QStringLiteral("März"), alle));
    EXPECT_TRUE(hostHidden);
    EXPECT_TRUE(host.isVisible());
    EXPECT_EQ(host.pos(), QPoint(340, 220));
    EXPECT_FALSE(alle);
    EXPECT_TRUE(feld->BildInfos()->Vignette());
    EXPECT_EQ(undo.UndoCount(), 0);
}

// The calendar-picture entry's check box widens the dialog; the openings from the main window after it are as wide as
// any other.
TEST_F(FeldDialogsTest, TheCalendarPicturesCheckBoxLeavesNoSizeBehind)
{
    QDialog host;
    host.show();
    bool alle = true;
    QSize calendar, first, again;
    on<TDlgFeldBild>([&](TDlgFeldBild& d) {
        calendar = d.size();
        d.FraBild->CBVignette->click();
        click(d.FraDlgButtons->BtnUebernehmen);
    });
    TDlgFeldBild::Execute(image(), &window, &host, QStringLiteral("März"), alle);
    // Two ordinary openings follow the calendar one. If the extra width stuck, the first could
    // still be wide and the second back to normal, so the two are compared with each other.
    for (QSize* size : {&first, &again}) {
        on<TDlgFeldBild>([size](TDlgFeldBild& d) {
            *size = d.size();
            d.close();
        });
        TDlgFeldBild::Execute(image(), &window, 0);
    }
    EXPECT_GT(calendar.width(), again.width());
    EXPECT_EQ(first, again);
}

// This overload works on a bare picture description. There is no field, hence no tabs and no undo
// step, and the callback is how the caller hears of changes.
TEST_F(FeldDialogsTest, LogoEntryEditsADescriptionWithoutAField)
{
    TBildInfos logo;
    int changes = 0;
    dialogs.Opened.clear();
    on<TDlgFeldBild>([&](TDlgFeldBild& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Eigenschaften des Logos:"));
        EXPECT_TRUE(tabCaptions(d).isEmpty());
        EXPECT_TRUE(d.FraBild->isVisible());
        d.FraBild->CBVignette->click();
        click(d.FraDlgButtons->BtnUebernehmen);
    });
    EXPECT_TRUE(TDlgFeldBild::Execute(&logo, &window, nullptr, [&](QObject*) { ++changes; }));
    // An empty logo asks for its picture first.
    EXPECT_EQ(dialogs.Opened.first(), QStringLiteral("DlgBildQuelle"));
    EXPECT_GE(changes, 1);
    EXPECT_TRUE(logo.Vignette());
    EXPECT_EQ(undo.UndoCount(), 0);
    // The main window's entry afterwards shows the tabs again.
    on<TDlgFeldBild>([&](TDlgFeldBild& d) {
        // The title and the missing tabs belong to the logo call alone; an ordinary opening has to
        // set them up again and not inherit them.
        EXPECT_EQ(tabCaptions(d).size(), 5);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Eigenschaften des Bildes:"));
        EXPECT_TRUE(d.FraDlgButtons->BtnZuweisen->isVisible());
        d.close();
    });
    TDlgFeldBild::Execute(image(), &window, 0);
}

// The dialogs open in turn: area left on 3, line found on 0 and left on 1, area found on 3, line
// found on 1. A shared state would give the line dialog 3 at its first opening. Closing without
// accepting is enough to keep the page.
TEST_F(FeldDialogsTest, EachDialogKeepsItsOwnLastPage)
{
    on<TDlgFeldFlaeche>([](TDlgFeldFlaeche& d) {
        d.SetActivePageIndex(3);
        d.close();
    });
    TDlgFeldFlaeche::Execute(area(), &window, -1);
    TFeldLinie* line = lineField();
    int page = -1;
    on<TDlgFeldLinie>([&](TDlgFeldLinie& d) {
        page = d.ActivePageIndex();
        d.SetActivePageIndex(1);
        d.close();
    });
    TDlgFeldLinie::Execute(line, &window, -1);
    EXPECT_EQ(page, 0);
    on<TDlgFeldFlaeche>([&](TDlgFeldFlaeche& d) {
        page = d.ActivePageIndex();
        d.close();
    });
    TDlgFeldFlaeche::Execute(area(), &window, -1);
    EXPECT_EQ(page, 3);
    on<TDlgFeldLinie>([&](TDlgFeldLinie& d) {
        page = d.ActivePageIndex();
        // The pattern repaints like the line itself.
        window.Repaints = 0;
        control<TMyCheckBox>(d.FraObjLinie, "CBMuster")->click();
        EXPECT_GT(window.Repaints, 0);
        click(d.FraDlgButtons->BtnVerwerfen);
    });
    TDlgFeldLinie::Execute(line, &window, -1);
    EXPECT_EQ(page, 1);
}

// Both halves use one field. The first is discarded, which leaves the field new, so the second
// opening starts from the same condition and only the clipboard differs.
TEST_F(FeldDialogsTest, NewGraphicOpensTheFileDialogUnlessTheClipboardHasAMetafile)
{
    QApplication::clipboard()->clear();
    TFeldGrafik* feld = graphicField();
    feld->SetIstNeu(true);
    int callsAtShow = -1;
    on<TDlgFeldGrafik>([&](TDlgFeldGrafik& d) {
        // Read while the dialog is showing: a 1 here proves that the chooser was asked before the
        // user could do anything in the dialog.
        callsAtShow = chooser.Calls;
        EXPECT_FALSE(d.FraObjGrafik->BtnZwischenablage->isEnabled());
        click(d.FraDlgButtons->BtnVerwerfen);
    });
    EXPECT_FALSE(TDlgFeldGrafik::Execute(feld, &window, -1));
    EXPECT_EQ(callsAtShow, 1);
    EXPECT_TRUE(feld->IstNeu());

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("stern.wmf"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The literal has four escaped bytes and fifteen characters, 19 in all; the length of 20
        // takes in its closing zero byte as well.
        out.write(QByteArray("\xD7\xCD\xC6\x9A metafile bytes", 20));
    }
    // The metafile is offered as the URL of a local file, the way a file manager copies one. The
    // clipboard takes ownership in setMimeData, so data is not deleted here.
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(file)});
    QApplication::clipboard()->setMimeData(data);
    QApplication::processEvents();
    chooser.Calls = 0;
    on<TDlgFeldGrafik>([&](TDlgFeldGrafik& d) {
        EXPECT_TRUE(d.FraObjGrafik->BtnZwischenablage->isEnabled());
        click(d.FraDlgButtons->BtnUebernehmen);
    });
    EXPECT_TRUE(TDlgFeldGrafik::Execute(feld, &window, -1));
    EXPECT_EQ(chooser.Calls, 0);
    // The clipboard outlives this test, while the file it refers to vanishes with the temporary
    // directory.
    QApplication::clipboard()->clear();
}

// Both fields have no area, and for both a request for page 2 or 3 ends on page 0. Neither is new
// and the graphic is already set, so no file dialog comes first.
TEST_F(FeldDialogsTest, GraphicAndOleWithoutAreaShowThreeTabs)
{
    TFeldGrafik grafik(nullptr, &window, 0, 0);
    grafik.SetIstNeu(false);
    grafik.SetGrafik(QByteArray("\xD7\xCD\xC6\x9A metafile bytes", 20));
    TFeldObjekt objekt(nullptr, &window, 0, 0);
    objekt.SetIstNeu(false);
    for (int page : {2, 3}) {
        on<TDlgFeldGrafik>([&](TDlgFeldGrafik& d) {
            EXPECT_EQ(tabCaptions(d),
                      (QStringList{QStringLiteral("Eigenschaften der Grafik"), QStringLiteral("Rahmen + Füllung"),
                                   QStringLiteral("Einrastpunkt")}));
            EXPECT_EQ(d.ActivePageIndex(), 0);
            // The tab menu has to match the tabs. Its third action is hidden and not removed, so
            // index 2 still reaches it.
            EXPECT_FALSE(d.PMTabSheets->actions().at(2)->isVisible());
            d.close();
        });
        TDlgFeldGrafik::Execute(&grafik, &window, page);
        on<TDlgFeldObjekt>([&](TDlgFeldObjekt& d) {
            EXPECT_EQ(tabCaptions(d).size(), 3);
            EXPECT_EQ(d.ActivePageIndex(), 0);
            d.close();
        });
        TDlgFeldObjekt::Execute(&objekt, &window, page);
    }
}

// Unlike a dialog that asks first, this one drops a pending change on close() without a message.
// Each call makes a new instance, so the page and position the second call finds must have been
// kept outside the first instance.
TEST_F(FeldDialogsTest, OleDialogClosesUnaskedAndIsMadeAnewForEveryCall)
{
    TFeldObjekt* feld = oleField();
    const QByteArray before = bytesOf(feld);
    TDlgFeldObjekt* first = nullptr;
    on<TDlgFeldObjekt>([&](TDlgFeldObjekt& d) {
        first = &d;
        EXPECT_EQ(TDlgFeldObjekt::Running(), &d);
        // The object page reports the title.
        EXPECT_TRUE(d.windowTitle().contains(QStringLiteral("(OLE)")));
        d.FraRahmenFuellung->FraFuellung->CPFuellung->CheckBox()->click();
        d.SetActivePageIndex(3);
        d.move(150, 90);
        d.close();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_FALSE(TDlgFeldObjekt::Execute(feld, &window, -1));
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    EXPECT_EQ(bytesOf(feld), before);
    EXPECT_EQ(TDlgFeldObjekt::Running(), nullptr);
    // Taken between the two calls, while the first instance still exists. The pointer turns null
    // by itself when that instance is destroyed, which the check after the second call relies on.
    const QPointer<TDlgFeldObjekt> firstAlive(first);
    on<TDlgFeldObjekt>([&](TDlgFeldObjekt& d) {
        EXPECT_NE(&d, first);
        EXPECT_EQ(d.ActivePageIndex(), 3);
        EXPECT_EQ(d.pos(), QPoint(150, 90));
        d.close();
    });
    TDlgFeldObjekt::Execute(feld, &window, -1);
    // The instance before is gone.
    EXPECT_TRUE(firstAlive.isNull());
    // The menu already holds one entry when it is passed in. The size is asserted before at(1),
    // which needs an entry at that index.
    QMenu item;
    item.addAction(QStringLiteral("Zuletzt ausgwählte &Eigenschaft"));
    TDlgFeldObjekt::FillPagesMenu(&item);
    ASSERT_EQ(item.actions().size(), 6);
    EXPECT_TRUE(item.actions().at(1)->icon().isNull());
}

// Without an object server the object page names the stored object's class, removes it and pastes an object the
// program copied; editing and making objects stay off. Each change is the dialog's one step, and undo returns the
// object's bytes unchanged.
TEST_F(FeldDialogsTest, OleObjectPageNamesRemovesAndPastesTheStoredObject)
{
    // Two objects of different classes, so the title tells which one the field holds. The title
    // uses the second name, such as Maler.Bild, and not the first, Bildobjekt.
    const QByteArray word = oletest::framed(oletest::compoundFile("Textdokument", "Schreiber.Dokument.1"));
    const QByteArray paint = oletest::framed(oletest::compoundFile("Bildobjekt", "Maler.Bild"));
    TFeldObjekt* feld = oleField();
    feld->SetObjekt(word);
    QApplication::clipboard()->clear();
    on<TDlgFeldObjekt>([&](TDlgFeldObjekt& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Informationen zum Objekt (OLE): Schreiber.Dokument.1"));
        EXPECT_FALSE(d.FraObjObjekt->BtnBearbeiten->isEnabled());
        EXPECT_FALSE(d.FraObjObjekt->BtnDatei->isEnabled());
        EXPECT_FALSE(d.FraObjObjekt->BtnZwischenablage->isEnabled());
        ASSERT_TRUE(d.FraObjObjekt->BtnLoeschen->isEnabled());
        d.FraObjObjekt->BtnLoeschen->click();
        // Removal reaches the field at once, before anything is accepted; Übernehmen then turns it
        // into an undo step.
        EXPECT_FALSE(feld->HasObjekt());
        EXPECT_FALSE(d.FraObjObjekt->BtnLoeschen->isEnabled());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Informationen zum Objekt (OLE): "));
        savePicture(&d, QStringLiteral("ole-object-page-removed.png"));
        click(d.FraDlgButtons->BtnUebernehmen);
    });
    EXPECT_TRUE(TDlgFeldObjekt::Execute(feld, &window, 0));
    EXPECT_EQ(steps(), QStringList{QStringLiteral("geändert")});
    undoOnce();
    // The bytes are compared in full, so the undo step has to bring back the object itself and not
    // just the fact that there was one.
    EXPECT_EQ(feld->Objekt(), word);

    // What the main window puts on the clipboard when it copies an object field.
    ExtClipboard().SetMemoryStream(TFeldObjekt::ClipboardFormat(), paint);
    on<TDlgFeldObjekt>([&](TDlgFeldObjekt& d) {
        ASSERT_TRUE(d.FraObjObjekt->BtnZwischenablage->isEnabled());
        d.FraObjObjekt->BtnZwischenablage->click();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Informationen zum Objekt (OLE): Maler.Bild"));
        savePicture(&d, QStringLiteral("ole-object-page-pasted.png"));
        click(d.FraDlgButtons->BtnUebernehmen);
    });
    EXPECT_TRUE(TDlgFeldObjekt::Execute(feld, &window, 0));
    EXPECT_EQ(feld->Objekt(), paint);
    undoOnce();
    EXPECT_EQ(feld->Objekt(), word);
    // Other data on the clipboard is not offered.
    QApplication::clipboard()->setText(QStringLiteral("kein Objekt"));
    on<TDlgFeldObjekt>([&](TDlgFeldObjekt& d) {
        EXPECT_FALSE(d.FraObjObjekt->BtnZwischenablage->isEnabled());
        d.close();
    });
    TDlgFeldObjekt::Execute(feld, &window, 0);
    EXPECT_EQ(feld->Objekt(), word);
}

// Choosing a kind tab changes the field immediately, so help has to follow it and discarding has
// to take it back. Two changes before discarding show that the state from before the opening
// returns, not merely the kind chosen previously.
TEST_F(FeldDialogsTest, FrameFieldHelpFollowsTheKindAndCancelRestoresIt)
{
    TFeldRahmen* feld = frameField();
    const QByteArray before = record(feld);
    on<TDlgFeldRahmen>([&](TDlgFeldRahmen& d) {
        EXPECT_EQ(d.FraLageGroesse->LbAbstand->text(), QStringLiteral("Abstand des Rahmens zum Rand:"));
        // The frame's record keeps no distance to the edge: it is not offered.
        EXPECT_TRUE(d.FraLageGroesse->PnAbstand->isHidden());
        // "Symbol-Rahmen" is the third kind page.
        d.FraObjRahmen->PCRahmen->TabBar()->setCurrentIndex(2);
        EXPECT_EQ(feld->RahmenType(), rtSymbol);
        click(d.FraDlgButtons->BtnHilfe);
        d.FraObjRahmen->PCRahmen->TabBar()->setCurrentIndex(3);
        click(d.FraDlgButtons->BtnVerwerfen);
    });
    EXPECT_FALSE(TDlgFeldRahmen::Execute(feld, &window, 0));
    ASSERT_FALSE(help.Contexts.isEmpty());
    EXPECT_EQ(help.Contexts.first(), 171);
    EXPECT_EQ(record(feld), before);
}

TEST_F(FeldDialogsTest, FrameFieldResetAfterALineAddedAndAnotherKindShowsTheFieldsOwnLines)
{
    // A line added, the first line's thickness in hand, another kind chosen, then "Zurücksetzen": the line rows are
    // the field's own again, and the input that the kind's page hands the focus to reads one of them, not a row of
    // the lines the reset threw away.
    TFeldRahmen* feld = frameField();
    const QByteArray before = record(feld);
    // Counted before the dialog opens. A field with two lines would show three rows after one is
    // added and must be back to two after the reset.
    const int lines = feld->LinienInfos()->Count();
    int rowsAfterReset = -1;
    bool resetEnabled = false;
    on<TDlgFeldRahmen>([&](TDlgFeldRahmen& d) {
        TFraLinien* linien = d.FraObjRahmen->FraRahmenLinien->FraLinien;
        // The clicks go through the window so that the focus moves from control to control as it
        // does for a user; the case tested here depends on where the focus is.
        fwktest::clickThroughWindow(linien->BtnHinzufuegen);
        const TRect cell = linien->IGLinien->CellRect(0, 0) /* the thickness */;
        fwktest::clickThroughWindow(linien->IGLinien->viewport(),
                                    QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
        TOrvTabBar* kinds = d.FraObjRahmen->PCRahmen->TabBar();
        fwktest::clickThroughWindow(kinds, kinds->tabRect(2).center());
        // Read before the reset is clicked, because a disabled button would ignore the click and
        // the row count alone would not show why.
        resetEnabled = d.FraDlgButtons->BtnReset->isEnabled();
        fwktest::clickThroughWindow(d.FraDlgButtons->BtnReset);
        QApplication::processEvents();
        rowsAfterReset = linien->IGLinien->RowCount();
        fwktest::clickThroughWindow(d.FraDlgButtons->BtnVerwerfen);
    });
    EXPECT_FALSE(TDlgFeldRahmen::Execute(feld, &window, 0));
    EXPECT_TRUE(resetEnabled);
    EXPECT_EQ(rowsAfterReset, lines);
    EXPECT_EQ(record(feld), before);
}

// With nullptr in place of the window, a change of kind leaves Übernehmen disabled for an existing
// field. A new field can still be accepted that way and is recorded as "neu".
TEST_F(FeldDialogsTest, FrameFieldWithoutAPreviewNeverEnables)
{
    TFeldRahmen* feld = frameField();
    bool enabled = true;
    on<TDlgFeldRahmen>([&](TDlgFeldRahmen& d) {
        d.FraObjRahmen->PCRahmen->TabBar()->setCurrentIndex(2);
        enabled = d.FraDlgButtons->BtnUebernehmen->isEnabled();
        click(d.FraDlgButtons->BtnVerwerfen);
    });
    TDlgFeldRahmen::Execute(feld, nullptr, 0);
    EXPECT_FALSE(enabled);

    feld->SetIstNeu(true);
    on<TDlgFeldRahmen>([&](TDlgFeldRahmen& d) { click(d.FraDlgButtons->BtnUebernehmen); });
    EXPECT_TRUE(TDlgFeldRahmen::Execute(feld, nullptr, 0));
    EXPECT_EQ(steps(), QStringList{QStringLiteral("neu")});
}

TEST_F(FeldDialogsTest, PassepartoutHelpByKeywordAndANewInnerPicture)
{
    forget(TDlgFeldPassepartout::UnitState());
    auto* feld = existing(listed(new TFeldPassepartout(bereich(0), &window, 0, 0)));
    // Two files of one colour each let a single pixel tell which picture was prepared. The field
    // starts with the red one, and before is taken with it in place.
    QImage picture(30, 20, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("innen.png"));
    ASSERT_TRUE(picture.save(file));
    feld->InnerBild()->LoadFromFile(file);
    feld->SetZeigeBild(true);
    picture.fill(Qt::blue);
    const QString blueFile = dir.filePath(QStringLiteral("neu.png"));
    ASSERT_TRUE(picture.save(blueFile));
    const QByteArray before = record(feld);
    on<TDlgFeldPassepartout>([&](TDlgFeldPassepartout& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Eigenschaften des Passepartout-Objektes:"));
        for (int page = 0; page < 7; ++page) {
            d.PageControl1->TabBar()->setCurrentIndex(page);
            click(d.FraDlgButtons->BtnHilfe);
        }
        // GetOutBitmap prepares the picture and so fills the cache. Only after that does an empty
        // cache at the repaint prove that the old picture was thrown away.
        EXPECT_FALSE(feld->InnerBild()->GetOutBitmap().isNull());
        ASSERT_FALSE(PreparedPicture::Of(feld->InnerBild()).isNull());
        // A new picture through the fill page's button: at the repaint the old prepared picture is gone, and
        // preparing it then gives the new one.
        d.SetActivePageIndex(3);
        ASSERT_TRUE(d.FraFuellung->BtnBild->isEnabled());
        // Plays the user in the image-source dialog: it loads the blue file into the working copy
        // and confirms, while other dialogs still get mrNo. The int casts give both returns the
        // same type, which a lambda without a declared return type needs.
        dialogs.OnOther = [&](QDialog* Dialog) {
            auto* quelle = qobject_cast<TDlgBildQuelle*>(Dialog);
            if (!quelle)
                return int(mrNo);
            quelle->WorkingCopy()->LoadFromFile(blueFile);
            return int(mrYes);
        };
        QList<QRgb> atRepaint;
        // The cache is looked at before GetOutBitmap, since that call fills it again. For the same
        // reason only the first repaint can expect it to be empty.
        window.OnRepaint = [&] {
            if (atRepaint.isEmpty()) {
                EXPECT_TRUE(PreparedPicture::Of(feld->InnerBild()).isNull());
            }
            atRepaint.append(feld->InnerBild()->GetOutBitmap().pixel(0, 0));
        };
        window.Repaints = 0;
        d.FraFuellung->BtnBild->click();
        // The callback refers to atRepaint, a local of this handler, so it has to be removed
        // before the handler ends.
        window.OnRepaint = nullptr;
        dialogs.OnOther = [](QDialog*) { return int(mrNo); };
        ASSERT_FALSE(atRepaint.isEmpty());
        EXPECT_EQ(QColor(atRepaint.first()), QColor(Qt::blue));
        EXPECT_TRUE(d.FraDlgButtons->BtnUebernehmen->isEnabled());
        d.FraSchatten->CBSchattenArt->setCurrentIndex(2);
        click(d.FraDlgButtons->BtnVerwerfen);
    });
    EXPECT_FALSE(TDlgFeldPassepartout::Execute(feld, &window, 0));
    const QString formen = QStringLiteral("Eigenschaften_des_Passepartout_Formen");
    EXPECT_EQ(help.Keywords, (QStringList{formen, formen, QStringLiteral("Eigenschaften_des_Passepartout_Rand"),
                                          QStringLiteral("Eigenschaften_des_Passepartout_Fuellung"), QString(),
                                          QString(), QString()}));
    EXPECT_EQ(record(feld), before);

    // Without a layout view nothing registers.
    bool enabled = true;
    on<TDlgFeldPassepartout>([&](TDlgFeldPassepartout& d) {
        d.FraSchatten->CBSchattenArt->setCurrentIndex(2);
        enabled = d.FraDlgButtons->BtnUebernehmen->isEnabled();
        click(d.FraDlgButtons->BtnVerwerfen);
    });
    TDlgFeldPassepartout::Execute(feld, nullptr, 4);
    EXPECT_FALSE(enabled);
}

// Saves an image of each page of six dialogs for looking at; the test itself expects nothing about
// them.
TEST_F(FeldDialogsTest, PicturesOfEveryPage)
{
    const auto pages = [&](const QString& Prefix) {
        // Prefix is copied into the returned handler, because the handler runs during Execute,
        // when the temporary string passed to pages is already gone.
        return [Prefix](TDlgFeldBasis& d) {
            for (int i = 0; i < d.PageControl1->PageCount(); ++i) {
                d.SetActivePageIndex(i);
                savePicture(&d, QStringLiteral("%1-%2.png").arg(Prefix).arg(i));
            }
            d.close();
        };
    };
    dialogs.OnDialog = pages(QStringLiteral("dlgfeldbild"));
    TDlgFeldBild::Execute(image(), &window, 0);
    dialogs.OnDialog = pages(QStringLiteral("dlgfeldlinie"));
    TDlgFeldLinie::Execute(lineField(), &window, 0);
    TFeldGrafik* grafik = graphicField();
    grafik->SetGrafik(QByteArray("\xD7\xCD\xC6\x9A metafile bytes", 20));
    dialogs.OnDialog = pages(QStringLiteral("dlgfeldgrafik"));
    TDlgFeldGrafik::Execute(grafik, &window, 0);
    dialogs.OnDialog = pages(QStringLiteral("dlgfeldobjekt"));
    TDlgFeldObjekt::Execute(oleField(), &window, 0);
    dialogs.OnDialog = pages(QStringLiteral("dlgfeldrahmen"));
    TDlgFeldRahmen::Execute(frameField(), &window, 0);
    dialogs.OnDialog = pages(QStringLiteral("dlgfeldpassepartout"));
    TDlgFeldPassepartout::Execute(listed(new TFeldPassepartout(bereich(0), &window, 0, 0)), &window, 0);
}

} // namespace
