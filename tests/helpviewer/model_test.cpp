// Tests of the help-file model: stream order and cross references, lookups, links, buttons, pop-ups,
// contents, browse sequences, and damaged streams.
#include "tests/helpviewer/helpfilebuilder.h"
#include "helpviewer/helpmodel.h"

#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace helpviewer;
using namespace hvtest;

namespace {

// Each test gets its own model and temporary folder. The expected names, numbers and counts in the
// tests are the content of the default THelpFixture, so a change to its streams has to be followed
// here.
class ModelTest : public ::testing::Test {
protected:
    // Both folders are set before a test opens anything, so the paths the model knows lie inside
    // the temporary directory.
    void SetUp() override
    {
        model.LocalMakerFolder = dir.filePath(QStringLiteral("maker"));
        model.UserDataFolder = dir.filePath(QStringLiteral("user"));
    }
    // Builds the help file in memory and hands the bytes to the model. It may be called repeatedly
    // on the same model, as the loops over damaged streams do. Callers that go on to dereference
    // results wrap it in ASSERT_TRUE.
    bool open(const THelpFixture& fixture) { return model.OpenHelpBuffer(fixture.build(), QStringLiteral("Test.ttx")); }

    // Declared before the model and therefore destroyed after it: the folders exist as long as the
    // model does.
    QTemporaryDir dir;
    THelpModel model;
};

// Keeps the first part of each entry, in list order and with duplicates, so one comparison checks
// texts, order and repetition together.
QStringList texts(const TTopicList& list)
{
    QStringList result;
    for (const auto& entry : list)
        result.append(entry.first);
    return result;
}

} // namespace

TEST_F(ModelTest, OpensAFileWithUpperCaseNamesAndSlashes)
{
    THelpFixture fixture;
    fixture.NameStyle = QStringLiteral("%1.DATA");
    fixture.PageStyle = QStringLiteral("TOPICS/%1.HTML"); // as ZIP tools write folders
    // Without this flag the sequences stay unread and the count of 2 below would be 0.
    fixture.Options.BrowseSequences = true;
    ASSERT_TRUE(open(fixture));
    EXPECT_EQ(model.Topics.Count(), 4);
    EXPECT_EQ(model.BrowseSequenzes.Count(), 2);
    EXPECT_TRUE(model.Topics.GetTopic(1)->HTMLText().contains(QStringLiteral("Hilfe zur")));
    // A topic without a page still loads and gives an empty text, whereas NoTopic() gives a single
    // blank.
    EXPECT_TRUE(model.Topics.GetTopic(3)->HTMLText().isEmpty()); // no page in the file
}

TEST_F(ModelTest, TopicLookups)
{
    ASSERT_TRUE(open(THelpFixture()));
    const TTopics& topics = model.Topics;
    // Topic numbers run from 1, so with four topics 0, -1 and 5 all lie outside. The answer is the
    // shared NoTopic() object, not null, and callers compare against it.
    EXPECT_EQ(topics.GetTopic(0), NoTopic());
    EXPECT_EQ(topics.GetTopic(-1), NoTopic());
    EXPECT_EQ(topics.GetTopic(5), NoTopic());
    EXPECT_EQ(topics.GetTopic(3)->Caption(), QStringLiteral("Größe"));
    // An integer given to FindTopic is a context number, one given to GetTopic the topic's own
    // number: context 300 belongs to topic 3.
    EXPECT_EQ(topics.FindTopic(300), topics.GetTopic(3));
    EXPECT_EQ(topics.FindTopic(0), NoTopic()); // topics without context are not in the context index
    // Names are found whatever their case, but only as a whole: "drittes" finds topic 3, "Dritte"
    // finds nothing.
    EXPECT_EQ(topics.FindTopic(QStringLiteral("ABC")), topics.GetTopic(2));
    EXPECT_EQ(topics.FindTopic(QStringLiteral("drittes")), topics.GetTopic(3));
    EXPECT_EQ(topics.FindTopic(QStringLiteral("Dritte")), NoTopic());
    EXPECT_EQ(topics.DefaultTopic(), topics.GetTopic(1));

    QString target;
    // The number between the L and the bar chooses the topic, and the text after the bar becomes
    // the target: "L1|Anker" gives topic 1 and "Anker".
    EXPECT_EQ(topics.GetTopicAndTarget(QStringLiteral("L1|Anker"), target), topics.GetTopic(1));
    EXPECT_EQ(target, QStringLiteral("Anker"));
    // The variable still holds "Anker" from the call before, so the empty result shows that a code
    // without a bar clears it.
    EXPECT_EQ(topics.GetTopicAndTarget(QStringLiteral("L2"), target), topics.GetTopic(2));
    EXPECT_TRUE(target.isEmpty());
    EXPECT_EQ(topics.GetTopicAndTarget(QStringLiteral("Lx"), target), NoTopic());
    EXPECT_EQ(NoTopic()->HTMLText(), QStringLiteral(" "));
    // NoTopic() has no window class at all, so this pointer needs a null check. Topics read from a
    // file get the standard class when theirs is unknown.
    EXPECT_EQ(NoTopic()->WinClass(), nullptr);
}

TEST_F(ModelTest, CrossReferencesAreResolved)
{
    ASSERT_TRUE(open(THelpFixture()));
    TTopic* start = model.Topics.GetTopic(1);
    TTopic* second = model.Topics.GetTopic(2);
    TTopic* third = model.Topics.GetTopic(3);

    // Window classes, also for an unknown class number.
    EXPECT_EQ(start->WinClass()->Name, QStringLiteral("Haupt"));
    EXPECT_EQ(second->WinClass()->Name, QStringLiteral("Neben"));
    EXPECT_EQ(third->WinClass(), model.WindowClasses.StandardWindowClass());
    // Pointers are compared, not contents: the window class must refer to the very macro list that
    // Macros holds under number 3.
    EXPECT_EQ(model.WindowClasses.GetClass(1)->MacroCalls, model.Macros.GetMacro(3));
    EXPECT_EQ(model.WindowClasses.FindClass(QStringLiteral("NEBEN"))->IntID(), 1);

    // Macro lists of topics.
    EXPECT_EQ(start->MacrosStart(), model.Macros.GetMacro(1));
    // A topic without leave macros answers with the shared NoMacroCalls() object instead of null.
    EXPECT_EQ(start->MacrosLeave(), NoMacroCalls());
    EXPECT_EQ(third->MacrosLeave(), model.Macros.GetMacro(3));
    EXPECT_EQ(model.Macros.FileStartMacros, model.Macros.GetMacro(1));
    ASSERT_TRUE(start->MacroLinks().FindLink(2));
    EXPECT_EQ(static_cast<TMacroLink*>(start->MacroLinks().FindLink(2))->Href(), QStringLiteral("¶[M#2]¶"));

    // A K-link with one keyword reference that names nothing; its default topic resolved after loading.
    TAorKLink* kLink = start->AorKLinks().FindLink(1);
    ASSERT_TRUE(kLink);
    EXPECT_FALSE(kLink->ALinks());
    EXPECT_TRUE(kLink->ShowOne);
    EXPECT_EQ(kLink->DefaultTopic(), second);
    ASSERT_EQ(kLink->Keywords().Count(), 1);
    EXPECT_EQ(kLink->Keywords().Item(0)->FullName(), QStringLiteral("Abend, Labor"));
    TTopicList offered;
    // The keyword reference offers the topics listed under "Abend, Labor", which is topic 1 alone.
    kLink->Keywords().FillTopics(offered, true);
    EXPECT_EQ(texts(offered), QStringList({QStringLiteral("Willkommen")}));

    // A related-topics link read inside a topic record loses its topic number 0.
    TRelTopicsLink* related = start->RelTopicsLinks().FindLink(1);
    ASSERT_TRUE(related);
    ASSERT_EQ(related->Topics().Count(), 2);
    EXPECT_EQ(related->Topics().Item(0), second);
    EXPECT_EQ(related->Topics().Item(1), third);
    // Link pools answer an unknown number with null, unlike the topic lookups, so callers must
    // test the pointer.
    EXPECT_EQ(start->AorKLinks().FindLink(2), nullptr);

    // Link targets.
    EXPECT_EQ(model.LinkTargets.GetTargetInfo(1), QStringLiteral("Anker"));
    EXPECT_EQ(model.LinkTargets.GetTargetInfo(3), QStringLiteral("???"));
    EXPECT_EQ(model.LinkTargets.GetTarget(3), NoTarget());
}

TEST_F(ModelTest, KeywordIndexes)
{
    ASSERT_TRUE(open(THelpFixture()));
    const TKeywords& keywords = model.Keywords;
    TMainKeyword* abend = keywords.FindMainKeyword(1);
    ASSERT_TRUE(abend);
    // Topics in caption order whatever the stream's order; a number listed twice shows twice.
    TTopicList list;
    abend->FillTopics(list, true);
    EXPECT_EQ(texts(list), QStringList({QStringLiteral("Willkommen"), QStringLiteral("Zweites Thema"),
                                        QStringLiteral("Zweites Thema")}));
    list.clear();
    // With false the entries carry topic names instead of captions. Topic 2 is listed twice under
    // this keyword but added once here, while FillTopics shows it twice. "start" stays before
    // "abc", so the texts themselves are not what is sorted.
    abend->AddTopics(list, false);
    EXPECT_EQ(texts(list), QStringList({QStringLiteral("start"), QStringLiteral("abc")}));
    EXPECT_TRUE(abend->HasOtherTopicAs(model.Topics.GetTopic(1)));

    // Unknown topic numbers are dropped.
    EXPECT_EQ(model.ALinks.FindMainKeyword(1)->Count(), 1);

    EXPECT_EQ(keywords.FindKeyword(QStringLiteral("abend")), abend);
    // The text is split at the comma into main and sub keyword. Case, extra blanks after the comma
    // and a blank at the end do not matter.
    EXPECT_EQ(keywords.FindKeyword(QStringLiteral("Abend,  labor ")), abend->FindSubKeyword(2));
    EXPECT_EQ(keywords.FindKeyword(QStringLiteral("Abend , Labor")), nullptr); // the blank before the comma stays
    // Sub number 0 stands for the main keyword itself. An unknown sub number such as 7 gives null
    // and does not fall back to the main keyword.
    EXPECT_EQ(keywords.FindKeyword(1, 0), abend);
    EXPECT_EQ(keywords.FindKeyword(1, 7), nullptr);
    EXPECT_EQ(keywords.FindKeyword(5, 1), nullptr);

    TTopicList found;
    // Topic 2 stands twice under "Abend" but comes only once in a search result.
    keywords.SearchTopics(QStringLiteral("ab"), false, found);
    EXPECT_EQ(texts(found), QStringList({QStringLiteral("Willkommen"), QStringLiteral("Zweites Thema")}));
}

TEST_F(ModelTest, KeywordTrees)
{
    ASSERT_TRUE(open(THelpFixture()));
    // Writes each main keyword and its children as one line, such as "Abend /Labor /Zeit", so that
    // a list comparison checks order and grouping at once.
    auto shape = [](const std::vector<TKeywordNode>& nodes) {
        QStringList lines;
        for (const auto& node : nodes) {
            QString line = node.Keyword->Name();
            for (const TSubKeyword* sub : node.Children)
                line += QStringLiteral(" /") + sub->Name();
            lines.append(line);
        }
        return lines;
    };
    EXPECT_EQ(shape(model.Keywords.TreeNodes()),
              QStringList({QStringLiteral("Abend /Labor /Zeit"), QStringLiteral("Haus /Abbau /Dach")}));
    // A variable rather than a literal, because TreeNodes puts the filter into lower case in the
    // caller's string.
    QString filter = QStringLiteral("AB");
    // Children are filtered on their own: "Abend" matches, yet "Zeit" goes. "Haus" does not match
    // but stays as the parent of "Abbau".
    EXPECT_EQ(shape(model.Keywords.TreeNodes(filter)),
              QStringList({QStringLiteral("Abend /Labor"), QStringLiteral("Haus /Abbau")}));
    EXPECT_EQ(filter, QStringLiteral("ab"));
    filter = QStringLiteral("dach");
    EXPECT_EQ(shape(model.Keywords.TreeNodes(filter)), QStringList({QStringLiteral("Haus /Dach")}));
    // Only main keywords that list the topic; below them the sub keywords that list it.
    EXPECT_EQ(shape(model.Keywords.TreeNodes(model.Topics.GetTopic(1))), QStringList({QStringLiteral("Abend /Labor")}));
    EXPECT_TRUE(model.Keywords.TreeNodes(model.Topics.GetTopic(3)).empty());
}

TEST_F(ModelTest, Buttons)
{
    ASSERT_TRUE(open(THelpFixture()));
    const TBtnInfos& buttons = model.BtnInfos;
    ASSERT_EQ(buttons.Count(), 7);
    TBtnInfo* topicButton = buttons.GetInfo(QStringLiteral("btn1"));
    ASSERT_TRUE(topicButton && topicButton->LinkTopic());
    EXPECT_EQ(topicButton->LinkTopic()->Topic, model.Topics.GetTopic(2));
    EXPECT_EQ(topicButton->LinkTopic()->Target->Name(), QStringLiteral("Anker"));
    // The first three characters of a button's name are not compared, and the rest is its number:
    // "xyz12" and "abc12" both give button 12. "bt" is too short and "btnx1" leaves "x1", which is
    // no number, so both give null below.
    EXPECT_EQ(buttons.GetInfo(QStringLiteral("xyz12")), buttons.GetInfo(QStringLiteral("abc12")));
    // There are seven buttons, yet one has the number 12: the lookup goes by the stored number and
    // not by position.
    TBtnInfo* wide = buttons.GetInfo(12);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->ActionKind(), bakTopic); // stored as 257
    EXPECT_EQ(wide->LinkTopic()->Target, NoTarget());
    EXPECT_EQ(buttons.GetInfo(QStringLiteral("bt")), nullptr);
    EXPECT_EQ(buttons.GetInfo(QStringLiteral("btnx1")), nullptr);
    EXPECT_EQ(buttons.GetInfo(3)->ActionKind(), bakTextPopup);
    ASSERT_TRUE(buttons.GetInfo(4)->MacroCalls());
    EXPECT_EQ(buttons.GetInfo(4)->MacroCalls()->GetDispText(), QStringLiteral("Back()"));
    // A button carries only the part its action needs; for a macro button the topic link is null,
    // so test it before use.
    EXPECT_EQ(buttons.GetInfo(4)->LinkTopic(), nullptr);
    ASSERT_TRUE(buttons.GetInfo(5)->FormPopup());
    EXPECT_EQ(buttons.GetInfo(5)->FormPopup()->Title, QStringLiteral("Titel"));
    ASSERT_TRUE(buttons.GetInfo(6)->AorKLink());
    EXPECT_EQ(buttons.GetInfo(6)->AorKLink()->DefaultTopic(), model.Topics.GetTopic(4));
    // Read with the topics loaded, the related-topics list keeps NoTopic for the number 0.
    TLinkTopics& related = buttons.GetInfo(7)->RelTopics()->Topics();
    ASSERT_EQ(related.Count(), 2);
    EXPECT_EQ(related.Item(0), NoTopic());
}

TEST_F(ModelTest, PopupsContentAndBrowseSequences)
{
    THelpFixture fixture;
    fixture.Options.BrowseSequences = true;
    ASSERT_TRUE(open(fixture));

    TFormPopupText* tip = model.PopupTexte.GetText(QStringLiteral("T#2"));
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->Tooltip);
    EXPECT_EQ(tip->Style, model.PopupStyles.DefaultStyle()); // style 9 does not exist
    EXPECT_EQ(model.PopupTexte.GetText(QStringLiteral("P#1"))->Style->IntID, 5);
    // A code without digits after the "#" finds no text and gives null.
    EXPECT_EQ(model.PopupTexte.GetText(QStringLiteral("P#")), nullptr);

    // Contents: headings and pages with their icons, previous and next skip entries without topic.
    const TContent& content = model.Content;
    ASSERT_EQ(content.Count(), 5);
    EXPECT_EQ(content.Item(3)->Index(), 3);
    // Parent is an index into this same list, with -1 for an entry at the top level.
    const auto nodes = content.TreeNodes();
    EXPECT_EQ(nodes[1].Parent, 0);
    EXPECT_EQ(nodes[3].Parent, 2);
    EXPECT_EQ(nodes[4].Parent, -1);
    EXPECT_EQ(content.GetIconIndex(*content.Item(0), true), 1);
    EXPECT_EQ(content.GetIconIndex(*content.Item(3), false), 13);
    EXPECT_EQ(content.GetIconIndex(*content.Item(2), false), 9);
    EXPECT_EQ(content.FindItem(model.Topics.GetTopic(2)), content.Item(2));
    // Item 0 lies before it but is a heading without a topic, so there is nothing to go back to
    // and the result is null.
    EXPECT_EQ(content.GetPrevItem(content.Item(1)), nullptr);
    EXPECT_EQ(content.GetNextItem(content.Item(4)), nullptr);
    EXPECT_EQ(content.GetNextItem(content.Item(0)), content.Item(1));

    // Browse sequences in title order; unknown topic numbers left out.
    ASSERT_EQ(model.BrowseSequenzes.Count(), 2);
    EXPECT_EQ(model.BrowseSequenzes.Item(0)->Name, QStringLiteral("Kurz"));
    EXPECT_EQ(model.BrowseSequenzes.Item(0)->Count(), 1);
    // FindSequenz also moves the sequence to the topic it finds. The index, the button state and
    // the BrowseNext calls below all start from that place, here 1.
    TBrowseSequenz* tour = model.BrowseSequenzes.FindSequenz(model.Topics.GetTopic(2));
    ASSERT_TRUE(tour);
    EXPECT_EQ(tour->Index(), 1);
    const TBrowseButtonsState state = model.BrowseSequenzes.ButtonsState(*tour);
    EXPECT_EQ(state.Info, QStringLiteral("Rundgang"));
    EXPECT_EQ(state.StartHint, QStringLiteral("Willkommen"));
    EXPECT_EQ(state.NextHint, QStringLiteral("Größe"));
    EXPECT_TRUE(state.PrevEnabled && state.NextVisible);
    EXPECT_EQ(tour->BrowseNext(), model.Topics.GetTopic(3));
    // At the end BrowseNext gives NoTopic() and leaves the position on the last topic, index 2.
    EXPECT_EQ(tour->BrowseNext(), NoTopic());
    EXPECT_EQ(tour->Index(), 2);
    EXPECT_EQ(model.BrowseSequenzes.FindSequenz(NoTopic()), nullptr);
}

TEST_F(ModelTest, BrowseSequencesOnlyWhenFlagged)
{
    THelpFixture fixture;
    fixture.Sequenzes = QByteArray(); // not in the file, and not needed
    ASSERT_TRUE(open(fixture));
    EXPECT_EQ(model.BrowseSequenzes.Count(), 0);
    fixture.Options.BrowseSequences = true;
    // The same file now fails, because the flag turns the sequences into a required stream.
    EXPECT_FALSE(open(fixture));
}

TEST_F(ModelTest, MissingStreamsFailTheOpen)
{
    // Popups may be missing; every other data stream is required.
    THelpFixture noPopups;
    noPopups.Popups = QByteArray();
    EXPECT_TRUE(open(noPopups));
    EXPECT_EQ(model.PopupTexte.Count(), 0);

    // Pointers to members let the loop take away one stream at a time. The second value is the
    // name expected in FailedStream, with its exact case: "content" is the one in lower case.
    const QPair<QByteArray THelpFixture::*, const char*> required[] = {
        {&THelpFixture::Macros, "Macros"},   {&THelpFixture::Keywords, "Keywords"}, {&THelpFixture::ALinks, "ALinks"},
        {&THelpFixture::Windows, "Windows"}, {&THelpFixture::Topics, "Topics"},     {&THelpFixture::Content, "content"},
        {&THelpFixture::Buttons, "Buttons"}};
    for (const auto& [stream, name] : required) {
        // A new fixture in each round, so that exactly one stream is missing and FailedStream can
        // only name that one.
        THelpFixture fixture;
        fixture.*stream = QByteArray();
        EXPECT_FALSE(open(fixture));
        EXPECT_EQ(model.HelpFile.LastError(), hfeNoError); // no start-up message: the viewer ends silently
        EXPECT_EQ(model.LoadError, QStringLiteral("Stream-Lesefehler"));
        EXPECT_EQ(model.FailedStream, QString::fromLatin1(name));
        // The open without popups succeeded and filled the model before this loop, so 0 shows that
        // a failed open keeps no topics of the file opened earlier.
        EXPECT_EQ(model.Topics.Count(), 0);
    }
}

TEST_F(ModelTest, EveryShortenedStreamEndsInAFailedOpen)
{
    // Cut each data stream at every length: the open fails cleanly, it never crashes or reads on.
    for (QByteArray THelpFixture::*stream : {&THelpFixture::Macros, &THelpFixture::Keywords, &THelpFixture::ALinks,
                                             &THelpFixture::Windows, &THelpFixture::Topics, &THelpFixture::Content,
                                             &THelpFixture::Sequenzes, &THelpFixture::Popups, &THelpFixture::Buttons}) {
        THelpFixture fixture;
        // Sequences are read only when flagged; otherwise the cuts in that stream would go
        // unnoticed and the open would succeed.
        fixture.Options.BrowseSequences = true;
        fixture.Deflate = false;
        const QByteArray full = fixture.*stream;
        for (qsizetype length = 0; length < full.size(); ++length) {
            // The cut comes before build(), so the container is whole and only the stream ends
            // early. At length 0 left() gives an empty array that is not null. For Popups this
            // must fail, although the null QByteArray() of the test above opens: an empty stream
            // and an absent one are different cases.
            fixture.*stream = full.left(length);
            EXPECT_FALSE(open(fixture)) << length;
            EXPECT_FALSE(model.LoadError.isEmpty());
        }
    }
}

TEST_F(ModelTest, HugeCountsAreRefusedBeforeAllocating)
{
    // The first value is the largest int, where count times entry size would overflow; the second
    // fits an int but is still far more than the stream can hold.
    for (int count : {0x7FFFFFFF, 100000000}) {
        THelpFixture fixture;
        // The count is the whole stream, so not even one entry follows it.
        fixture.Topics = written([count](TWriter& w) { w.WriteInteger(count); });
        EXPECT_FALSE(open(fixture));
        // Restores the Topics stream; otherwise the open would fail on that one and say nothing
        // about Keywords.
        fixture = THelpFixture();
        fixture.Keywords = written([count](TWriter& w) {
            w.WriteInteger(1);
            w.WriteInteger(1);
            w.WriteString(QStringLiteral("a"));
            // Here the huge number comes after a complete name, so a check of the first number in
            // the stream alone would not catch it.
            w.WriteInteger(count);
        });
        EXPECT_FALSE(open(fixture));
    }
}

TEST_F(ModelTest, TopicSearch)
{
    ASSERT_TRUE(open(THelpFixture()));
    // exakt asks for whole words, and inhalt adds the page text to the captions searched.
    auto search = [this](const QString& key, bool exakt, bool inhalt) {
        TTopicList found;
        int steps = 0;
        model.Topics.Search(key, exakt, inhalt, found, [&steps] { ++steps; });
        return texts(found);
    };
    // Topic 1 is found by its page and topic 3 by its caption, since topic 3 has no page.
    EXPECT_EQ(search(QStringLiteral("größe"), true, true),
              QStringList({QStringLiteral("Willkommen"), QStringLiteral("Größe")}));
    EXPECT_EQ(search(QStringLiteral("hilfe"), true, true), QStringList({QStringLiteral("Willkommen")}));
    EXPECT_TRUE(search(QStringLiteral("geheimwort"), false, true).isEmpty()); // only inside a tag
    EXPECT_TRUE(search(QStringLiteral("form"), true, false).isEmpty());
    EXPECT_EQ(search(QStringLiteral("form"), true, true), QStringList({QStringLiteral("Zweites Thema")}));
    EXPECT_EQ(search(QStringLiteral("form"), false, true),
              QStringList({QStringLiteral("Willkommen"), QStringLiteral("Zweites Thema")}));
    // The key is compared with decoded text, so a plain "&" in it matches.
    EXPECT_EQ(search(QStringLiteral("& mehr"), false, true), QStringList({QStringLiteral("Zweites Thema")}));
    // The runs outside tags join without separators: "formen<p>Ende" reads "formenende".
    EXPECT_TRUE(search(QStringLiteral("ende"), true, true).isEmpty());
    EXPECT_EQ(search(QStringLiteral("ende"), false, true), QStringList({QStringLiteral("Willkommen")}));
}

TEST(TopicText, ContainsTextWholeWords)
{
    struct Case {
        const char* text;
        bool found;
    };
    // Only a letter next to the key makes it part of a longer word; digits do not, so "form2" and
    // "1form" count. In "Formular form" the first hit is rejected and the search must go on to the
    // second.
    const Case cases[] = {{"form", true},      {"Die Form.", true}, {"text form2", true},    {"formen", false},
                          {"platform", false}, {"1form", true},     {"Formular form", true}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(TLinkBasic::ContainsText(QString::fromUtf8(c.text), QStringLiteral("form"), true), c.found) << c.text;
    EXPECT_TRUE(TLinkBasic::ContainsText(QStringLiteral("platform"), QStringLiteral("form"), false));
    // The text starts after the body tag, loses its tags, has its entities decoded and is put into
    // lower case. " Rest" is missing because no tag follows it: a run of text counts only up to a
    // following tag.
    EXPECT_EQ(TopicSearchText(QStringLiteral("<head>x</head><body bgcolor=1>Hilfe <b>&auml;</b> Rest")),
              QStringLiteral("hilfe ä"));
    EXPECT_TRUE(TopicSearchText(QStringLiteral("<BODY>Hilfe</BODY>")).isEmpty()); // the tool writes "<body"
}

TEST(LinkCodes, Parsing)
{
    struct Case {
        const char* href;
        TLinkCodeKind kind;
        int number;
    };
    // The "#" is optional and text before the code is skipped. The number ends at the bar, is 0
    // when absent and -1 when unreadable, while the kind is still recognised. "R-1" also gives -1,
    // so the number alone does not tell an unreadable code from that one.
    const Case cases[] = {
        {"x¶[A#3]¶", lckALink, 3},     {"¶[A3]¶", lckALink, 3},      {"¶[K12]¶", lckKLink, 12},
        {"¶[R-1]¶", lckRelTopics, -1}, {"¶[L7|Ziel]¶", lckTopic, 7}, {"¶[M#4]¶", lckMacro, 4},
        {"¶[M#4x]¶", lckMacro, -1},    {"¶[P#9]¶", lckPopup, 9},     {"¶[T#]¶", lckTooltip, 0},
        {"¶[Kx]¶", lckKLink, -1},      {"kein Code", lckNone, 0},    {"¶[Z1]¶", lckNone, 0},
    };
    for (const Case& c : cases) {
        const TLinkCode code = ParseLinkCode(QString::fromUtf8(c.href));
        EXPECT_EQ(code.Kind, c.kind) << c.href;
        EXPECT_EQ(code.Number, c.number) << c.href;
    }
    // Code keeps the leading letter, so whoever wants the program name has to cut it off.
    EXPECT_EQ(ParseLinkCode(QStringLiteral("¶[Enotepad.exe]¶")).Code, QStringLiteral("Enotepad.exe"));
    EXPECT_EQ(AboutAnchor(QStringLiteral("about:¿Anker")), QStringLiteral("Anker"));
    EXPECT_TRUE(AboutAnchor(QStringLiteral("about:blank")).isEmpty());
}

TEST(LinkPools, NumbersGivenToNewLinks)
{
    TAorKLinks pool;
    pool.Add(std::make_unique<TAorKLink>());
    EXPECT_TRUE(pool.FindLink(1));
    auto numbered = std::make_unique<TAorKLink>();
    numbered->SetIntID(7);
    pool.Add(std::move(numbered));
    // A link without a number continues after the 7 added before it and gets 8, not 3 as its place
    // in the pool would suggest.
    pool.Add(std::make_unique<TAorKLink>());
    EXPECT_TRUE(pool.FindLink(8));
}

TEST(WindowClasses, ButtonsAndDefaults)
{
    TWindowClass windowClass;
    // 6 is 4 + 2, two set bits, which show wbHide and wbBack but not wbForward. Button 0 counts as
    // shown although bit 1 is not set, and a negative one never does.
    windowClass.Buttons = 6;
    EXPECT_TRUE(windowClass.ShowButton(wbHide));
    EXPECT_TRUE(windowClass.ShowButton(wbBack));
    EXPECT_FALSE(windowClass.ShowButton(wbForward));
    EXPECT_TRUE(windowClass.ShowButton(0));
    EXPECT_FALSE(windowClass.ShowButton(-2));
    windowClass.SetDefaults();
    EXPECT_EQ(windowClass.Buttons, 12u);
    EXPECT_EQ(windowClass.Width, 480);
    windowClass.HomeTopic = 5;
    // DefaultTopics fills in only what is unset: DefaultTopic becomes 9, while HomeTopic keeps its
    // 5.
    windowClass.DefaultTopics(9);
    EXPECT_EQ(windowClass.DefaultTopic, 9);
    EXPECT_EQ(windowClass.HomeTopic, 5);

    // A home button that leads to topic 0 shows nothing.
    int shown = -1;
    // The handler is static, shared by all window classes. Its result is what ExecBtnHome returns,
    // so the 0 passed on below gives false.
    TWindowClass::ShowTopicNr = [&shown](TWindowClass&, int nr) {
        shown = nr;
        return nr > 0;
    };
    windowClass.HomeTopic = 0;
    EXPECT_FALSE(windowClass.ExecBtnHome());
    EXPECT_EQ(shown, 0);
    QString opened;
    TWindowClass::OpenUrl = [&opened](const QString& url) { opened = url; };
    // Chooses the address over the topic for this button, so OpenUrl is called and not
    // ShowTopicNr.
    windowClass.Jump2ToTopic = false;
    windowClass.Jump2Url = QStringLiteral("https://example.invalid");
    EXPECT_TRUE(windowClass.ExecBtnJump2());
    EXPECT_EQ(opened, QStringLiteral("https://example.invalid"));
    // Both handlers hold references to local variables of this test. Left in place, a later call
    // from another test would write to variables that are gone.
    TWindowClass::ShowTopicNr = nullptr;
    TWindowClass::OpenUrl = nullptr;
}

TEST(Popups, Placement)
{
    TPopupPlacementInput in;
    in.MouseX = 780;
    in.MouseY = 20;
    in.LayerWidth = 150;
    in.LayerHeight = 50;
    in.ShadowX = 5;
    in.ContainerWidth = 800;
    in.ContainerHeight = 600;
    int left = 0, top = 0;
    // From x = 780 the layer with its shadow would reach past 800, so it is moved to 800 - 150 - 5
    // = 645. The top is 10 below the mouse, 20 + 10 = 30.
    PlacePopup(in, left, top);
    EXPECT_EQ(left, 645);
    EXPECT_EQ(top, 30);
    in.LayerHeight = 700; // taller than the container
    in.ScrollTop = 100;
    // No position fits a layer of 700 in 600, so it starts 4 from the top, plus the scroll offset:
    // 4 + 100 = 104.
    PlacePopup(in, left, top);
    EXPECT_EQ(top, 104);
    in.LayerHeight = 560;
    PlacePopup(in, left, top);
    // 600 - 560 - 10 is 30, the same as 20 + 10 below the mouse: this height lies exactly where
    // both rules give 130.
    EXPECT_EQ(top, 600 - 560 - 10 + 100);
    // Without a mouse event: 4 pixels in from the corner, then the same overflow rules.
    in.AtCorner = true;
    in.LayerHeight = 50;
    in.ScrollLeft = 30;
    PlacePopup(in, left, top);
    EXPECT_EQ(left, 4 + 30);
    EXPECT_EQ(top, 4 + 100);
    in.LayerWidth = 900;
    PlacePopup(in, left, top);
    EXPECT_EQ(left, 4 + 30); // wider than the container: 4
}

TEST(Content, TreeShapesAndIcons)
{
    struct Case {
        std::vector<int> levels;
        std::vector<int> parents;
    };
    // The parent is the nearest earlier entry with a lower level. A jump adds no levels in
    // between: in 0, 3, 0 the second entry hangs directly below the first.
    const Case cases[] = {
        {{0, 1, 1, 2, 0}, {-1, 0, 0, 2, -1}},
        {{2, 2, 3}, {-1, -1, 1}}, // a first entry deeper than the top level still starts it
        {{0, 3, 0}, {-1, 0, -1}},
        {{0, 1, 2, 3, 1}, {-1, 0, 1, 2, 0}},
    };
    for (const Case& c : cases) {
        TContent content;
        for (int level : c.levels)
            content.Add(std::make_unique<TContentItem>(), level);
        const auto nodes = content.TreeNodes();
        std::vector<int> parents;
        for (const auto& node : nodes)
            parents.push_back(node.Parent);
        EXPECT_EQ(parents, c.parents);
    }

    struct IconCase {
        int icon;
        bool heading, isNew, open, folders;
        int expected;
    };
    // With -1 a page has 8, plus 1 if new; a heading adds 1 if open, 2 if new and 4 for folders,
    // so all three give 7. An icon of its own replaces the base and ignores folders: 12 + 1 + 2 =
    // 15 for an open new heading, 12 + 1 = 13 for a new page.
    const IconCase icons[] = {
        {-1, true, true, true, true, 7},   {-1, true, true, false, false, 2},  {-1, true, false, false, false, 0},
        {-1, false, false, true, true, 8}, {-1, false, true, false, false, 9}, {12, false, true, false, false, 13},
        {12, true, true, true, false, 15}, {12, true, false, false, true, 12},
    };
    for (const IconCase& c : icons) {
        TContentItem item;
        item.IconIndex = c.icon;
        item.IsHeading = c.heading;
        item.NewEntry = c.isNew;
        EXPECT_EQ(item.GetIconIndex(c.open, c.folders), c.expected) << c.icon << c.heading << c.isNew << c.open;
    }
}

TEST(BrowseSequences, PositionsAndControls)
{
    // The sequence holds plain pointers to these topics. Declared first, they are destroyed last
    // and outlive it.
    TTopic a(1, QStringLiteral("a")), b(2, QStringLiteral("b")), c(3, QStringLiteral("c"));
    TBrowseSequenzes sequences;
    auto sequence = std::make_unique<TBrowseSequenz>();
    sequence->Name = QStringLiteral("Folge");
    for (TTopic* topic : {&a, &b, &a, &c})
        sequence->Append(topic);
    // Taken before the move: the container then owns the sequence, but the object stays at the
    // same address.
    TBrowseSequenz* seq = sequence.get();
    sequences.Add(std::move(sequence));

    EXPECT_EQ(sequences.FindSequenz(&a), seq);
    EXPECT_EQ(seq->Index(), 0); // a topic twice in a sequence: its first place
    TBrowseButtonsState first = sequences.ButtonsState(*seq);
    EXPECT_FALSE(first.StartEnabled); // on the first topic the start control is off like previous
    EXPECT_FALSE(first.PrevEnabled);
    EXPECT_TRUE(first.StartVisible); // only disabled while unused buttons are not hidden
    EXPECT_TRUE(first.NextEnabled);

    sequences.FindSequenz(&c);
    EXPECT_EQ(seq->Index(), 3);
    EXPECT_EQ(seq->BrowseNext(), NoTopic());
    EXPECT_EQ(seq->Index(), 3);
    sequences.HideUnusedBtns = true;
    const TBrowseButtonsState last = sequences.ButtonsState(*seq);
    // With HideUnusedBtns a control that leads nowhere disappears instead of being only disabled.
    EXPECT_FALSE(last.NextVisible);
    EXPECT_TRUE(last.PrevVisible && last.StartVisible);
    // The position goes from 3 to 2, the second place of a. BrowseStart then returns the same
    // topic from place 0, which is why the next BrowsePrev finds nothing.
    EXPECT_EQ(seq->BrowsePrev(), &a);
    EXPECT_EQ(seq->BrowseStart(), &a);
    EXPECT_EQ(seq->BrowsePrev(), NoTopic());

    // A sequence without topics has no valid position, and must still answer with NoTopic()
    // instead of reading past its list.
    TBrowseSequenz empty;
    EXPECT_EQ(empty.StartTopic(), NoTopic());
    EXPECT_EQ(empty.BrowseNext(), NoTopic());
}
