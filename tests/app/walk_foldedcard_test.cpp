// Walk 1: a folded card as a new user makes it. Text with umlauts, its font, size, colour and alignment set in the
// field dialog and in the panel; a picture, a shape filled with stripes, a frame; moved, sized and turned with mouse
// and keys; rubber band and group; every step undone and redone; saved, the program ended and started again, opened
// through the open-file dialog and as an argument with every field as it was; printed to PDF and exported as JPEG,
// the printed sheet measured against the sheet's export.
#include "tests/app/walks_fixture.h"

#include "app/dmzentral.h"
#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/feldflaeche.h"
#include "fills/fillinfo.h"
#include "document/fwkedithelper.h"
#include "document/painter/painter.h"
#include "document/undo/undoredo.h"
#include "drawing/fontinfopersistent.h"
#include "editors/fill/dlgfuellung.h"
#include "editors/fill/frafuellung3.h"
#include "editors/fraschrift.h"
#include "editors/promptediting.h"
#include "editors/textframes/fratextinfos.h"
#include "fields/card/kartenseite.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/text/feldtext.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "printui/layoutwindow.h"
#include "properties/dialogs/dlgfeldshape.h"
#include "properties/dialogs/dlgfeldtext.h"
#include "properties/frames/frarahmenfuellung.h"
#include "properties/panel/fraeigenschaft.h"
#include "properties/panel/fraeigenschaften.h"
#include "tests/app/print_measure.h"
#include "tests/platform/pdf_tools.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colordlg.h"
#include "widgets/colorstuff.h"
#include "widgets/datacombobox.h"
#include "widgets/imgbutton.h"
#include "widgets/pagecontrols.h"
#include "widgets/speedbuttons.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>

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
    // The frame of the panel's group shown for the field, its group opened by a click on its header (and closed
    // again at the end: the program keeps the groups' states for the next layout).
    QList<TFraEigenschaft*> openedGroups;
    // A click on a group's header; a second one on the same header waits until it no longer makes a double click.
    QMap<TFraEigenschaft*, qint64> headerClicks;
    QElapsedTimer clock;
    void clickHeader(TFraEigenschaft* Group)
    {
        if (!clock.isValid())
            clock.start();
        if (headerClicks.contains(Group))
            QTest::qWait(int(
                std::max<qint64>(0, headerClicks[Group] + QApplication::doubleClickInterval() + 50 - clock.elapsed())));
        QTest::mouseClick(Group->PnCaption, Qt::LeftButton, {}, QPoint(60, 8));
        headerClicks[Group] = clock.elapsed();
    }
    template <class T>
    T* panelFrame()
    {
        for (TFraEigenschaft* group : FraEigenschaften()->findChildren<TFraEigenschaft*>()) {
            const QList<T*> frames = group->findChildren<T*>();
            if (frames.isEmpty() || !group->isVisibleTo(FraEigenschaften()))
                continue;
            if (!group->IsOpen()) {
                clickHeader(group);
                EXPECT_TRUE(group->IsOpen()) << "a click on the header opens the group";
                openedGroups.append(group);
            }
            return frames.first();
        }
        ADD_FAILURE() << "the panel shows no group of " << T::staticMetaObject.className();
        return nullptr;
    }
    // The horizontal alignment a text-formatting frame shows, in the model the field uses.
    static QString shownAlignment(const TFraTextInfos& Frame)
    {
        return (Frame.PCAusrichtung->ActivePage() == Frame.TSNeueAusricht ? Frame.CBNHorzAusrichtung
                                                                          : Frame.CBAHorzAusrichtung)
            ->currentText();
    }
    static void pickAlignment(TFraTextInfos& Frame, const QString& Caption)
    {
        QComboBox* box = Frame.PCAusrichtung->ActivePage() == Frame.TSNeueAusricht ? Frame.CBNHorzAusrichtung
                                                                                   : Frame.CBAHorzAusrichtung;
        box->setCurrentIndex(box->findText(Caption));
    }
    // Picks Colour in the colour dialog that the box's button opens.
    void pickColour(TOrvColorBox* Box, TARGB Colour)
    {
        const auto previous = runner->Answer;
        runner->Answer = [&](QDialog* Dialog) {
            auto* colours = qobject_cast<TDlgColors*>(Dialog);
            if (!colours)
                return previous ? previous(Dialog) : -1;
            colours->SetAktColor(Colour);
            QTest::mouseClick(colours->BtnOK, Qt::LeftButton);
            return colours->result();
        };
        QTest::mouseClick(Box->Button(), Qt::LeftButton);
        runner->Answer = previous;
    }
    // Where the greeting's last line lies in its field on the canvas: the left and right edge of its letters of the
    // ink as shares of the field's width, 0 at its left edge and 1 at its right.
    std::pair<double, double> lastLine(const std::function<bool(QRgb)>& Ink) const
    {
        QApplication::processEvents();
        const QImage canvas = form->LWPreview->Preview()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QRect field, letters;
        // The text field's blue fill.
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (const QRgb p = canvas.pixel(x, y); qRed(p) < 60 && qBlue(p) > 200)
                    field |= QRect(x, y, 1, 1);
        // Inside the fill's edges, where a guide or margin line of the page may run along the field's border.
        for (int y = field.center().y(); y <= field.bottom(); ++y)
            for (int x = field.left() + 2; x <= field.right() - 2; ++x)
                if (Ink(canvas.pixel(x, y)))
                    letters |= QRect(x, y, 1, 1);
        if (letters.isEmpty())
            return {-1, -1};
        return {double(letters.left() - field.left()) / field.width(),
                double(letters.right() - field.left()) / field.width()};
    }
};

// The page of a dialog's page control that holds the frame.
TMyTabSheet* pageOf(QWidget* Frame)
{
    for (QWidget* w = Frame; w; w = w->parentWidget())
        if (auto* page = qobject_cast<TMyTabSheet*>(w))
            return page;
    return nullptr;
}

bool redInk(QRgb P)
{
    return qRed(P) > 150 && qGreen(P) < 90 && qBlue(P) < 120;
}

bool greenInk(QRgb P)
{
    return qGreen(P) > 90 && qRed(P) < 80 && qBlue(P) < 100;
}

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

    // The greeting: typed in the text dialog with its font, size, colour and alignment there.
    constexpr TARGB Rot = 0xFFC00000, Gruen = 0xFF008000;
    auto* text = dynamic_cast<TFeldText*>(
        drawField(QStringLiteral("AcFelderText"), 150, 150, 1300, 450, [this](QDialog* Dialog) {
            auto* dlg = qobject_cast<TDlgFeldText*>(Dialog);
            if (!dlg)
                return -1;
            dlg->MmFixText->setPlainText(Gruss);
            dlg->PageControl1->SetActivePage(pageOf(dlg->FraSchrift));
            dlg->FraSchrift->RBFontDefined->click();
            dlg->FraSchrift->FIFontSize->SetValue(24);
            if (dlg->FraSchrift->FIFontSize->OnChangeValue)
                dlg->FraSchrift->FIFontSize->OnChangeValue(dlg->FraSchrift->FIFontSize);
            pickColour(dlg->FraSchrift->CBFontColor, Rot);
            dlg->PageControl1->SetActivePage(pageOf(dlg->FraTextInfos));
            pickAlignment(*dlg->FraTextInfos, QStringLiteral("Rechts"));
            return 6;
        }));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->FixText(), Gruss);
    EXPECT_EQ(text->TextFont()->Color(), Rot);
    // Right-aligned in red: the short last line ends at the field's right edge.
    const auto [rightFrom, rightTo] = lastLine(redInk);
    EXPECT_GT(rightFrom, 0.4);
    EXPECT_GT(rightTo, 0.85);
    record(QStringLiteral("text"));
    // The panel shows what the dialog set; centred through the field's menu; size, colour and alignment once more
    // in the panel.
    form->findChild<QToolButton*>(QStringLiteral("BtnOpenEigenschaften"))->click();
    form->ChangeFeld(text, true, true, false);
    TFraSchrift* font = panelFrame<TFraSchrift>();
    TFraTextInfos* format = panelFrame<TFraTextInfos>();
    ASSERT_TRUE(font && format);
    EXPECT_EQ(font->CBFontColor->GPColor(), Rot);
    EXPECT_EQ(shownAlignment(*format), QStringLiteral("Rechts"));
    if (QAction* centre = form->PMFeld->findChild<QAction*>(QStringLiteral("MITxtMitte")))
        centre->trigger();
    EXPECT_EQ(shownAlignment(*format), QStringLiteral("Mitte"));
    const auto [centreFrom, centreTo] = lastLine(redInk);
    EXPECT_NEAR(centreFrom + centreTo, 1.0, 0.08) << "centred";
    record(QStringLiteral("centred"));
    font->FIFontSize->SetValue(28);
    if (font->FIFontSize->OnChangeValue)
        font->FIFontSize->OnChangeValue(font->FIFontSize);
    record(QStringLiteral("panel-size"));
    pickColour(font->CBFontColor, Gruen);
    pickAlignment(*format, QStringLiteral("Links"));
    EXPECT_EQ(text->TextFont()->Color(), Gruen);
    EXPECT_EQ(font->CBFontColor->GPColor(), Gruen);
    EXPECT_EQ(shownAlignment(*format), QStringLiteral("Links"));
    // Left-aligned in green, no red left.
    const auto [leftFrom, leftTo] = lastLine(greenInk);
    EXPECT_LT(leftFrom, 0.1);
    EXPECT_LT(leftTo, 0.6);
    EXPECT_EQ(lastLine(redInk).first, -1);
    record(QStringLiteral("panel-colour-left"));
    for (TFraEigenschaft* group : openedGroups) {
        clickHeader(group);
        EXPECT_FALSE(group->IsOpen());
    }

    // A picture dropped on the card, a shape and a frame drawn with their tools.
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 220));
    const QString picture = PicturePath + QStringLiteral("Dom.png");
    ASSERT_TRUE(image.save(picture));
    form->LWPreviewDropFiles({picture}, TPoint{300, 900});
    ASSERT_EQ(form->FelderList()->Count(), 2);
    record(QStringLiteral("picture"));
    // The shape filled with stripes: its dialog's fill button, the pattern chosen in the fill dialog.
    TFeldBasis* shape = drawField(QStringLiteral("AcFelderShape"), 800, 700, 1200, 1100, [](QDialog* Dialog) {
        if (auto* fill = qobject_cast<TDlgFuellung*>(Dialog)) {
            fill->ShowPatternSheet(ptStripes);
            QTest::mouseClick(fill->BtnOK, Qt::LeftButton);
            return fill->result();
        }
        auto* dlg = qobject_cast<TDlgFeldShape*>(Dialog);
        if (!dlg)
            return -1;
        dlg->PageControl1->SetActivePage(pageOf(dlg->FraRahmenFuellung));
        TFraFuellung3* fill = dlg->FraRahmenFuellung->FraFuellung;
        if (!fill->CPFuellung->Checked())
            fill->CPFuellung->SetChecked(true);
        QTest::mouseClick(fill->BtnFuellung, Qt::LeftButton);
        return 6;
    });
    ASSERT_NE(shape, nullptr);
    const auto pattern = [](const TFeldBasis* Feld) {
        const auto* flaeche = dynamic_cast<const TFeldFlaeche*>(Feld);
        const TFillInfo* fill = flaeche ? flaeche->InnerFill() : nullptr;
        return fill && fill->DoFill() && fill->Pattern() ? fill->Pattern()->PatternType() : ptNone;
    };
    EXPECT_EQ(pattern(shape), ptStripes);
    record(QStringLiteral("shape"));
    // The panel shows the shape's groups from the first, its outline gallery, wherever the picture's were scrolled.
    EXPECT_EQ(
        FraEigenschaften()->findChild<QScrollArea*>(QStringLiteral("SBEigenschaften"))->verticalScrollBar()->value(),
        0);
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
    // The shape's stripes came back from the file.
    TFeldBasis* reread = nullptr;
    for (int i = 0; i < form->FelderList()->Count(); ++i)
        if (form->FelderList()->GetFeld(i)->FeldType() == ftShape)
            reread = form->FelderList()->GetFeld(i);
    EXPECT_EQ(pattern(reread), ptStripes);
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
    // The shape's stripes are on the page: down a column its own pink and the stripes' blue take turns.
    const auto stripes = [](const QImage& Image) {
        int turns = 0;
        for (int x = 0; x < Image.width(); ++x) {
            int last = 0;
            for (int y = 0; y < Image.height(); ++y) {
                const QRgb p = Image.pixel(x, y);
                const int kind = qRed(p) < 40 && qBlue(p) > 230                       ? 1
                                 : qRed(p) > 180 && qGreen(p) < 190 && qBlue(p) > 200 ? 2
                                                                                      : 0;
                if (kind && last && kind != last)
                    ++turns;
                if (kind)
                    last = kind;
            }
        }
        return turns;
    };
    EXPECT_GT(stripes(page), 1000) << "a plain fill takes turns only at the frame's lines (about 200)";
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
    // And the fields lie over each other as printed: where the frame's top crosses the picture grouped after the
    // frame was drawn, the frame is in front on both, as the screen shows it.
    const auto onSheet = [](const TFeldBasis& Feld) {
        const auto* bereich = Feld.Bereich();
        const auto* seite = static_cast<const TKartenSeite*>(bereich->Seite());
        const double k = 150.0 / 254;
        return QRectF((seite->Links() + bereich->OffsetX() + Feld.PosX()) * k,
                      (seite->Oben() + bereich->OffsetY() + Feld.PosY()) * k, Feld.Width() * k, Feld.Height() * k);
    };
    QRectF pictureRect, frameRect;
    for (int i = 0; i < form->FelderList()->Count(); ++i) {
        const TFeldBasis* f = form->FelderList()->GetFeld(i);
        if (f->FeldType() == ftBild)
            pictureRect = onSheet(*f);
        else if (f->FeldType() == ftDynRahmen)
            frameRect = onSheet(*f);
    }
    const QRect crossing = (pictureRect & frameRect).toAlignedRect().adjusted(2, 2, -2, -2);
    ASSERT_GE(crossing.height(), 8) << "the frame's top runs across the picture";
    EXPECT_EQ(printmeasure::BlocksApart(printed, sheet, crossing), 0);
}

} // namespace
} // namespace apptest
