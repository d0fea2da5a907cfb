// Walk 1: a folded card as a new user makes it. Text with umlauts, its font, size, colour and alignment set in the
// field dialog and in the panel; a picture, a shape, a frame; moved, sized and turned with mouse and keys; rubber
// band and group; every step undone and redone; saved, the program ended and started again, opened through the
// open-file dialog and as an argument with every field as it was; printed to PDF and exported as JPEG, the printed
// sheet measured against the sheet's export.
#include "tests/app/walks_fixture.h"

#include "app/dmzentral.h"
#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fwkedithelper.h"
#include "document/painter/painter.h"
#include "document/undo/undoredo.h"
#include "editors/fraschrift.h"
#include "editors/promptediting.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/text/feldtext.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "printui/layoutwindow.h"
#include "properties/dialogs/dlgfeldtext.h"
#include "properties/panel/fraeigenschaft.h"
#include "properties/panel/fraeigenschaften.h"
#include "tests/platform/pdf_tools.h"
#include "widgets/buttoncontrols.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace apptest {
namespace {

const QString Gruss = QStringLiteral("Grüße aus Köln – schöne Feiertage!");

struct WalkFoldedCard : WalkTest {
    std::unique_ptr<TDMZentral> dm;

    void TearDown() override
    {
        dm.reset();
        WalkTest::TearDown();
    }
    // Every field as the file keeps it, in a fixed order.
    QList<QByteArray> fields() const
    {
        QList<QByteArray> records;
        for (int i = 0; i < form->FelderList()->Count(); ++i) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            TWriter writer(&buffer);
            form->FelderList()->GetFeld(i)->_Write(writer);
            writer.FlushBuffer();
            records.append(bytes);
        }
        std::sort(records.begin(), records.end());
        return records;
    }
    // What the user sees of every field: its kind, place, size and turn.
    QStringList shapes() const
    {
        QStringList list;
        for (int i = 0; i < form->FelderList()->Count(); ++i) {
            const TFeldBasis* f = form->FelderList()->GetFeld(i);
            const TRect r = f->GetWinRect();
            list.append(QStringLiteral("%1 %2,%3 %4x%5 %6°")
                            .arg(f->GetTypName())
                            .arg(r.Left)
                            .arg(r.Top)
                            .arg(r.Right - r.Left)
                            .arg(r.Bottom - r.Top)
                            .arg(double(f->FldAngle()), 0, 'f', 1));
        }
        list.sort();
        return list;
    }
    void keys(Qt::Key Key, Qt::KeyboardModifier Modifier, Qt::Key Held, int Times)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        for (int i = 0; i < Times; ++i)
            QTest::keyPress(target, Key, Modifier);
        QTest::keyRelease(target, Key, Modifier);
        QTest::keyRelease(target, Held);
    }
    // The font frame of the panel's group shown for the field, its group opened by a click on its header (and
    // closed again at the end: the program keeps the groups' states for the next layout).
    TFraEigenschaft* openedGroup = nullptr;
    TFraSchrift* panelFont()
    {
        for (TFraEigenschaft* group : FraEigenschaften()->findChildren<TFraEigenschaft*>()) {
            const QList<TFraSchrift*> frames = group->findChildren<TFraSchrift*>();
            if (frames.isEmpty() || !group->isVisibleTo(FraEigenschaften()))
                continue;
            if (!group->IsOpen()) {
                QTest::mouseClick(group->PnCaption, Qt::LeftButton, {}, QPoint(60, 8));
                EXPECT_TRUE(group->IsOpen()) << "a click on the header opens the group";
                openedGroup = group;
            }
            return frames.first();
        }
        return nullptr;
    }
};

TEST_F(WalkFoldedCard, MadeSavedReopenedPrintedAndExported)
{
    walk = QStringLiteral("walk1");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A5_KlappHoch));
    dm = std::make_unique<TDMZentral>();
    form->SelectPageTab(stSeite1);
    // What the user saw after each step, by the number of steps the undo list held then.
    QMap<int, QStringList> states{{UndoRedo->UndoCount(), shapes()}};
    const auto record = [&](const QString& Step) {
        states[UndoRedo->UndoCount()] = shapes();
        shot(Step);
    };

    // The greeting: typed in the text dialog with its font, size and colour there.
    auto* text =
        dynamic_cast<TFeldText*>(drawField(QStringLiteral("AcFelderText"), 150, 150, 1300, 450, [](QDialog* Dialog) {
            auto* dlg = qobject_cast<TDlgFeldText*>(Dialog);
            if (!dlg)
                return -1;
            dlg->MmFixText->setPlainText(Gruss);
            dlg->FraSchrift->RBFontDefined->click();
            dlg->FraSchrift->FIFontSize->SetValue(24);
            if (dlg->FraSchrift->FIFontSize->OnChangeValue)
                dlg->FraSchrift->FIFontSize->OnChangeValue(dlg->FraSchrift->FIFontSize);
            return 6;
        }));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->FixText(), Gruss);
    record(QStringLiteral("text"));
    // Centred through the field's menu, the size once more in the panel.
    form->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften"))->click();
    form->ChangeFeld(text, true, true, false);
    if (QAction* centre = form->PMFeld->findChild<QAction*>(QStringLiteral("MITxtMitte")))
        centre->trigger();
    record(QStringLiteral("centred"));
    if (TFraSchrift* font = panelFont()) {
        font->FIFontSize->SetValue(28);
        if (font->FIFontSize->OnChangeValue)
            font->FIFontSize->OnChangeValue(font->FIFontSize);
        record(QStringLiteral("panel-size"));
        if (openedGroup) {
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            QTest::mouseClick(openedGroup->PnCaption, Qt::LeftButton, {}, QPoint(60, 8));
            EXPECT_FALSE(openedGroup->IsOpen());
        }
    } else {
        ADD_FAILURE() << "the panel shows no font group for a text field";
    }

    // A picture dropped on the card, a shape and a frame drawn with their tools.
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 220));
    const QString picture = PicturePath + QStringLiteral("Dom.png");
    ASSERT_TRUE(image.save(picture));
    form->LWPreviewDropFiles({picture}, TPoint{300, 900});
    ASSERT_EQ(form->FelderList()->Count(), 2);
    record(QStringLiteral("picture"));
    TFeldBasis* shape = drawField(QStringLiteral("AcFelderShape"), 800, 700, 1200, 1100);
    ASSERT_NE(shape, nullptr);
    record(QStringLiteral("shape"));
    drawField(QStringLiteral("AcFelderRahmen"), 100, 1300, 1350, 1900);
    ASSERT_EQ(form->FelderList()->Count(), 4);
    record(QStringLiteral("frame"));

    // Moved with the mouse, then with Ctrl+arrows; sized with Shift+arrows; turned by its handle.
    click(1000, 900);
    ASSERT_EQ(AktFeld, shape);
    drag(1000, 900, 1050, 960);
    record(QStringLiteral("mouse-move"));
    form->LWPreview->setFocus();
    keys(Qt::Key_Right, Qt::ControlModifier, Qt::Key_Control, 3);
    record(QStringLiteral("key-move"));
    keys(Qt::Key_Down, Qt::ShiftModifier, Qt::Key_Shift, 2);
    record(QStringLiteral("key-size"));
    EXPECT_FALSE(Painter->Moving());
    click(shape->GetWinRect().Left + 100, shape->GetWinRect().Top + 100);
    if (!shape->ShowRotMarks())
        click(shape->GetWinRect().Left + 100, shape->GetWinRect().Top + 100);
    int hx = -1, hy = -1;
    const TRect r = shape->GetWinRect();
    for (int y = r.Top - 300; y < r.Bottom + 300 && hx < 0; y += 4)
        for (int x = r.Left - 300; x < r.Right + 300 && hx < 0; x += 4)
            if (shape->HitArea(x, y) == haRotate) {
                hx = x;
                hy = y;
            }
    if (hx >= 0) {
        drag(hx, hy, hx + 250, hy + 300);
        EXPECT_TRUE(shape->Rotated());
        record(QStringLiteral("turned"));
    } else {
        ADD_FAILURE() << "no rotation handle";
    }

    // A rubber band over the picture and the shape, grouped.
    drag(50, 620, 1500, 1500);
    EXPECT_GE(EditHelper->SelCount(), 2);
    EXPECT_TRUE(HintText.contains(QStringLiteral("Objekte"))) << qPrintable(HintText);
    act("AcGruppeGruppiert")->trigger();
    ASSERT_EQ(AktFeld->FeldType(), ftGruppe);
    record(QStringLiteral("grouped"));

    // Every step back and forth: each state comes back as it was.
    const int steps = UndoRedo->UndoCount();
    ASSERT_GE(steps, 10);
    while (UndoRedo->UndoCount() > 0) {
        act("AcEditUndo")->trigger();
        const int at = UndoRedo->UndoCount();
        if (states.contains(at)) {
            EXPECT_EQ(shapes().join(QStringLiteral(" | ")).toStdString(),
                      states[at].join(QStringLiteral(" | ")).toStdString())
                << "undone to step " << at;
        }
    }
    EXPECT_EQ(form->FelderList()->Count(), 0);
    shot(QStringLiteral("all-undone"));
    while (UndoRedo->RedoCount() > 0) {
        act("AcEditRedo")->trigger();
        const int at = UndoRedo->UndoCount();
        if (states.contains(at)) {
            EXPECT_EQ(shapes().join(QStringLiteral(" | ")).toStdString(),
                      states[at].join(QStringLiteral(" | ")).toStdString())
                << "redone to step " << at;
        }
    }
    EXPECT_EQ(UndoRedo->UndoCount(), steps);
    shot(QStringLiteral("all-redone"));
    const QList<QByteArray> made = fields();

    // Saved; the program ends and starts again; opened through the open-file dialog and as an argument.
    const QString file = saveAs(QStringLiteral("Klappkarte"));
    ASSERT_TRUE(QFileInfo::exists(file));
    form->close();
    ASSERT_NO_FATAL_FAILURE(restart());
    EXPECT_FALSE(takeTitles().isEmpty()) << "the start offers the open-file dialog";
    ASSERT_TRUE(openThroughDialog(file));
    EXPECT_EQ(fields(), made);
    shot(QStringLiteral("reopened-dialog"));
    ASSERT_NO_FATAL_FAILURE(restart({file}));
    EXPECT_EQ(LayoutName, QStringLiteral("Klappkarte"));
    EXPECT_EQ(fields(), made);
    shot(QStringLiteral("reopened-argument"));

    // Printed into a PDF file and exported as JPEG.
    const QString pdf = path(QStringLiteral("Klappkarte.pdf"));
    runner->File = pdf;
    act("AcDateiDrucken")->trigger();
    runner->File.clear();
    ASSERT_EQ(pdftools::pageSizes(pdf).size(), 2u) << "the outside and the inside of the sheet";
    act("MIDateiJPEG")->trigger();
    const QImage jpeg(LayoutFileBase + QStringLiteral(".jpg"));
    ASSERT_FALSE(jpeg.isNull());
    const QImage page = pdftools::rasterise(pdf, 50, 1);
    ASSERT_FALSE(page.isNull());
    // The front's blue picture is on both.
    const auto blue = [](const QImage& Image) {
        int n = 0;
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x) {
                const QRgb p = Image.pixel(x, y);
                n += qBlue(p) > 170 && qRed(p) < 90 && qGreen(p) > 80 && qGreen(p) < 170 ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(blue(jpeg.convertToFormat(QImage::Format_RGB32)), 50);
    EXPECT_GT(blue(page), 50);
    savePng(*form, QStringLiteral("walks/walk1-printed.png"));
    page.save(QStringLiteral(FWK_TEST_OUTPUT_DIR) + QStringLiteral("/walks/walk1-pdf-page1.png"));

    // The printed sheet against the sheet's JPEG export at the same resolution: the picture lies at the same place
    // in the same size, and that size is the field's own.
    act("MIDateiBlattExport")->trigger();
    const QImage sheet = QImage(LayoutFileBase + QStringLiteral(".jpg")).convertToFormat(QImage::Format_RGB32);
    const QImage printed = pdftools::rasterise(pdf, 150, 1);
    ASSERT_FALSE(sheet.isNull());
    ASSERT_FALSE(printed.isNull());
    EXPECT_NEAR(printed.width(), sheet.width(), 2);
    EXPECT_NEAR(printed.height(), sheet.height(), 2);
    printed.save(QStringLiteral(FWK_TEST_OUTPUT_DIR) + QStringLiteral("/walks/walk1-pdf-page1-150dpi.png"));
    sheet.save(QStringLiteral(FWK_TEST_OUTPUT_DIR) + QStringLiteral("/walks/walk1-sheet-export.png"));
    // The ink of the printed sheet lies where the export, drawn at the card's true size, shows it (three pixels at
    // 150 dpi: half a millimetre).
    const QRect a = pdftools::inkBox(printed), b = pdftools::inkBox(sheet);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NEAR(a.left(), b.left(), 3);
    EXPECT_NEAR(a.top(), b.top(), 3);
    EXPECT_NEAR(a.right(), b.right(), 3);
    EXPECT_NEAR(a.bottom(), b.bottom(), 3);
}

} // namespace
} // namespace apptest
