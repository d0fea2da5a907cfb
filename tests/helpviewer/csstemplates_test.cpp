// Tests of the font, format and list templates, their files and texts, and the style-sheet data block.
#include "helpviewer/css/cssinfos.h"
#include "helpviewer/css/htmllists.h"

#include "tests/common/filer_support.h"

#include "foundation/colornames.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "widgets/datacombobox.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QImage>
#include <QTreeWidget>

#include <functional>

using namespace helpviewer;
using fwktest::readFrom;
using fwktest::written;

namespace {

// Adds a font template in one of two ways. With id 0 the list gives out the number. Any other id
// can only enter through Read, so a record is written to memory and read back before the template
// is added with numbering switched off. The template is not deleted here, so it must stay with the
// list.
TFontTempl* addFont(TFontTemplates& list, const QString& name, bool global, int id = 0)
{
    auto* templ = new TFontTempl;
    templ->SetName(name);
    if (id != 0) {
        // A stored ID, as a file gives it.
        const QByteArray data = written([&](TWriter& w) {
            w.WriteInteger(id);
            w.WriteString(name);
            w.WriteInteger(0);
            TFontInfo().Write(w);
        });
        // The ID has to be in the template before AddFontTempl sees it, because the last argument
        // false makes the list keep the number it finds.
        readFrom(data, [&](TReader& r) { templ->Read(r, 5); });
        list.AddFontTempl(templ, global, false);
    } else {
        list.AddFontTempl(templ, global, true);
    }
    return templ;
}

// Adds a format template with a number chosen by the list. Returns nullptr if the list refuses it,
// and then the unique_ptr still owns the object and deletes it, so callers must not expect a
// pointer in every case.
TFormatTempl* addFormat(const QString& name, TFormatType type, bool global)
{
    auto templ = std::make_unique<TFormatTempl>(type);
    templ->SetName(name);
    TFormatTempl* raw = templ.get();
    if (!FormatTemplates().AddFormatTempl(raw, global, true))
        return nullptr;
    // Ownership is given up only after the list has accepted the template. Releasing it earlier
    // would leak a refused one, and not releasing it would delete an object the list still holds.
    templ.release();
    return raw;
}

// The program-wide lists start empty in every test.
class CssTemplates : public ::testing::Test {
protected:
    // Clearing before the test as well as after it keeps the numbering checks independent of
    // whatever ran earlier in the same process, since expected IDs such as 1 and -1 depend on
    // empty lists. The HTML lists fall back to their eight built-in templates rather than to
    // nothing.
    void SetUp() override
    {
        CssInfos().Clear();
        HtmlListTemplates().Clear();
    }
    void TearDown() override
    {
        CssInfos().Clear();
        HtmlListTemplates().Clear();
    }
    QTemporaryDir dir;
    // The slash at the end is needed because file names such as FontTempls.ttxg are appended to
    // this path directly.
    QString globalPath() const { return dir.path() + u'/'; }
};

} // namespace

// Local templates are numbered upwards from 1 and global ones downwards from -1, so the sign of an
// ID tells which kind it is. The lookups below go by display name, by CSS class name, by number
// and by shortcut.
TEST_F(CssTemplates, FontTemplateNumberingAndLookups)
{
    TFontTemplates& list = FontTemplates();
    // An empty name is filled in from the number: the first local template gets 1 and is called
    // Style1.
    TFontTempl* first = addFont(list, QString(), false);
    EXPECT_EQ(first->IntID(), 1);
    EXPECT_EQ(first->Name(), QStringLiteral("Style1"));
    addFont(list, QStringLiteral("Vier"), false, 4);
    // Numbering goes on after the highest ID and does not fill gaps: with 1 and 4 in the list the
    // next one is 5, not 2.
    EXPECT_EQ(addFont(list, QStringLiteral("Fuenf"), false)->IntID(), 5);

    // Numbering belongs to a list, not to the program. This second list reaches -3, yet the first
    // global template added to the other list further down still starts at -1.
    TFontTemplates globals;
    EXPECT_EQ(addFont(globals, QStringLiteral("Title"), true)->IntID(), -1);
    addFont(globals, QStringLiteral("Zwei"), true, -2);
    EXPECT_EQ(addFont(globals, QStringLiteral("Drei"), true)->IntID(), -3);

    TFontTempl* title = addFont(list, QStringLiteral("Title"), true);
    EXPECT_EQ(title->IntID(), -1);
    EXPECT_EQ(title->CssName(), QStringLiteral("FontTempl-1"));
    // The text lookup compares with the display name, in which a global template carries a leading
    // @. Case is ignored, but the name without the @ finds nothing.
    EXPECT_EQ(list.GetFontTempl(QStringLiteral("@title")), title);
    EXPECT_EQ(list.GetFontTempl(QStringLiteral("title")), nullptr);
    // Binding a key changes the display name, and with it the text under which the template is
    // found. The plain @Title that matched a moment ago now gives nullptr, so a display name must
    // not be kept across a change of shortcut.
    title->SetShortcut(FontTemplShortcuts().GetLink(scCtrl | '1'));
    EXPECT_EQ(title->DisplName(), QStringLiteral("@Title (Strg+1)"));
    EXPECT_EQ(list.GetFontTempl(QStringLiteral("@Title")), nullptr);
    EXPECT_EQ(list.GetFontTempl(QStringLiteral("@Title (Strg+1)")), title);
    TFontTempl* bound = nullptr;
    EXPECT_TRUE(list.IsShortcut(scCtrl | '1', bound));
    EXPECT_EQ(bound, title);
    EXPECT_FALSE(list.IsShortcut(scCtrl | 'A', bound));

    // The number is taken from the end of the class name, so FontTempl5 leads to ID 5. An empty
    // class means the default template, while a class without a readable number gives nullptr.
    EXPECT_EQ(list.FindCssName(QStringLiteral("FontTempl5"))->Name(), QStringLiteral("Fuenf"));
    EXPECT_EQ(list.FindCssName(QString()), DefaultFontTempl());
    EXPECT_EQ(list.FindCssName(QStringLiteral("FontTemplX")), nullptr);
    EXPECT_EQ(list.GetFontName(QStringLiteral("FontTempl4")), QStringLiteral("Vier"));
    EXPECT_TRUE(list.NameExists(QStringLiteral("vier"), false, nullptr));
    // The last argument names a template to leave out of the comparison. Template 4 is itself the
    // one called Vier, so the name does not count as taken, and a template can keep its own name.
    EXPECT_FALSE(list.NameExists(QStringLiteral("Vier"), false, list.GetFontTempl(4)));

    TFontTempl* doomed = list.GetFontTempl(4);
    // The pointer is passed by reference and set to nullptr by the call. Other copies of it are
    // not touched and must not be used afterwards.
    list.DelFontTempl(doomed);
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(list.GetFontTempl(4), nullptr);
    // The deleted template's slot is free again.
    TFontTempl* gone = list.GetFontTempl(-1);
    // This is the template bound to Strg+1 above. Deleting it must also undo the link held by the
    // shortcut, or the slot would point to a deleted object.
    list.DelFontTempl(gone);
    EXPECT_EQ(FontTemplShortcuts().GetFontTempl(scCtrl | '1'), nullptr);
}

TEST_F(CssTemplates, FontTemplateFindOrCreateAndLists)
{
    TFontTemplates& list = FontTemplates();
    // The description is split at its commas: family, size in points, a third number, colour and
    // style word. With no matching template in the list a new one is made and named from its
    // number.
    TFontTempl* made = list.FindOrCreate(QStringLiteral("Arial,10,0,#000000,BOLD"));
    EXPECT_EQ(made->Name(), QStringLiteral("Style1"));
    EXPECT_EQ(made->Styles()->fsBold, cbChecked);
    EXPECT_EQ(made->Styles()->fsSize.Typ, hvtPoint);
    // This finds the first template although the letter case differs and the third field is 5
    // instead of 0, so neither takes part in the comparison.
    EXPECT_EQ(list.FindOrCreate(QStringLiteral("arial,10,5,#000000,bold")), made);
    // PLAIN sets italic to unchecked, which is a definite "off" and not "unspecified". With that
    // and the empty colour the description does not match the bold template, and a second one is
    // created.
    TFontTempl* plain = list.FindOrCreate(QStringLiteral("Arial,10,0,,PLAIN"));
    EXPECT_NE(plain, made);
    EXPECT_EQ(plain->Styles()->fsItalic, cbUnchecked);
    EXPECT_EQ(list.Count(), 2);

    TStringObjects<TFontTempl> strings;
    // The flag puts the default template in front, so two templates give three entries. The second
    // call, with a template in place of the flag, refills the same container instead of adding to
    // it: two entries, not five.
    list.FillStrings(strings, true);
    ASSERT_EQ(strings.size(), 3);
    EXPECT_EQ(strings[0].second, DefaultFontTempl());
    list.FillStrings(strings, made);
    EXPECT_EQ(strings.size(), 2);

    TDataComboBox combo;
    list.FillComboBox(combo);
    // Eleven entries are the "(ohne)" line plus the ten digit keys, so the key for digit n stands
    // at index n + 1.
    ASSERT_EQ(combo.count(), 11);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("(ohne)"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Strg+0"));
    EXPECT_EQ(combo.itemText(10), QStringLiteral("Strg+9"));
    EXPECT_EQ(combo.currentIndex(), 0);
    // Filling the box again must not lose what the user has chosen: index 3, which is Strg+2, is
    // still current after the second call.
    combo.setCurrentIndex(3);
    list.FillComboBox(combo);
    EXPECT_EQ(combo.currentIndex(), 3);

    made->SetShortcut(FontTemplShortcuts().GetLink(scCtrl | '2'));
    QTreeWidget view;
    view.setColumnCount(2);
    view.setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Tastenkürzel")});
    list.FillListView(view);
    // The default template takes the first row and the two created ones follow, with the key text
    // or "(ohne)" in the second column.
    ASSERT_EQ(view.topLevelItemCount(), 3);
    EXPECT_EQ(view.topLevelItem(0)->text(0), QStringLiteral("(Standard)"));
    EXPECT_EQ(view.topLevelItem(1)->text(1), QStringLiteral("Strg+2"));
    EXPECT_EQ(view.topLevelItem(2)->text(1), QStringLiteral("(ohne)"));
    // The column must hold its translated heading plus 12 pixels, measured in the font of the
    // view, so the check does not depend on the font of the machine.
    EXPECT_GE(view.columnWidth(1), view.fontMetrics().horizontalAdvance(QStringLiteral("Tastenkürzel")) + 12);
    view.resize(320, 120);
    combo.resize(160, 24);
    // The two widgets are drawn below each other into one picture: the view fills rows 0 to 119,
    // and the combo box, 24 high, starts at 130 and ends inside the 160 rows. Only the saving is
    // checked; the look is left to the eye.
    QImage picture(320, 160, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    view.render(&picture);
    combo.render(&picture, QPoint(0, 130));
    EXPECT_TRUE(fwktest::savePng(picture, QStringLiteral("helpviewer_font_templates.png")));
    // Shortcut slots live on when the style information is cleared, so the key is released here
    // rather than left bound at the end of the test.
    made->SetShortcut(nullptr);
}

TEST_F(CssTemplates, FontTemplateRulesTextsAndStreams)
{
    TFontTemplates& list = FontTemplates();
    TFontTempl* a = addFont(list, QStringLiteral("Rot"), false);
    a->Styles()->fsFgColor = QStringLiteral("#ff0000");
    TFontTempl* b = addFont(list, QStringLiteral("Fett"), false);
    b->Styles()->fsBold = cbChecked;

    // A document without any style sheet gets one. The rule text starts with a blank, which is
    // part of the expected value.
    THtmlDocument doc;
    list.UpdateStyleSheets(&doc);
    ASSERT_EQ(doc.StyleSheetCount(), 1);
    EXPECT_EQ(doc.StyleSheet(0).Rule(0).SelectorText, QStringLiteral("SPAN.FontTempl1"));
    EXPECT_EQ(doc.StyleSheet(0).Rule(0).CssText, QStringLiteral(" color:#ff0000;"));
    // With rules in the second sheet they are replaced there; the other sheets stay.
    THtmlDocument two;
    two.CreateStyleSheet(QString(), 0).AddRule(QStringLiteral("P"), QStringLiteral("margin:0"));
    THtmlStyleSheet& second = two.CreateStyleSheet(QString(), 1);
    second.AddRule(QStringLiteral("SPAN.FontTempl9"), QStringLiteral("color:blue"));
    second.AddRule(QStringLiteral("H1"), QStringLiteral("color:blue"));
    // The second sheet goes from two rules to three. FontTempl9 has no template and disappears, H1
    // moves up to index 0, and FontTempl1 and FontTempl2 are appended as 1 and 2.
    list.UpdateStyleSheets(&two);
    EXPECT_EQ(two.StyleSheetCount(), 2);
    EXPECT_EQ(two.StyleSheet(0).RuleCount(), 1);
    ASSERT_EQ(two.StyleSheet(1).RuleCount(), 3);
    EXPECT_EQ(two.StyleSheet(1).Rule(0).SelectorText, QStringLiteral("H1"));
    EXPECT_EQ(two.StyleSheet(1).Rule(2).SelectorText, QStringLiteral("SPAN.FontTempl2"));
    a->Styles()->fsFgColor = QStringLiteral("#00ff00");
    // Updating a single template rewrites its own rule where it stands, at index 1, so the order
    // of the rules does not change.
    a->UpdateStyleSheet(two);
    EXPECT_EQ(two.StyleSheet(1).Rule(1).CssText, QStringLiteral(" color:#00ff00;"));

    // The text for a file uses a lower-case span and CRLF line ends with a blank line after each
    // rule, unlike the upper-case SPAN selectors in the document.
    EXPECT_EQ(list.GetCssText(), QStringLiteral("span.FontTempl1 {\r\n color:#00ff00;\r\n}\r\n\r\n"
                                                "span.FontTempl2 {\r\n font-weight:bold;\r\n}\r\n\r\n"));

    // Export names the templates; linking back gives the text again.
    const QString text = QStringLiteral("<p>a <span class=FontTempl1>rot</span> <SPAN class=FontTempl2 id=x>fett</SPAN>"
                                        " <span class=FontTempl7>?</span></p>");
    QString exported;
    // ExportTo does two things at once: it writes the templates to the stream and returns the text
    // with names in place of numbers. Numbers mean nothing in another project, where the same ID
    // may belong to a different template.
    const QByteArray stream = written([&](TWriter& w) { exported = list.ExportTo(w, text); });
    EXPECT_EQ(exported,
              QStringLiteral("<p>a <span class=FontTempl_Rot>rot</span> <SPAN class=FontTempl_Fett id=x>fett</SPAN>"
                             " <span class=FontTempl7>?</span></p>"));
    EXPECT_EQ(list.LinkInfos(exported), text);

    // Importing into a project that has none adds both under new numbers.
    list.Clear();
    // Fett is already present here under number 1, so the import matches it by name and adds just
    // Rot. Rot was number 1 when it was exported and becomes 2 now.
    addFont(list, QStringLiteral("Fett"), false);
    readFrom(stream, [&](TReader& r) { list.ImportFrom(r, 5, globalPath()); });
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetFontTempl(QStringLiteral("Rot"))->IntID(), 2);

    // Imported again, a template with a shortcut is the listed one, and it keeps its shortcut.
    TFontTempl* red = list.GetFontTempl(QStringLiteral("Rot"));
    TFontTemplShortcut* ctrl1 = FontTemplShortcuts().GetLink(TShortCut(scCtrl | '1'));
    red->SetShortcut(ctrl1);
    const QString redText = QStringLiteral("<span class=FontTempl2>x</span>");
    QString redExported;
    const QByteArray redStream = written([&](TWriter& w) { redExported = list.ExportTo(w, redText); });
    // Its name holds the shortcut's text with a blank, and links back whole.
    EXPECT_EQ(redExported, QStringLiteral("<span class=FontTempl_Rot (Strg+1)>x</span>"));
    EXPECT_EQ(list.LinkInfos(redExported), redText);
    // The link between template and shortcut runs both ways, so both ends are checked after the
    // import: the template must still name its key, and the key must still point to the same
    // object.
    readFrom(redStream, [&](TReader& r) { list.ImportFrom(r, 5, globalPath()); });
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(red->Shortcut(), ctrl1);
    EXPECT_EQ(ctrl1->FontTempl(), red);
    const QByteArray single = written([&](TWriter& w) { red->Write(w); });
    // The static ImportFrom reads one bare record and returns the template already in the list
    // instead of a new object, so the caller must not treat the result as its own.
    readFrom(single, [&](TReader& r) { EXPECT_EQ(TFontTempl::ImportFrom(r, 5, globalPath()), red); });
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(ctrl1->FontTempl(), red);
    red->SetShortcut(nullptr);

    // Project data: only local templates, IDs kept.
    addFont(list, QStringLiteral("Global"), true);
    // Three templates are in the list but two are written, because the global one belongs to the
    // global file. The numbers must survive, since the texts of the project refer to them: Rot is
    // still 2.
    const QByteArray data = written([&](TWriter& w) { list.Write(w); });
    TFontTemplates read;
    readFrom(data, [&](TReader& r) { read.Read(r, 5); });
    EXPECT_EQ(read.Count(), 2);
    EXPECT_EQ(read.GetFontTempl(2)->Name(), QStringLiteral("Rot"));
    EXPECT_EQ(read.GetFontTempl(2)->Styles()->fsFgColor, QStringLiteral("#00ff00"));
}

// The global file holds a type mark, a version, the templates and an end mark. The test saves one
// real file and then loads damaged variants of it to see which error comes back and how many
// templates were kept.
TEST_F(CssTemplates, FontTemplateGlobalFile)
{
    TFontTemplates& list = FontTemplates();
    addFont(list, QStringLiteral("Eins"), true);
    addFont(list, QStringLiteral("Zwei"), true);
    addFont(list, QStringLiteral("Lokal"), false);
    // Only the two global templates are written; Lokal stays out, which is why the complete file
    // loads with a count of 2.
    list.SaveGlobal(globalPath());
    const QString file = globalPath() + QStringLiteral("FontTempls.ttxg");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();

    struct Case {
        // Passed on to the failed check as its message, to show which row of the table it was.
        const char* what;
        QByteArray content; // empty: no file
        TReadError result;
        int count;
    };
    const QByteArray magicVersion = written([](TWriter& w) {
        w.WriteString(QStringLiteral("@FNTTI@"));
        w.WriteInteger(1);
    });
    const Case cases[] = {
        {"complete", bytes, reNone, 2},
        {"wrong magic", written([](TWriter& w) {
             w.WriteString(QStringLiteral("@FRMTI@"));
             w.WriteInteger(1);
         }),
         reWrongType, 0},
        {"wrong version", written([](TWriter& w) {
             w.WriteString(QStringLiteral("@FNTTI@"));
             w.WriteInteger(2);
         }),
         reWrongVersion, 0},
        {"no end mark",
         bytes.left(bytes.size() - 7) + written([](TWriter& w) { w.WriteString(QStringLiteral("@END@")); }), reNoEndID,
         2},
        {"short", bytes.left(bytes.size() - 20), reOther, 1},
        {"empty list", magicVersion + written([](TWriter& w) {
                           w.WriteBoolean(false);
                           w.WriteString(QStringLiteral("@EOF@"));
                       }),
         reNone, 0},
    };
    for (const Case& c : cases) {
        // Without this the count would include templates from the previous row, and it could not
        // show what a failed load leaves behind.
        list.Clear();
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.content);
        out.close();
        EXPECT_EQ(list.LoadGlobal(globalPath()), c.result) << c.what;
        EXPECT_EQ(list.Count(), c.count) << c.what;
    }
    list.Clear();
    QFile::remove(file);
    // A global file that does not exist is no error: a new installation simply has no global
    // templates yet.
    EXPECT_EQ(list.LoadGlobal(globalPath()), reNone);
    // Saving where the file cannot be made raises and leaves nothing behind.
    EXPECT_THROW(list.SaveGlobal(globalPath() + QStringLiteral("fehlt/")), EFCreateError);
}

// Format templates follow the numbering rule of the font templates, but they also carry a type,
// and several lookups take that type into account.
TEST_F(CssTemplates, FormatTemplateNumberingAndLookups)
{
    TFormatTemplates& list = FormatTemplates();
    TFormatTempl* body = addFormat(QStringLiteral("Text"), ftMain, false);
    EXPECT_EQ(body->IntID(), 1);
    TFormatTempl* note = addFormat(QStringLiteral("Hinweis"), ftPopup, true);
    EXPECT_EQ(note->IntID(), -1);
    EXPECT_EQ(note->DisplName(), QStringLiteral("@Hinweis"));

    // A template whose ID is taken is not added.
    auto twin = std::make_unique<TFormatTempl>(ftMain);
    const QByteArray stored = written([&](TWriter& w) { body->Write(w); });
    // The reading constructor takes over the stored ID, so the twin has number 1 just like the
    // template it was written from. The list refuses it and the unique_ptr remains the owner,
    // which is why get() is passed and nothing is released.
    readFrom(stored, [&](TReader& r) { twin = std::make_unique<TFormatTempl>(r, 5); });
    EXPECT_FALSE(list.AddFormatTempl(twin.get(), false, false));
    EXPECT_EQ(list.Count(), 2);

    // The number is read after the first nine characters, the length of FormTempl. An empty class
    // leads to the default template of the requested type, whereas a number without a template
    // gives nullptr.
    EXPECT_EQ(list.FindCssName(QStringLiteral("FormTempl1"), ftUnknown), body);
    EXPECT_EQ(list.FindCssName(QStringLiteral("*"), ftUnknown), nullptr);
    EXPECT_EQ(list.FindCssName(QString(), ftTooltip), DefaultTooltipFormatTempl());
    EXPECT_EQ(list.FindCssName(QStringLiteral("xxxxxxxxx1"), ftUnknown), body); // the prefix is not examined
    EXPECT_EQ(list.FindCssName(QStringLiteral("FormTemplX"), ftUnknown), note); // no number looks for -1
    EXPECT_EQ(list.FindCssName(QStringLiteral("FormTempl12"), ftUnknown), nullptr);
    EXPECT_EQ(list.GetFormatTempl(0), DefaultFormatTempl());
    // The lookup by number never comes back empty in these cases: 0 and the unknown 77 both give
    // the default. The lookup by name does return nullptr, even for an existing name, when the
    // type does not fit.
    EXPECT_EQ(list.GetFormatTempl(77), DefaultFormatTempl());
    EXPECT_EQ(list.GetFormatTempl(QStringLiteral("@hinweis"), ftPopup), note);
    EXPECT_EQ(list.GetFormatTempl(QStringLiteral("@hinweis"), ftMain), nullptr);
    EXPECT_EQ(list.GetFormatName(QStringLiteral("FormTempl1")), QStringLiteral("Text"));

    // An explicit white-space value decides first, so "normal" beats the class although its
    // template says pre. The class is asked when that value is empty, and with neither of them the
    // text is not preformatted.
    body->ParaStyle()->SetWhiteSpace(wsPre);
    EXPECT_TRUE(list.PreFormText(QString(), QStringLiteral("pre")));
    EXPECT_FALSE(list.PreFormText(QStringLiteral("FormTempl1"), QStringLiteral("normal")));
    EXPECT_TRUE(list.PreFormText(QStringLiteral("FormTempl1"), QString()));
    EXPECT_FALSE(list.PreFormText(QString(), QString()));

    // The copy takes the next local number, 2, and the new type. Made global it becomes -2, since
    // -1 belongs to the note, and made local again it is back at 2. Class names in texts follow
    // the ID, so they change with it.
    TFormatTempl* copy = list.CloneAndAdd(body, ftBanner);
    EXPECT_EQ(copy->IntID(), 2);
    EXPECT_EQ(copy->FormatType(), ftBanner);
    list.ChangeToGlobal(copy);
    EXPECT_EQ(copy->IntID(), -2);
    list.ChangeToLocal(copy);
    EXPECT_EQ(copy->IntID(), 2);

    // Uses are counted per style name without regard to case, so the copy has two for "main" and
    // the body one. Over all types the copy wins, but restricted to ftMain the body does, because
    // the copy is a banner.
    body->IncWinHelpUse(QStringLiteral("main"));
    copy->IncWinHelpUse(QStringLiteral("MAIN"));
    copy->IncWinHelpUse(QStringLiteral("main"));
    EXPECT_EQ(list.GetStdWinHelpFormat(QStringLiteral("Main"), ftUnknown), copy);
    EXPECT_EQ(list.MostWinHelpUse(QStringLiteral("Main"), ftMain), body);
    EXPECT_EQ(list.MostWinHelpUse(QStringLiteral("andere"), ftMain), nullptr);

    TStringObjects<TFormatTempl> strings;
    // Of the three templates only the body is of type ftMain; with the default in front that makes
    // two entries.
    list.FillStrings(strings, ftMain, true);
    ASSERT_EQ(strings.size(), 2);
    EXPECT_EQ(strings[0].first, QStringLiteral("(Standard)"));
    list.FillStrings(strings, ftUnknown, body);
    EXPECT_EQ(strings.size(), 3);
}

TEST_F(CssTemplates, FormatTemplateCssText)
{
    EXPECT_EQ(
        DefaultPopupFormatTempl()->AsText(QString(), false, false),
        QStringLiteral(" font-size:10.00px; white-space:normal;background-color:#ffffff;padding-left:2.00px;"
                       "padding-top:2.00px;padding-right:2.00px;padding-bottom:2.00px;border:#000000 1.00px solid;"));
    EXPECT_EQ(DefaultFormatTempl()->AsText(QString(), false, true), QString());
    // The two blanks are not a slip: an empty font text is a single blank, and the paragraph text
    // starts with one of its own. With the last argument true the same template gives no text at
    // all.
    EXPECT_EQ(DefaultFormatTempl()->AsText(QString(), false, false), QStringLiteral("  white-space:normal;"));

    TFormatTempl* section = addFormat(QStringLiteral("Abschnitt"), ftSection, false);
    section->FontInfo()->Styles()->fsBold = cbChecked;
    QStringList lines;
    section->WriteToCssFile(lines);
    // In a file the selector of a section names its element, div.FormTempl1. The rules put into a
    // document further down have the bare class .FormTempl1.
    EXPECT_EQ(lines.first(), QStringLiteral("div.FormTempl1 {"));
    EXPECT_EQ(lines, QStringList({QStringLiteral("div.FormTempl1 {"), QStringLiteral(" font-weight:bold;"),
                                  QStringLiteral(" white-space:normal;"), QStringLiteral("}"), QString()}));
    lines.clear();
    // The whole list starts with class 0, the default template, ahead of the numbered ones.
    FormatTemplates().WriteToCssFile(lines);
    EXPECT_EQ(lines.first(), QStringLiteral(".FormTempl0 {"));

    THtmlDocument doc;
    // The last argument is a set of type bits, so rules are made just for templates of the chosen
    // kinds. The one section gives one rule, in a sheet that the call creates.
    FormatTemplates().AddStyleRules(QString(), doc, FormatTypeBit(ftSection));
    ASSERT_EQ(doc.StyleSheet(0).RuleCount(), 1);
    EXPECT_EQ(doc.StyleSheet(0).Rule(0).SelectorText, QStringLiteral(".FormTempl1"));
    section->ParaStyle()->SetTextAlign(taCenter);
    // Changing the template does not touch the document; its rule shows the new alignment only
    // after this call.
    section->UpdateStyleSheet(QString(), doc);
    EXPECT_TRUE(doc.StyleSheet(0).Rule(0).CssText.contains(QStringLiteral("text-align:center;")));

    THtmlElement element;
    // An element takes the format as inline style, under the script spelling of the properties:
    // fontWeight, not font-weight.
    section->SetStyle(element);
    EXPECT_EQ(element.Style.Get(QStringLiteral("fontWeight")), QStringLiteral("bold"));
    EXPECT_EQ(element.Style.Get(QStringLiteral("textAlign")), QStringLiteral("center"));
}

TEST_F(CssTemplates, FormatTemplateTextsAndImport)
{
    TFormatTempl* body = addFormat(QStringLiteral("Text"), ftMain, false);
    body->ParaStyle()->SetTextAlign(taRight);
    const QString text = QStringLiteral("<P class=FormTempl1>a</P><p class=FormTempl1 id=y>b</p><p>c</p>");
    QString exported;
    const QByteArray stream = written([&](TWriter& w) { exported = FormatTemplates().ExportTo(w, text); });
    // Both spellings of the tag get the name, and the paragraph without a class stays as it is.
    EXPECT_EQ(exported, QStringLiteral("<P class=FormTempl_Text>a</P><p class=FormTempl_Text id=y>b</p><p>c</p>"));
    EXPECT_EQ(FormatTemplates().LinkInfos(exported, ftMain), text);
    // A name with blanks links back whole.
    addFormat(QStringLiteral("Mein Stil"), ftMain, false);
    const QString mine = QStringLiteral("<p class=FormTempl2 id=z>d</p>");
    QString mineExported;
    written([&](TWriter& w) { mineExported = FormatTemplates().ExportTo(w, mine); });
    EXPECT_EQ(mineExported, QStringLiteral("<p class=FormTempl_Mein Stil id=z>d</p>"));
    EXPECT_EQ(FormatTemplates().LinkInfos(mineExported, ftMain), mine);

    // Into an empty project: the template is added under a new number and is the result.
    FormatTemplates().Clear();
    // This takes number 1, so the imported template cannot keep its old number and becomes 2.
    addFormat(QStringLiteral("Vorher"), ftMain, false);
    TFormatTempl* imported = nullptr;
    readFrom(stream, [&](TReader& r) { imported = FormatTemplates().ImportFrom(r, 5, globalPath(), ftMain); });
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->Name(), QStringLiteral("Text"));
    EXPECT_EQ(imported->IntID(), 2);
    EXPECT_EQ(imported->ParaStyle()->TextAlign(), taRight);
    // A lone false stands for "no template follows". The import then answers with the default
    // template of the requested type instead of nullptr.
    readFrom(written([](TWriter& w) { w.WriteBoolean(false); }),
             [&](TReader& r) { imported = FormatTemplates().ImportFrom(r, 5, globalPath(), ftPopup); });
    EXPECT_EQ(imported, DefaultPopupFormatTempl());

    // Copying classes to another kind makes a copy; ftUnknown drops the classes.
    const QString paragraphs = QStringLiteral("<p class=FormTempl2>x</p><p class=FormTempl1 align=left>y</p>");
    // Only the class attribute itself is cut out. The blanks around it stay, which explains the
    // single blank in the first tag and the double one in the second.
    EXPECT_EQ(FormatTemplates().UpdateClasses(paragraphs, ftUnknown), QStringLiteral("<p >x</p><p  align=left>y</p>"));
    // Template 2 is of type ftMain and cannot serve a popup, so it is copied. With 1 and 2 taken
    // the copy becomes 3, and the returned text points to it.
    const QString copied = FormatTemplates().UpdateClasses(QStringLiteral("<p class=FormTempl2>x</p>"), ftPopup);
    EXPECT_EQ(copied, QStringLiteral("<p class=FormTempl3>x</p>"));
    EXPECT_EQ(FormatTemplates().GetFormatTempl(3)->FormatType(), ftPopup);
}

TEST_F(CssTemplates, FormatTemplateGlobalFile)
{
    TFormatTempl* global = addFormat(QStringLiteral("Warnung"), ftMain, true);
    global->ParaStyle()->SetBgColor(clWhite);
    addFormat(QStringLiteral("Lokal"), ftMain, false);
    FormatTemplates().SaveGlobal(globalPath());
    FormatTemplates().Clear();
    EXPECT_EQ(FormatTemplates().LoadGlobal(globalPath()), reNone);
    ASSERT_EQ(FormatTemplates().Count(), 1);
    EXPECT_EQ(FormatTemplates().Items(0)->IntID(), -1);
    EXPECT_EQ(FormatTemplates().Items(0)->ParaStyle()->BgColor(), clWhite);

    // A version 1 file holds paragraph styles of the old layout.
    const QString file = globalPath() + QStringLiteral("FormatTempls.ttxg");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The reader takes the values by position, so this sequence is the file format and must not be
    // reordered. The true announces a record, which starts with ID, type, name and font.
    out.write(written([](TWriter& w) {
        w.WriteString(QStringLiteral("@FRMTI@"));
        w.WriteInteger(1);
        w.WriteBoolean(true);
        w.WriteInteger(-5);
        w.WriteInteger(int32_t(ftMain));
        w.WriteString(QStringLiteral("Alt"));
        TFontInfo().Write(w);
        for (int i = 0; i < 3; ++i)
            WriteHtmlValue(w, HtmlValueUnused);
        w.WriteInteger(0);
        w.WriteInteger(int32_t(taCenter));
        w.WriteInteger(1);
        w.WriteBoolean(false); // the retired flag
        for (int i = 0; i < 8; ++i)
            WriteHtmlValue(w, HtmlValueUnused);
        w.WriteBoolean(false);
        w.WriteInteger(int32_t(clDefault));
        w.WriteString(QString());
        for (int i = 0; i < 4; ++i)
            w.WriteInteger(0);
        WriteHtmlValue(w, HtmlValueUnused);
        WriteHtmlValue(w, HtmlValueUnused);
        // No further record follows. If the old paragraph layout were read with one value too many
        // or too few, the end mark after this would not be met and the load would not give reNone.
        w.WriteBoolean(false);
        w.WriteString(QStringLiteral("@EOF@"));
    }));
    out.close();
    FormatTemplates().Clear();
    EXPECT_EQ(FormatTemplates().LoadGlobal(globalPath()), reNone);
    ASSERT_EQ(FormatTemplates().Count(), 1);
    EXPECT_EQ(FormatTemplates().Items(0)->ParaStyle()->TextAlign(), taCenter);

    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(written([](TWriter& w) {
        w.WriteString(QStringLiteral("@FRMTI@"));
        // Versions 1 and the one SaveGlobal writes are accepted, but a number from the future is
        // refused and reported.
        w.WriteInteger(3);
    }));
    out.close();
    EXPECT_EQ(FormatTemplates().LoadGlobal(globalPath()), reWrongVersion);
}

TEST_F(CssTemplates, StyleSheetTextAndDataBlock)
{
    // Without templates the text consists of the fixed body and table rules, with CRLF line ends.
    EXPECT_EQ(CssInfos().GetCssText(false),
              QStringLiteral("body {\r\n  font-family: Arial, sans-serif;\r\n  font-size: 10pt;\r\n  margin: 0;\r\n"
                             "  padding: 10px;\r\n  overflow: auto;\r\n}\r\ntable {font-size:100%;}\r\n\r\n"));
    QStringList file;
    CssInfos().WriteToCssFile(file);
    EXPECT_EQ(file.first(), QStringLiteral("div#main {"));
    EXPECT_TRUE(file.contains(QStringLiteral("  border-style: none none solid none;")));
    EXPECT_TRUE(file.contains(QStringLiteral("  overflow: hidden;")));
    EXPECT_EQ(file.mid(file.size() - 4),
              QStringList({QStringLiteral(".FormTempl0 {"), QStringLiteral("  white-space:normal;"),
                           QStringLiteral("}"), QString()}));
    QStringList preview;
    CssInfos().WriteToPreview(preview);
    // The preview is the text of the CSS file, line for line, between style tags, so what is shown
    // cannot drift away from what is written.
    EXPECT_EQ(preview, QStringList() << QStringLiteral("<style>") << file << QStringLiteral("</style>"));

    UsedColors()[0] = TUsedColors{clWhite, clBlack};
    UsedColors()[4] = TUsedColors{RGBToColor(1, 2, 3)};
    TFontTempl* font = addFont(FontTemplates(), QStringLiteral("Klein"), false);
    font->Styles()->fsSize = MakeHtmlValue(hvtPixel, 8);
    addFont(FontTemplates(), QStringLiteral("Fremd"), true);
    addFormat(QStringLiteral("Absatz"), ftMain, false);
    addFormat(QStringLiteral("Zweiter"), ftFooter, false);
    const QString css = CssInfos().GetCssText(true);
    // The order follows the numbers and not the time of adding: Fremd was added after Klein, but
    // its ID -1 comes before 1. Among the formats the default with 0 leads.
    EXPECT_LT(css.indexOf(QStringLiteral("span.FontTempl-1 {")), css.indexOf(QStringLiteral("span.FontTempl1 {")));
    EXPECT_LT(css.indexOf(QStringLiteral(".FormTempl0 {")), css.indexOf(QStringLiteral(".FormTempl2 {")));
    const QByteArray data = written([](TWriter& w) { CssInfos().Write(w); });

    // The slot is fetched before clearing and compared afterwards. Pointers to shortcut slots have
    // to stay valid across Clear, while pointers to templates do not.
    TFontTemplShortcut* slot = FontTemplShortcuts().GetLink(scCtrl | '0');
    CssInfos().Clear();
    EXPECT_EQ(FontTemplates().Count(), 0);
    EXPECT_TRUE(UsedColors()[0].empty());
    EXPECT_EQ(FontTemplShortcuts().GetLink(scCtrl | '0'), slot);
    EXPECT_EQ(DefaultFontTempl()->Name(), QStringLiteral("(Standard)"));
    EXPECT_EQ(DefaultFormatTempl()->Name(), QStringLiteral("(Standard)"));

    readFrom(data, [](TReader& r) { CssInfos().Read(r, 5); });
    EXPECT_EQ(UsedColors()[0], (TUsedColors{clWhite, clBlack}));
    EXPECT_EQ(UsedColors()[4], (TUsedColors{RGBToColor(1, 2, 3)}));
    EXPECT_EQ(FontTemplates().Count(), 1); // only local ones travel with the project
    EXPECT_EQ(FontTemplates().GetFontTempl(1)->Styles()->fsSize.Value, 8.0f);
    EXPECT_EQ(FormatTemplates().GetFormatTempl(2)->Name(), QStringLiteral("Zweiter"));
    // Writing what was just read must give the same bytes. This covers the fields that have no
    // check of their own above.
    EXPECT_EQ(written([](TWriter& w) { CssInfos().Write(w); }), data);

    // A colour count beyond the data is a read error before anything is allocated.
    CssInfos().Clear();
    const QByteArray hostile = written([](TWriter& w) { w.WriteInteger(int32_t(0x7FFFFFFF)); });
    EXPECT_THROW(readFrom(hostile, [](TReader& r) { CssInfos().Read(r, 5); }), EReadError);
}

// Eight built-in list templates are always present, also after Clear, and are never written to the
// data. User templates come after them and are identified by CSS name, not by number.
TEST_F(CssTemplates, ListTemplates)
{
    THtmlListTemplates& lists = HtmlListTemplates();
    ASSERT_EQ(lists.Count(), 8);
    EXPECT_EQ(DefaultNumberedListTempl()->Name(), QStringLiteral("1.,2.,3.,4. usw."));
    EXPECT_EQ(DefaultBulletListTempl()->ListType(), hltDisc);
    EXPECT_TRUE(DefaultBulletListTempl()->IsStandard());

    auto makeUser = [&](const QString& name, THtmlListType type) {
        auto templ = std::make_unique<THtmlListTempl>(type);
        templ->SetName(name);
        // The list becomes the owner, and the returned raw pointer stays usable until the list is
        // cleared.
        return lists.AddListTempl(std::move(templ));
    };
    THtmlListTempl* a = makeUser(QStringLiteral("Pfeil"), hltSquare);
    THtmlListTempl* b = makeUser(QStringLiteral("Pfeil"), hltSquare);
    THtmlListTempl* c = makeUser(QStringLiteral("Pfeil"), hltCircle);
    // The CSS name is a c followed by the template name. Equal names are allowed, so the class is
    // made unique with a counter, and a different list type makes no difference.
    EXPECT_EQ(a->CssName(), QStringLiteral("cPfeil"));
    EXPECT_EQ(b->CssName(), QStringLiteral("cPfeil1"));
    EXPECT_EQ(c->CssName(), QStringLiteral("cPfeil2"));
    EXPECT_EQ(a->GetClassAttr(), QStringLiteral("class=\"cPfeil\" "));

    THtmlListTempl decimal(hltDecimal, QStringLiteral("x"), QStringLiteral("x"));
    // The indent depends on the kind of list: 8ex for decimal numbers here, 4ex for the square
    // list with a picture, 3ex for the standard bullet and none for hltVarious.
    EXPECT_TRUE(decimal.AsText(false, true, QString(), nullptr).endsWith(QStringLiteral("margin-left:8ex; ")));
    a->SetGrafik(QStringLiteral("pfeil.png"));
    QStringList used;
    // Without a path the picture is addressed as image:, with one the path is put in front of its
    // name. The last argument collects the names of the pictures used and may be nullptr.
    EXPECT_EQ(a->AsText(false, false, QString(), &used),
              QStringLiteral("list-style-type:square; list-style-image:url(image:pfeil.png); margin-left:4ex; "));
    EXPECT_EQ(used, QStringList({QStringLiteral("pfeil.png")}));
    EXPECT_TRUE(a->AsText(false, false, QStringLiteral("/p/"), nullptr).contains(QStringLiteral("url(/p/pfeil.png)")));
    EXPECT_TRUE(DefaultBulletListTempl()
                    ->AsText(false, true, QString(), nullptr)
                    .endsWith(QStringLiteral("margin-left:3ex; ")));
    EXPECT_EQ(
        THtmlListTempl(hltVarious, QStringLiteral("v"), QStringLiteral("v")).AsText(false, true, QString(), nullptr),
        QStringLiteral(" "));
    a->FontInfo()->Styles()->fsBold = cbChecked;
    EXPECT_TRUE(a->AsText(false, true, QString(), nullptr).contains(QStringLiteral("font-weight:bold;")));

    TStringObjects<THtmlListTempl> strings;
    // Three user templates are called Pfeil, but two appear, after the three built-in bullets. The
    // second call finds nothing to list, empties the container and returns -1.
    EXPECT_EQ(lists.FillStrings(strings, true, b, true), 2);
    QStringList names;
    for (const auto& s : strings)
        names << s.first;
    EXPECT_EQ(names, QStringList({QStringLiteral("(gefüllter Kreis)"), QStringLiteral("(leerer Kreis)"),
                                  QStringLiteral("(Rechteck)"), QStringLiteral("Pfeil"), QStringLiteral("Pfeil")}));
    EXPECT_EQ(lists.FillStrings(strings, false, nullptr, false), -1);
    EXPECT_TRUE(strings.isEmpty());

    THtmlDocument doc;
    lists.AddStyleRules(doc, QString());
    // Eight built-in templates and three of the user make eleven rules.
    EXPECT_EQ(doc.StyleSheet(0).RuleCount(), 11);
    a->SetStart(3);
    a->UpdateStyleSheet(doc, QString());
    THtmlElement list;
    a->UpdateStart(list);
    EXPECT_EQ(list.Attribute(QStringLiteral("start")), QStringLiteral("3"));

    const QByteArray onlyBuiltIns = written([](TWriter& w) {
        THtmlListTemplates fresh;
        fresh.Write(w);
    });
    // A list with nothing but built-in templates is written as one byte, the false that closes the
    // records. Reading therefore adds to the built-ins: 8 and 3 give 11 again below.
    EXPECT_EQ(onlyBuiltIns, fwktest::bytes({vaFalse}));
    const QByteArray data = written([&](TWriter& w) { lists.Write(w); });
    lists.Clear();
    EXPECT_EQ(lists.Count(), 8);
    readFrom(data, [&](TReader& r) { lists.Read(r, 5); });
    EXPECT_EQ(lists.Count(), 11);
    EXPECT_EQ(lists.FindCssName(QStringLiteral("cPfeil"))->Grafik(), QStringLiteral("pfeil.png"));
}

TEST_F(CssTemplates, ListTemplateExportAndImport)
{
    THtmlListTemplates& lists = HtmlListTemplates();
    QTemporaryDir source, images;
    QFile picture(source.filePath(QStringLiteral("stern.png")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("PNGDATA");
    picture.close();

    auto templ = std::make_unique<THtmlListTempl>(hltDisc);
    templ->SetName(QStringLiteral("Stern"));
    templ->SetGrafik(QStringLiteral("stern.png"));
    lists.AddListTempl(std::move(templ));
    // The sample uses the template twice, once in upper-case tags, and has a built-in class in
    // quotes between them. The text comes back unchanged, because list classes are names and need
    // no translation.
    const QString html = QStringLiteral("<OL class=cStern><li>a</OL><ol class=\"decimal\"><li>b</ol><ol class=cStern>");
    QString back;
    const QByteArray stream = written([&](TWriter& w) { back = lists.ExportTo(w, source.path() + u'/', html); });
    EXPECT_EQ(back, html);

    lists.Clear();
    auto existing = std::make_unique<THtmlListTempl>(hltSquare);
    existing->SetName(QStringLiteral("Stern"));
    lists.AddListTempl(std::move(existing));
    readFrom(stream, [&](TReader& r) { lists.ImportFrom(r, 5, images.path()); });
    // The existing CSS name wins; both records of the text were dropped.
    EXPECT_EQ(lists.Count(), 9);
    EXPECT_EQ(lists.FindCssName(QStringLiteral("cStern"))->ListType(), hltSquare);

    lists.Clear();
    // The import gets just the images folder and not the source folder, so the picture has to come
    // out of the stream itself.
    readFrom(stream, [&](TReader& r) { lists.ImportFrom(r, 5, images.path()); });
    ASSERT_NE(lists.FindCssName(QStringLiteral("cStern")), nullptr);
    // A new picture gets the first free numbered name; a second import reuses the identical file.
    EXPECT_EQ(lists.FindCssName(QStringLiteral("cStern"))->Grafik(), QStringLiteral("stern1.png"));
    EXPECT_TRUE(QFile::exists(images.filePath(QStringLiteral("stern1.png"))));
    lists.Clear();
    readFrom(stream, [&](TReader& r) { lists.ImportFrom(r, 5, images.path()); });
    EXPECT_EQ(lists.FindCssName(QStringLiteral("cStern"))->Grafik(), QStringLiteral("stern1.png"));
    EXPECT_EQ(QDir(images.path()).entryList(QDir::Files).size(), 1);

    // A picture path from the stream never leaves the images folder.
    lists.Clear();
    const QByteArray hostile = written([&](TWriter& w) {
        w.WriteBoolean(true);
        w.WriteInteger(int32_t(hltDisc));
        w.WriteString(QStringLiteral("Boese"));
        w.WriteString(QStringLiteral("cBoese"));
        w.WriteInteger(1);
        w.WriteString(QStringLiteral("..\\..\\etc\\passwd"));
        w.WriteInteger(0);
        TFontInfo().Write(w);
        TParaStyle().Write(w);
        w.WriteBoolean(false);
    });
    // Just the part after the last backslash is left as the picture name.
    readFrom(hostile, [&](TReader& r) { lists.ImportFrom(r, 5, images.path()); });
    EXPECT_EQ(lists.FindCssName(QStringLiteral("cBoese"))->Grafik(), QStringLiteral("passwd"));
}
