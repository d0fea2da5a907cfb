// Every field dialog shows its texts whole on every page (and on every tab within a page), and so does the panel
// for every field kind: labels, check boxes, radio buttons, buttons, combo boxes, tab titles and group-box titles
// have the room their texts need where they are shown, at 96 and at 144 dpi (pictures in build/test-output/texts/).
#include "tests/common/captions_whole.h"
#include "tests/common/frame_edges.h"
#include "tests/common/window_fit.h"
#include "tests/properties/objectframes_fixtures.h"
#include "tests/properties/objtext_fixtures.h"

#include "document/fieldbase/feldtypes.h"
#include "fields/forms/feldform.h"
#include "fields/lines/feldlinie.h"
#include "fields/objekt/feldobjekt.h"
#include "fields/picture/feldgrafik.h"
#include "fields/picture/feldpassepartout.h"
#include "fields/shapes/feldshape.h"
#include "fields/text/feldgrafiktext.h"
#include "fields/text/feldmengentext.h"
#include "fields/text/feldvartext.h"
#include "editors/texteffects/fraschrifteffekte.h"
#include "editors/textframes/fratextinfos.h"
#include "texteffects/textinfo.h"
#include "widgets/buttoncontrols.h"
#include "widgets/speedbuttons.h"
#include "properties/dialogs/felddialogs.h"
#include "properties/frames/frabildausrichtung.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/framekit.h"
#include "properties/frames/fraobjrahmen.h"
#include "properties/frames/fraobjtext.h"
#include "properties/frames/fraschatten.h"
#include "properties/frames/frashape.h"
#include "vectorshapes/extpolygons.h"
#include "vectorshapes/polygoninfos.h"
#include "widgets/orvpanel.h"
#include "properties/panel/fraeigenschaft.h"
#include "text/formtext/formtext.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>
#include <functional>

namespace {

using namespace objtexttest;

struct CaptionsTest : ObjTextTest {
    template <typename F>
    F* made(F* Feld)
    {
        return existing(listed(Feld));
    }
};

struct CaptionDialogRow {
    const char* name;
    std::function<TFeldBasis*(CaptionsTest&)> make;
    // The panel's groups of this kind are the program's own: the program's tests look at them.
    bool programsPanel = false;
};

const CaptionDialogRow captionDialogRows[] = {
    {"bild", [](CaptionsTest& t) -> TFeldBasis* { return t.image(); }},
    {"flaeche", [](CaptionsTest& t) -> TFeldBasis* { return t.area(); }},
    {"linie", [](CaptionsTest& t) -> TFeldBasis* { return t.made(new TFeldLinie(t.bereich(0), &t.window, 0, 0)); }},
    {"grafik", [](CaptionsTest& t) -> TFeldBasis* { return t.made(new TFeldGrafik(t.bereich(0), &t.window, 0, 0)); }},
    {"objekt", [](CaptionsTest& t) -> TFeldBasis* { return t.made(new TFeldObjekt(t.bereich(0), &t.window, 0, 0)); }},
    {"rahmen", [](CaptionsTest& t) -> TFeldBasis* { return t.frameField(); }},
    {"form", [](CaptionsTest& t) -> TFeldBasis* { return t.made(new TFeldForm(t.bereich(0), &t.window, 0, 0)); }},
    {"shape", [](CaptionsTest& t) -> TFeldBasis* { return t.made(new TFeldShape(t.bereich(0), &t.window, 0, 0)); }},
    {"grafiktext",
     [](CaptionsTest& t) -> TFeldBasis* {
         auto* feld = t.made(new TFeldGrafikText(t.bereich(0), &t.window, 0, 0));
         feld->Text = QStringLiteral("Gruß");
         return feld;
     }},
    {"mengentext",
     [](CaptionsTest& t) -> TFeldBasis* {
         auto* feld = t.made(new TFeldMengenText(t.bereich(0), &t.window, 0, 0));
         feld->SetMengenText(QByteArray(DefaultMengenText));
         return feld;
     }},
    {"passepartout",
     [](CaptionsTest& t) -> TFeldBasis* { return t.made(new TFeldPassepartout(t.bereich(0), &t.window, 0, 0)); }},
    {"vartext",
     [](CaptionsTest& t) -> TFeldBasis* {
         auto* feld = t.made(new TFeldVarText(t.bereich(0), &t.window, 0, 0));
         feld->VarText()->SetText(QStringLiteral("Hallo »Name«"), btjustLeft);
         return feld;
     },
     true},
    {"text", [](CaptionsTest& t) -> TFeldBasis* { return t.textField(); }, true},
};

// The page controls inside a page, each with the tabs it lets the user choose.
QList<TMyPageControl*> innerPageControls(QWidget* Page)
{
    QList<TMyPageControl*> controls;
    for (TMyPageControl* control : Page->findChildren<TMyPageControl*>())
        if (control->isVisible())
            controls.append(control);
    return controls;
}

bool tabUsable(TMyPageControl* Control, int Index)
{
    TMyTabSheet* page = Control->Page(Index);
    return page && page->TabVisible() && Control->TabBar()->isTabEnabled(page->TabIndex());
}

// Every visible page, and every tab of the page controls on it, each shown in turn; the captions cut anywhere.
QStringList cutOnEveryPage(TDlgFeldBasis& Dlg, const QString& Name)
{
    QStringList cut;
    const auto look = [&](const QString& Where) {
        QApplication::processEvents();
        for (const QString& caption : fwktest::CutCaptions(&Dlg))
            cut.append(Where + QStringLiteral(": ") + caption);
    };
    for (int i = 0; i < Dlg.PageControl1->PageCount(); ++i) {
        TMyTabSheet* page = Dlg.PageControl1->Page(i);
        if (!page->TabVisible())
            continue;
        Dlg.SetActivePageIndex(i);
        QApplication::processEvents();
        const QString where = Name + QLatin1Char('/') + page->Caption();
        look(where);
        fwktest::SaveTextsPicture(&Dlg, QStringLiteral("dialog-%1-%2").arg(Name).arg(i));
        for (TMyPageControl* inner : innerPageControls(page)) {
            TMyTabSheet* shown = inner->ActivePage();
            for (int j = 0; j < inner->PageCount(); ++j) {
                if (inner->Page(j) == shown || !tabUsable(inner, j))
                    continue;
                inner->SetActivePage(inner->Page(j));
                look(where + QLatin1Char('/') + inner->Page(j)->Caption());
            }
            inner->SetActivePage(shown);
        }
    }
    return cut;
}

// The check itself: captions narrower or lower than their text, cut by the widget around them, wrapping captions
// without the height of their lines, combo boxes narrower than their chosen item and captions under another are
// found; whole ones and hidden ones are not.
TEST(CutCaptions, FindsCaptionsNarrowerThanTheirTextOrCutByTheirParent)
{
    QWidget window;
    window.resize(500, 300);
    auto* narrow = new QLabel(QStringLiteral("Übergeordneter Bereich:"), &window);
    narrow->setObjectName(QStringLiteral("narrow"));
    narrow->setGeometry(0, 0, 60, 20);
    auto* group = new QGroupBox(QStringLiteral(" Lage des Objektes: "), &window);
    group->setObjectName(QStringLiteral("group"));
    group->setGeometry(0, 30, 60, 60);
    // Wide enough itself, but its parent ends before its caption does.
    auto* inside = new QWidget(&window);
    inside->setGeometry(0, 100, 150, 30);
    auto* cut = new QCheckBox(QStringLiteral("Platz für Unterlängen immer berücksichtigen"), inside);
    cut->setObjectName(QStringLiteral("cut"));
    cut->setGeometry(10, 0, cut->sizeHint().width(), 20);
    auto* whole = new QRadioButton(QStringLiteral("zentriert"), &window);
    whole->setGeometry(0, 140, whole->sizeHint().width(), 20);
    auto* hidden = new QLabel(QStringLiteral("Nicht zu sehen, aber viel zu lang"), &window);
    hidden->setGeometry(0, 170, 30, 20);
    hidden->hide();
    auto* wrapped = new QLabel(QStringLiteral("Ein Hinweis, der sich auf mehrere Zeilen verteilt"), &window);
    wrapped->setWordWrap(true);
    wrapped->setGeometry(100, 0, 120, 100);
    // Only its first line shows.
    auto* oneLine = new QLabel(QStringLiteral("Alle Aktionen des Hauptfensters unter \"Position\" und"), &window);
    oneLine->setObjectName(QStringLiteral("oneLine"));
    oneLine->setWordWrap(true);
    oneLine->setGeometry(250, 0, 120, 20);
    auto* combo = new QComboBox(&window);
    combo->setObjectName(QStringLiteral("combo"));
    combo->addItem(QStringLiteral("Absolute Position im Bereich"));
    combo->setGeometry(250, 40, 110, 24);
    auto* under = new QLabel(QStringLiteral("Breite:"), &window);
    under->setObjectName(QStringLiteral("under"));
    under->setGeometry(250, 200, 80, 20);
    auto* over = new QLabel(QStringLiteral("Höhe:"), &window);
    over->setObjectName(QStringLiteral("over"));
    over->setGeometry(280, 205, 80, 20);
    window.show();
    QApplication::processEvents();
    const QStringList found = fwktest::CutCaptions(&window);
    const QString all = found.join(QLatin1Char('\n'));
    ASSERT_EQ(found.size(), 6) << all.toStdString();
    const auto has = [&](const QString& Start) {
        return std::any_of(found.begin(), found.end(), [&](const QString& Entry) { return Entry.startsWith(Start); });
    };
    EXPECT_TRUE(has(QStringLiteral("narrow \"Übergeordneter Bereich:\" (60×20 of "))) << all.toStdString();
    EXPECT_TRUE(has(QStringLiteral("group "))) << all.toStdString();
    EXPECT_TRUE(has(QStringLiteral("cut \"Platz für Unterlängen immer berücksichtigen\" (140×20 of ")))
        << all.toStdString();
    EXPECT_TRUE(has(QStringLiteral("oneLine "))) << all.toStdString();
    EXPECT_TRUE(has(QStringLiteral("combo \"Absolute Position im Bereich\""))) << all.toStdString();
    EXPECT_TRUE(has(QStringLiteral("under \"Breite:\" overlaps over"))
                || has(QStringLiteral("over \"Höhe:\" overlaps under")))
        << all.toStdString();
    // A window without any text has nothing to show whole: the check says so rather than passing.
    QWidget empty;
    empty.setObjectName(QStringLiteral("empty"));
    new QWidget(&empty);
    empty.show();
    QApplication::processEvents();
    EXPECT_EQ(fwktest::CutCaptions(&empty), QStringList{QStringLiteral("empty shows no text")});
}

TEST_F(CaptionsTest, EveryFieldDialogShowsItsCaptionsWholeOnEveryPage)
{
    for (const CaptionDialogRow& row : captionDialogRows) {
        SCOPED_TRACE(row.name);
        TFeldBasis* feld = row.make(*this);
        ASSERT_TRUE(HasFeldDialog(feld));
        QStringList cut;
        int pages = 0;
        dialogs.OnDialog = [&](TDlgFeldBasis& d) {
            pages = d.PageControl1->PageCount();
            cut = cutOnEveryPage(d, QString::fromLatin1(row.name));
            // Leaving unasked: what the inner tabs changed goes back with the snapshot.
            d.hide();
        };
        ExecuteFeldDialog(feld, &window, 0);
        EXPECT_GT(pages, 0);
        EXPECT_EQ(cut.join(QLatin1Char('\n')).toStdString(), std::string());
    }
    if (!fwktest::IsRerun()) {
        EXPECT_EQ(
            fwktest::RerunFailures({QStringLiteral("QT_FONT_DPI=144")},
                                   QStringLiteral("CaptionsTest.EveryFieldDialogShowsItsCaptionsWholeOnEveryPage"))
                .toStdString(),
            std::string());
    }
}

// The editors and tables of the field dialogs (the line table of a frame, the text editors, the quantity text's
// editor box) show their frame's four edges on a screen at 1, 1.5 and 2 device pixels a pixel: at 1.5 their viewport
// and scroll bars used to round over the right and bottom edge, and an edge on a half device pixel faded.
TEST_F(CaptionsTest, EditorsAndTablesKeepTheirFrameWholeAtEveryRatio)
{
    for (const CaptionDialogRow& row : captionDialogRows) {
        const QByteArray name(row.name);
        if (name != "rahmen" && name != "text" && name != "vartext" && name != "mengentext")
            continue;
        SCOPED_TRACE(row.name);
        TFeldBasis* feld = row.make(*this);
        QStringList faults;
        int checked = 0;
        dialogs.OnDialog = [&](TDlgFeldBasis& d) {
            for (int i = 0; i < d.PageControl1->PageCount(); ++i) {
                if (!d.PageControl1->Page(i)->TabVisible())
                    continue;
                d.SetActivePageIndex(i);
                QApplication::processEvents();
                for (QAbstractScrollArea* area : d.findChildren<QAbstractScrollArea*>()) {
                    if (!area->isVisible() || area->frameWidth() == 0
                        || !(area->inherits("TInputGrid") || area->inherits("QTextEdit")
                             || area->inherits("QPlainTextEdit") || area->inherits("TMyFormTextEdit")
                             || area->objectName() == QLatin1String("SBMengenText")))
                        continue;
                    ++checked;
                    faults.append(fwktest::FrameEdgeFaults(area));
                }
            }
            d.hide();
        };
        ExecuteFeldDialog(feld, &window, 0);
        EXPECT_GT(checked, 0);
        EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), std::string());
    }
}

// Every control inside a box lies whole within the box's inner area and within each widget between them: nothing
// of it is cut by what holds it.
QStringList cutByTheirBox(const QWidget* Box)
{
    QStringList cut;
    for (const QWidget* widget : Box->findChildren<const QWidget*>()) {
        if (!widget->isVisible() || widget->objectName() == QLatin1String("FrameEdges"))
            continue;
        for (const QWidget* holder = widget->parentWidget(); holder; holder = holder->parentWidget()) {
            const QRect area = holder == Box ? holder->contentsRect() : holder->rect();
            const QRect inHolder(widget->mapTo(holder, QPoint(0, 0)), widget->size());
            if (!area.contains(inHolder))
                cut.append(QStringLiteral("%1 (%2) at %3,%4 %5×%6 outside %7 %8,%9 %10×%11")
                               .arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()))
                               .arg(inHolder.x())
                               .arg(inHolder.y())
                               .arg(inHolder.width())
                               .arg(inHolder.height())
                               .arg(holder->objectName())
                               .arg(area.x())
                               .arg(area.y())
                               .arg(area.width())
                               .arg(area.height()));
            if (holder == Box)
                break;
        }
    }
    return cut;
}

// The shape page's box of separate values shows each input whole, spin buttons included, whichever sides the
// outline lets the user set, in the dialog as it opens and on a small screen, and in the panel's outline group (no
// wider than the panel); again at 144 dpi.
TEST_F(CaptionsTest, TheShapesSeparateValuesLieWholeInTheirBox)
{
    for (const TGPExtShapeForm form :
         {esfRectHKoncav, esfRectVKonvex, esfRoundRect1, esfRoundRect2, esfRoundRect, esfRectKonvex}) {
        auto* feld = made(new TFeldShape(bereich(0), &window, 0, 0));
        feld->SetOuterForm(form);
        feld->OFPolygons()->PolygonInfos().SetSymetrisch(false);
        QStringList cut;
        int inputs = 0;
        dialogs.OnDialog = [&](TDlgFeldBasis& d) {
            d.SetActivePageIndex(0);
            QApplication::processEvents();
            auto* values = d.findChild<TFraShape*>(QStringLiteral("FraOFShape"));
            if (!values) {
                cut.append(QStringLiteral("no FraOFShape"));
                return d.hide();
            }
            const QWidget* sheet = values->PCVerschieden->currentWidget();
            inputs = int(sheet->findChildren<TFloatInput*>(QString(), Qt::FindDirectChildrenOnly).size());
            for (const QSize size : {d.size(), fwktest::SmallScreen().boundedTo(d.size()), d.minimumSizeHint()}) {
                d.resize(size);
                QApplication::processEvents();
                for (const QString& fault : cutByTheirBox(values->GBVerschieden))
                    cut.append(QStringLiteral("%1×%2: ").arg(d.width()).arg(d.height()) + fault);
            }
            fwktest::SaveTextsPicture(&d, QStringLiteral("dialog-shape-values-%1").arg(int(form)));
            d.hide();
        };
        ExecuteFeldDialog(feld, &window, 0);
        EXPECT_GE(inputs, 2) << int(form);
        show(feld);
        TFraEigenschaft* group = container(QStringLiteral("TFraObjShape"));
        ASSERT_TRUE(group);
        if (!group->IsOpen())
            group->FrameOpen();
        QApplication::processEvents();
        auto* inPanel = frame(QStringLiteral("TFraObjShape"))->findChild<TFraShape*>();
        ASSERT_TRUE(inPanel);
        for (const QString& fault : cutByTheirBox(inPanel->GBVerschieden))
            cut.append(QStringLiteral("panel: ") + fault);
        fwktest::SaveTextsPicture(frame(QStringLiteral("TFraObjShape")),
                                  QStringLiteral("panel-shape-values-%1").arg(int(form)));
        EXPECT_EQ(cut.join(QLatin1Char('\n')).toStdString(), std::string()) << int(form);
    }
    if (!fwktest::IsRerun()) {
        EXPECT_EQ(fwktest::RerunFailures({QStringLiteral("QT_FONT_DPI=144")},
                                         QStringLiteral("CaptionsTest.TheShapesSeparateValuesLieWholeInTheirBox"))
                      .toStdString(),
                  std::string());
    }
}

// Every field dialog fits a small screen on every page, its buttons inside, and opens at the same size again after
// the user left it dragged wide and high: its tabs take rows rather than width.
TEST_F(CaptionsTest, EveryFieldDialogFitsASmallScreenAndOpensAlikeWhateverCameBefore)
{
    for (const CaptionDialogRow& row : captionDialogRows) {
        SCOPED_TRACE(row.name);
        TFeldBasis* feld = row.make(*this);
        QSize first;
        QStringList problems;
        dialogs.OnDialog = [&](TDlgFeldBasis& d) {
            first = d.size();
            for (int i = 0; i < d.PageControl1->PageCount(); ++i) {
                if (!d.PageControl1->Page(i)->TabVisible())
                    continue;
                d.SetActivePageIndex(i);
                QApplication::processEvents();
                for (const QString& problem : fwktest::WindowFitProblems(&d))
                    problems.append(d.PageControl1->Page(i)->Caption() + QStringLiteral(": ") + problem);
            }
            d.hide();
            d.resize(1500, 900);
        };
        ExecuteFeldDialog(feld, &window, 0);
        EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), std::string());
        QSize again;
        dialogs.OnDialog = [&](TDlgFeldBasis& d) {
            again = d.size();
            d.hide();
        };
        ExecuteFeldDialog(feld, &window, 0);
        EXPECT_EQ(again, first);
    }
}

// A field dialog has a dialog border: on no page or inner tab can its user resize it (the window manager draws no
// resize handle along its bottom), while each gives it the height it needs (EveryFieldDialogPageIsAsHighAsItsContent).
TEST_F(CaptionsTest, EveryFieldDialogKeepsItsSizeFromItsUserOnEveryPage)
{
    for (const CaptionDialogRow& row : captionDialogRows) {
        SCOPED_TRACE(row.name);
        TFeldBasis* feld = row.make(*this);
        QStringList problems;
        dialogs.OnDialog = [&](TDlgFeldBasis& d) {
            const auto look = [&](const QString& Where) {
                QApplication::processEvents();
                if (const QString problem = fwktest::ResizableByItsUser(&d); !problem.isEmpty())
                    problems.append(Where + QStringLiteral(": ") + problem);
            };
            look(QStringLiteral("shown"));
            for (int i = 0; i < d.PageControl1->PageCount(); ++i) {
                TMyTabSheet* page = d.PageControl1->Page(i);
                if (!page->TabVisible())
                    continue;
                d.SetActivePageIndex(i);
                look(page->Caption());
                for (TMyPageControl* inner : innerPageControls(page)) {
                    TMyTabSheet* shown = inner->ActivePage();
                    for (int j = 0; j < inner->PageCount(); ++j)
                        if (tabUsable(inner, j)) {
                            inner->SetActivePage(inner->Page(j));
                            look(page->Caption() + QLatin1Char('/') + inner->Page(j)->Caption());
                        }
                    inner->SetActivePage(shown);
                }
            }
            d.hide();
        };
        ExecuteFeldDialog(feld, &window, 0);
        EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), std::string());
    }
}

// The dialogs with text directions fit a small laptop's screen on every direction's page: choosing one whose
// settings take more room neither makes the dialog too high nor pushes it past its screen's bottom.
TEST_F(CaptionsTest, TextDirectionPagesKeepTheDialogOnASmallScreen)
{
    for (const CaptionDialogRow& row : captionDialogRows) {
        const QString name = QString::fromLatin1(row.name);
        if (name != QStringLiteral("form") && name != QStringLiteral("shape") && name != QStringLiteral("text"))
            continue;
        SCOPED_TRACE(row.name);
        TFeldBasis* feld = row.make(*this);
        QStringList problems;
        int directions = 0;
        dialogs.OnDialog = [&](TDlgFeldBasis& d) {
            auto* frame = d.findChild<TFraTextInfos*>();
            ASSERT_NE(frame, nullptr);
            for (int i = 0; i < d.PageControl1->PageCount(); ++i)
                if (d.PageControl1->Page(i)->isAncestorOf(frame))
                    d.SetActivePageIndex(i);
            QApplication::processEvents();
            // Placed low, as a dialog centred on a small screen's window is: its bottom 2 px above the screen's.
            const QRect screen = d.screen()->availableGeometry();
            d.move(d.x(), screen.bottom() - 2 - d.frameGeometry().height() + 1);
            QApplication::processEvents();
            for (int r = trNormal; r <= trDeformiert; ++r) {
                TMyRadioButton* button = frame->DirectionButton(TTextRichtung(r));
                if (!button || !button->isVisible() || !button->isEnabled())
                    continue;
                ++directions;
                button->click();
                QApplication::processEvents();
                const QString where = button->text() + QStringLiteral(": ");
                for (const QString& problem : fwktest::WindowFitProblems(&d))
                    problems.append(where + problem);
                if (const QString problem = fwktest::ResizableByItsUser(&d); !problem.isEmpty())
                    problems.append(where + problem);
                if (!screen.contains(d.frameGeometry()))
                    problems.append(where
                                    + QStringLiteral("%1×%2 px at %3,%4 runs past the screen")
                                          .arg(d.width())
                                          .arg(d.height())
                                          .arg(d.x())
                                          .arg(d.y()));
                if (TTextRichtung(r) == trKreisfoermig || TTextRichtung(r) == trGeschwungen)
                    fwktest::SaveTextsPicture(&d, QStringLiteral("dialog-%1-direction-%2").arg(name).arg(r));
            }
            d.hide();
        };
        ExecuteFeldDialog(feld, &window, 0);
        EXPECT_GE(directions, 5);
        EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), std::string());
    }
}

// The lowest edge of what the page shows, in the page's coordinates: the controls themselves, not the bare frames
// and pages around them. Controls that reach past the page's right or bottom edge are added to Cut.
int lowestControl(QWidget* Page, QStringList& Cut)
{
    int lowest = 0;
    for (QWidget* widget : Page->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(Page))
            continue;
        const QList<QWidget*> inner = widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        if (std::any_of(inner.begin(), inner.end(), [&](QWidget* w) { return w->isVisibleTo(Page); }))
            continue;
        const QRect at(widget->mapTo(Page, QPoint(0, 0)), widget->size());
        lowest = std::max(lowest, at.bottom() + 1);
        if (at.bottom() >= Page->height() || at.right() >= Page->width())
            Cut.append(QStringLiteral("%1 %2 at %3,%4 %5×%6 in a page of %7×%8")
                           .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
                           .arg(at.x())
                           .arg(at.y())
                           .arg(at.width())
                           .arg(at.height())
                           .arg(Page->width())
                           .arg(Page->height()));
    }
    return lowest;
}

// Every page of every field dialog is as high as its content: the dialog takes each page's height, so no page
// leaves an empty band under its last control, not even one shorter than the button strip beside it, and none cuts
// a control; the tabs of a page's own page controls alike. Pictures: properties/dialog-page-*.png.
TEST_F(CaptionsTest, EveryFieldDialogPageIsAsHighAsItsContent)
{
    QStringList problems;
    // The run at 144 dpi keeps its pictures beside those at 96.
    const QString density = fwktest::IsRerun() ? QStringLiteral("-144dpi") : QString();
    for (const CaptionDialogRow& row : captionDialogRows) {
        SCOPED_TRACE(row.name);
        const QString name = QString::fromLatin1(row.name);
        TFeldBasis* feld = row.make(*this);
        dialogs.OnDialog = [&](TDlgFeldBasis& d) {
            // The page shown, with every tab of the page controls on it.
            const auto judge = [&](const QString& Where) {
                QApplication::processEvents();
                TMyTabSheet* page = d.PageControl1->ActivePage();
                QStringList cut;
                // The widest empty band under the last control, of the page and each tab of its page controls.
                int band = page->height() - lowestControl(page, cut);
                QString bandAt;
                for (TMyPageControl* inner : innerPageControls(page)) {
                    TMyTabSheet* shown = inner->ActivePage();
                    for (int j = 0; j < inner->PageCount(); ++j) {
                        if (inner->Page(j) == shown || !tabUsable(inner, j))
                            continue;
                        inner->SetActivePage(inner->Page(j));
                        QApplication::processEvents();
                        const int tabBand = page->height() - lowestControl(page, cut);
                        if (tabBand > band) {
                            band = tabBand;
                            bandAt = QLatin1Char('/') + inner->Page(j)->Caption();
                        }
                    }
                    inner->SetActivePage(shown);
                    QApplication::processEvents();
                }
                // The button strip beside the page shows every button whole, however short the page.
                for (QWidget* button : d.FraDlgButtons->findChildren<TImgSpeedBtn*>())
                    if (button->isVisibleTo(&d) && button->mapTo(&d, QPoint(0, button->height())).y() > d.height())
                        cut.append(QStringLiteral("button %1 of a dialog %2 px high")
                                       .arg(button->objectName())
                                       .arg(d.height()));
                cut.removeDuplicates();
                const QString where = name + QLatin1Char('/') + page->Caption() + Where + QStringLiteral(": ");
                for (const QString& control : cut)
                    problems.append(where + control + QStringLiteral(" is cut"));
                // The frames and margins of a group box or of page controls nested in a page take up to about 35 px
                // under the last control; a page sized for another page's content leaves a hundred and more. A page
                // shorter than the button strip has the strip's groups closer together, not a band under it.
                if (band > ScaleToDpi(40))
                    problems.append(where
                                    + QStringLiteral("%1 px empty under the last control%2").arg(band).arg(bandAt));
            };
            for (int i = 0; i < d.PageControl1->PageCount(); ++i) {
                if (!d.PageControl1->Page(i)->TabVisible())
                    continue;
                d.SetActivePageIndex(i);
                judge(QString());
                // The frame around the pages keeps its bottom edge at every density: below the page's middle it is
                // as dark as along its left side.
                const QImage shown = d.grab().toImage();
                const qreal ratio = shown.devicePixelRatio();
                const int middleX = int(d.PageControl1->width() * ratio / 2);
                const int middleY = int(d.PageControl1->height() * ratio / 2);
                const int bottom = int(d.PageControl1->height() * ratio);
                const auto darkest = [&](int X0, int X1, int Y0, int Y1) {
                    int dark = 255;
                    for (int y = std::max(0, Y0); y < std::min(shown.height(), Y1); ++y)
                        for (int x = std::max(0, X0); x < std::min(shown.width(), X1); ++x)
                            dark = std::min(dark, qGray(shown.pixel(x, y)));
                    return dark;
                };
                const int side = darkest(0, 4, middleY - 2, middleY + 2);
                const int under = darkest(middleX - 2, middleX + 2, bottom - 4, bottom);
                if (under > side + 40)
                    problems.append(QStringLiteral("%1/%2: the frame's bottom edge is lost (grey %3, its side %4)")
                                        .arg(name, d.PageControl1->Page(i)->Caption())
                                        .arg(under)
                                        .arg(side));
                savePicture(&d, QStringLiteral("dialog-page-%1-%2%3.png").arg(name).arg(i).arg(density));
            }
            // Choices that show more settings or fewer: the page follows at once, both ways.
            const auto showPageOf = [&](QWidget* Control) {
                for (int i = 0; i < d.PageControl1->PageCount(); ++i)
                    if (d.PageControl1->Page(i)->isAncestorOf(Control))
                        d.SetActivePageIndex(i);
            };
            if (auto* infos = d.findChild<TFraTextInfos*>(); infos && name == QStringLiteral("text")) {
                showPageOf(infos);
                infos->DirectionButton(trKreisfoermig)->click();
                judge(QStringLiteral(" (Kreisförmig)"));
                savePicture(&d, QStringLiteral("dialog-page-%1-circle%2.png").arg(name, density));
                infos->DirectionButton(trNormal)->click();
                judge(QStringLiteral(" (Normal again)"));
            }
            if (name == QStringLiteral("passepartout")) {
                TMyTabSheet* inner = d.PageControl1->Page(1);
                auto* grid = inner->findChild<TBitmapGrid*>(QStringLiteral("BGFormUmriss"));
                const qintptr before = grid->Value();
                showPageOf(grid);
                clickCellOf(grid, pptRectKoncav);
                judge(QStringLiteral(" (with settings)"));
                savePicture(&d, QStringLiteral("dialog-page-%1-settings%2.png").arg(name, density));
                clickCellOf(grid, before);
                judge(QStringLiteral(" (without settings again)"));
            }
            d.hide();
        };
        ExecuteFeldDialog(feld, &window, 0);
    }
    EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), std::string());
    if (!fwktest::IsRerun()) {
        EXPECT_EQ(fwktest::RerunFailures({QStringLiteral("QT_FONT_DPI=144")},
                                         QStringLiteral("CaptionsTest.EveryFieldDialogPageIsAsHighAsItsContent"))
                      .toStdString(),
                  std::string());
    }
}

// The panel shows each field kind with every group open, its texts whole.
TEST_F(CaptionsTest, ThePanelShowsEveryFieldKindsTextsWhole)
{
    QStringList cut;
    for (const CaptionDialogRow& row : captionDialogRows) {
        if (row.programsPanel)
            continue;
        SCOPED_TRACE(row.name);
        TFeldBasis* feld = row.make(*this);
        show(feld);
        QApplication::processEvents();
        int groups = 0;
        for (TFraEigenschaft* group : dock->findChildren<TFraEigenschaft*>())
            if (group->isVisible()) {
                ++groups;
                if (!group->IsOpen())
                    group->FrameOpen();
            }
        // A panel without the kind's groups has no texts to look at. The OLE object of older layouts has none: the
        // panel names it in its title only.
        if (feld->FeldType() == ftObjekt)
            EXPECT_EQ(groups, 0);
        else
            EXPECT_GT(groups, 0);
        QApplication::processEvents();
        for (const QString& text : fwktest::CutCaptions(dock))
            cut.append(QString::fromLatin1(row.name) + QStringLiteral(": ") + text);
        fwktest::SaveTextsPicture(dock, QStringLiteral("panel-%1").arg(QString::fromLatin1(row.name)));
    }
    EXPECT_EQ(cut.join(QLatin1Char('\n')).toStdString(), std::string());
    if (!fwktest::IsRerun()) {
        EXPECT_EQ(fwktest::RerunFailures({QStringLiteral("QT_FONT_DPI=144")},
                                         QStringLiteral("CaptionsTest.ThePanelShowsEveryFieldKindsTextsWhole"))
                      .toStdString(),
                  std::string());
    }
}

// The rows the frame's controls take in the panel's group, not the bare pages that hold them (an empty page is as
// high as its stack): none reaches past the group, and the widest band without a control, between two rows or below
// the last one, is no wider than a tab row and a group box's title leave (up to about 60 px); another kind's or page's
// room leaves some hundreds.
void expectNoEmptyBand(TFraEigenschaft* Group, QWidget* Frame)
{
    QList<std::pair<int, int>> rows;
    for (const QWidget* widget : Frame->findChildren<QWidget*>())
        if (widget->isVisibleTo(Group) && widget->findChildren<QWidget*>().isEmpty()
            && !qobject_cast<const QStackedWidget*>(widget->parentWidget())) {
            const int top = widget->mapTo(Group, QPoint(0, 0)).y();
            rows.append({top, top + widget->height()});
        }
    ASSERT_FALSE(rows.isEmpty());
    std::sort(rows.begin(), rows.end());
    int reached = rows.front().second;
    int band = 0;
    for (const auto& [top, bottom] : rows) {
        band = std::max(band, top - reached);
        reached = std::max(reached, bottom);
    }
    band = std::max(band, Group->height() - reached);
    EXPECT_LE(reached, Group->height());
    EXPECT_LE(band, ScaleToDpi(80)) << "group " << Group->height() << " px";
}

// The panel's form and text-formatting groups are as high as the chosen form kind's and text direction's settings,
// whatever was shown before: no other kind's room stays an empty band between their controls or below them, and none
// is cut.
TEST_F(CaptionsTest, ThePanelsFormGroupsFitTheChosenKind)
{
    auto* feld = made(new TFeldForm(bereich(0), &window, 0, 0));
    for (const TFormTyp typ : {ftRechteck, ftErhTafel, ftRechteck, ftStern, ftKreuz1, ftRoundRect, ftRechteck}) {
        SCOPED_TRACE(int(typ));
        feld->SetFormTyp(typ);
        show(feld);
        QApplication::processEvents();
        for (const QString& name : {QStringLiteral("TFraObjForm"), QStringLiteral("TFraTextInfos")}) {
            SCOPED_TRACE(name.toStdString());
            TFraEigenschaft* group = container(name);
            ASSERT_TRUE(group);
            if (!group->IsOpen())
                group->FrameOpen();
            QApplication::processEvents();
            expectNoEmptyBand(group, frame(name));
        }
        fwktest::SaveTextsPicture(dock, QStringLiteral("panel-form-kind%1").arg(int(typ)));
    }
}

// The panel's frame and passe-partout groups are as high as the page their tabs show, whichever page was shown
// before: no taller page's room stays an empty band under the last control. Pictures: properties/panel-page-*.png.
TEST_F(CaptionsTest, ThePanelsGroupsWithTabsFitThePageShown)
{
    TFeldBasis* rahmen = frameField();
    TFeldBasis* passepartout = made(new TFeldPassepartout(bereich(0), &window, 0, 0));
    const std::pair<TFeldBasis*, const char*> groups[] = {
        {rahmen, "TFraObjRahmen"}, {passepartout, "TFraPPRahmenInfos"}, {passepartout, "TFraPPFuellung"}};
    int checked = 0;
    for (const auto& [feld, className] : groups) {
        const QString name = QString::fromLatin1(className);
        SCOPED_TRACE(className);
        show(feld);
        QApplication::processEvents();
        TFraEigenschaft* group = container(name);
        ASSERT_TRUE(group);
        if (!group->IsOpen())
            group->FrameOpen();
        // Each page after the tallest and after the others, last the first again.
        const auto judgePages = [&](QWidget* Pages, int Count, const std::function<QWidget*(int)>& Choose) {
            QApplication::processEvents();
            if (!Pages->isVisibleTo(group))
                return;
            for (int i : {Count - 1, 0, 1, 2, 3, 0}) {
                if (i >= Count)
                    continue;
                SCOPED_TRACE(Pages->objectName().toStdString() + " " + std::to_string(i));
                QWidget* page = Choose(i);
                QApplication::processEvents();
                ++checked;
                // The page as high as what it shows, and none of it cut.
                QStringList cut;
                EXPECT_LE(page->height() - lowestControl(page, cut), ScaleToDpi(40)) << "page " << page->height();
                EXPECT_EQ(cut.join(QLatin1Char('\n')).toStdString(), std::string());
                EXPECT_EQ(group->height(), group->OpenHeight());
                savePicture(group, QStringLiteral("panel-page-%1-%2-%3.png").arg(name, Pages->objectName()).arg(i));
            }
        };
        for (TMyPageControl* pages : frame(name)->findChildren<TMyPageControl*>()) {
            // A page control on a page of another is shown with that page.
            for (QWidget* around = pages->parentWidget(); around != frame(name); around = around->parentWidget())
                if (auto* sheet = qobject_cast<TMyTabSheet*>(around); sheet && sheet->PageControl())
                    sheet->PageControl()->SetActivePage(sheet);
            judgePages(pages, pages->PageCount(), [pages](int I) -> QWidget* {
                pages->SetActivePage(pages->Page(I));
                return pages->Page(I);
            });
        }
        for (QTabWidget* tabs : frame(name)->findChildren<QTabWidget*>())
            judgePages(tabs, tabs->count(), [tabs](int I) {
                tabs->setCurrentIndex(I);
                return tabs->widget(I);
            });
    }
    EXPECT_GE(checked, 21);
}

// A title longer than the panel ends in an ellipsis; the collapse button stays in the caption bar.
TEST_F(CaptionsTest, ThePanelShortensALongTitleWithAnEllipsis)
{
    show(textField(QStringLiteral("Grüße aus Köln – schöne Feiertage!")));
    QApplication::processEvents();
    EXPECT_EQ(panel->Title(), QStringLiteral("Text (Grüße aus Köln – schöne Feiertage!)"));
    EXPECT_EQ(fwktest::CutCaptions(panel->PnCaption).join(QLatin1Char('\n')).toStdString(), std::string());
    EXPECT_LE(panel->BtnClose->geometry().right(), panel->PnCaption->width());
    fwktest::SaveTextsPicture(panel->PnCaption, QStringLiteral("panel-long-title"));
}

// The frames these dialogs share with the panel fit the panel's fixed width with every caption whole, on every
// page of the page controls and stacks inside them.
TEST_F(CaptionsTest, TheSharedFramesFitThePanelsWidth)
{
    struct FrameRow {
        const char* name;
        std::function<QWidget*()> make;
    };
    const FrameRow frames[] = {
        {"lage", [] { return new TFraLageGroesse; }},
        {"textinfos", [] { return new TFraTextInfos; }},
        {"objtext", [] { return new TFraObjText; }},
        {"schatten", [] { return new TFraSchatten; }},
        {"bildausrichtung", [] { return new TFraBildAusrichtung; }},
        // Their tabs take two rows at the panel's width.
        {"objrahmen", [] { return new TFraObjRahmen; }},
        {"schrifteffekte", [] { return new TFraSchriftEffekte; }},
    };
    for (const FrameRow& row : frames) {
        SCOPED_TRACE(row.name);
        QWidget host;
        QWidget* frame = row.make();
        frame->setParent(&host);
        framekit::FixPanelFrameSize(frame);
        EXPECT_EQ(frame->width(), framekit::FrameWidth);
        host.resize(frame->width(), frame->height());
        host.show();
        QApplication::processEvents();
        QStringList cut = fwktest::CutCaptions(&host);
        const auto lookAgain = [&] {
            QApplication::processEvents();
            // The panel's group takes the frame's height, which follows the page shown.
            host.resize(frame->size());
            for (const QString& caption : fwktest::CutCaptions(&host))
                if (!cut.contains(caption))
                    cut.append(caption);
        };
        // Every page of every page control, chosen as by its tab and shown with the pages around it, so that the
        // picture shows the page with its tab highlighted. The pictures of a page control inside a page carry its
        // name.
        const QList<TMyPageControl*> controls = frame->findChildren<TMyPageControl*>();
        QList<TMyTabSheet*> shown;
        for (TMyPageControl* control : controls)
            shown.append(control->ActivePage());
        for (TMyPageControl* control : controls) {
            QString name = QString::fromLatin1(row.name);
            for (QWidget* around = control->parentWidget(); around != frame; around = around->parentWidget())
                if (auto* sheet = qobject_cast<TMyTabSheet*>(around); sheet && sheet->PageControl()) {
                    sheet->PageControl()->SetActivePage(sheet);
                    if (name == QLatin1String(row.name))
                        name += QLatin1Char('-') + control->objectName();
                }
            for (int i = 0; i < control->PageCount(); ++i) {
                control->SetActivePage(control->Page(i));
                lookAgain();
                savePicture(&host, QStringLiteral("panel-frame-%1-page%2.png").arg(name).arg(i));
            }
            for (int i = 0; i < controls.size(); ++i)
                controls[i]->SetActivePage(shown[i]);
        }
        // The stacks that no tab chooses.
        for (QStackedWidget* stack : frame->findChildren<QStackedWidget*>()) {
            if (qobject_cast<TMyPageControl*>(stack->parentWidget()))
                continue;
            const int before = stack->currentIndex();
            for (int i = 0; i < stack->count(); ++i) {
                stack->setCurrentIndex(i);
                lookAgain();
            }
            stack->setCurrentIndex(before);
        }
        EXPECT_EQ(cut.join(QLatin1Char('\n')).toStdString(), std::string());
        savePicture(&host, QStringLiteral("panel-frame-%1.png").arg(QString::fromLatin1(row.name)));
    }
}

} // namespace
