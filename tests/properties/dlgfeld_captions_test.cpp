// Every field dialog shows its captions whole on every page (and on every tab within a page): labels, check boxes,
// radio buttons, buttons and group-box titles are at least as wide where the dialog shows them as their texts.
#include "tests/common/captions_whole.h"
#include "tests/properties/objtext_fixtures.h"

#include "fields/forms/feldform.h"
#include "fields/lines/feldlinie.h"
#include "fields/objekt/feldobjekt.h"
#include "fields/picture/feldgrafik.h"
#include "fields/picture/feldpassepartout.h"
#include "fields/shapes/feldshape.h"
#include "fields/text/feldgrafiktext.h"
#include "fields/text/feldmengentext.h"
#include "fields/text/feldvartext.h"
#include "properties/dialogs/felddialogs.h"
#include "text/formtext/formtext.h"

#include <QApplication>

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

struct DialogRow {
    const char* name;
    std::function<TFeldBasis*(CaptionsTest&)> make;
};

const DialogRow dialogRows[] = {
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
     }},
    {"text", [](CaptionsTest& t) -> TFeldBasis* { return t.textField(); }},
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
        savePicture(&Dlg, QStringLiteral("captions-%1-%2.png").arg(Name).arg(i));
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

TEST_F(CaptionsTest, EveryFieldDialogShowsItsCaptionsWholeOnEveryPage)
{
    for (const DialogRow& row : dialogRows) {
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
        EXPECT_EQ(cut, QStringList());
    }
}

} // namespace
