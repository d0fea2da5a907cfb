// Test-side writer of help files: filer streams packed into a ZIP container, stored or deflated.
#include "tests/helpviewer/helpfilebuilder.h"

#include "tests/common/test_support.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

namespace hvtest {

// Only queues the entry; the archive is written in save. The name goes in exactly as given, so
// tests can choose letter case and separator themselves.
void TZipBuilder::add(const QString& name, const QByteArray& bytes, bool deflate)
{
    FEntries.append({name, bytes, deflate});
}

// Returns false when the archive can't be opened, an entry can't be added or closing fails.
// Entries are added without ZIP_FL_OVERWRITE, so a name queued twice makes the second zip_file_add
// fail and the whole save with it.
bool TZipBuilder::save(const QString& path) const
{
    QFile::remove(path);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const TEntry& entry : FEntries) {
        // The final 0 tells libzip not to free the buffer. It also makes no copy and reads the
        // bytes only in zip_close, so they must live until then; FEntries holds them.
        zip_source_t* source = zip_source_buffer(archive, entry.Bytes.constData(), zip_uint64_t(entry.Bytes.size()), 0);
        const zip_int64_t index = zip_file_add(archive, entry.Name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive takes over a source only when adding succeeds, so after a failure it
            // must be freed here. zip_discard then drops the archive without writing it.
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        // Stored entries keep their bytes in plain sight inside the archive, which the test that
        // damages a page relies on to find its text.
        zip_set_file_compression(archive, zip_uint64_t(index), entry.Deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    // Compression and writing happen in this call, so their errors show up here and not in the
    // loop.
    return zip_close(archive) == 0;
}

// Goes through a temporary file because save writes to a path. A failed save gives an empty array.
// The file object is declared after the directory and so is destroyed, and closed, before the
// directory is removed.
QByteArray TZipBuilder::build() const
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("build.zip"));
    if (!save(path))
        return QByteArray();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The order of the writes is the format: there are no field names, so a field added or moved
// shifts whatever follows. Magic and version come first, which lets a reader reject a stream
// before it takes any value.
QByteArray optionsStream(const TOptionsFixture& fixture)
{
    return written([&fixture](TWriter& w) {
        w.WriteString(fixture.Magic);
        w.WriteInteger(fixture.Version);
        w.WriteString(fixture.Title);
        w.WriteString(QStringLiteral("Text 2"));
        w.WriteString(QStringLiteral("Erste Zeile"));
        w.WriteString(QStringLiteral("Firma"));
        w.WriteString(QStringLiteral("2026"));
        w.WriteString(QString());
        w.WriteString(QString());
        w.WriteBoolean(true);
        w.WriteBoolean(fixture.BrowseSequences);
        // The count comes before the bytes it announces; with 0 the stream ends right after it.
        w.WriteInteger(fixture.TrailingLength);
        for (int i = 0; i < fixture.TrailingLength; ++i)
            w.Write("x", 1);
    });
}

// A window class record of the "Windows" stream.
void writeWindowClass(TWriter& w, int id, const QString& name, int macroList)
{
    // True announces one more record. The list carries no count, so the caller must write a
    // closing false after the last record, as the Windows stream does.
    w.WriteBoolean(true);
    w.WriteInteger(id);
    w.WriteString(name);
    // Window 0 gets an empty string here; any other id gets "Nebenfenster".
    w.WriteString(id == 0 ? QString() : QStringLiteral("Nebenfenster"));
    for (int v : {10, 20, 640, 480})
        w.WriteInteger(v);
    for (bool b : {false, true, false, true, true, false, true, false, true})
        w.WriteBoolean(b);
    w.WriteInteger(2);   // default navigation tab
    w.WriteInteger(250); // navigation width
    w.WriteInteger(6);   // buttons: hide and back
    w.WriteString(QStringLiteral("Sprung A"));
    w.WriteString(QStringLiteral("Sprung B"));
    for (bool b : {true, false, true})
        w.WriteBoolean(b);
    w.WriteString(QString());
    w.WriteString(QStringLiteral("https://example.invalid/b"));
    w.WriteString(QString());
    for (int v : {2, 0, 0, 4})
        w.WriteInteger(v);
    w.WriteInteger(macroList);
    for (bool b : {false, true, true})
        w.WriteBoolean(b);
    w.WriteInteger(1); // image position top
}

// Writes no leading flag, so the caller has to write the number of records before the first one.
// The same layout serves main keywords, subkeywords and A-links. An empty topic list is written as
// a bare 0.
void writeKeyword(TWriter& w, int id, const QString& name, std::initializer_list<int> topics)
{
    w.WriteInteger(id);
    w.WriteString(name);
    w.WriteInteger(int(topics.size()));
    for (int t : topics)
        w.WriteInteger(t);
}

// Used both in a topic's link lists and as the content of a button. Each reference is a pair of
// main keyword and subkeyword number: {1, 2} means "Abend" and below it "Labor".
void writeAorKLink(TWriter& w, int id, bool aLinks, int defaultTopic, std::initializer_list<std::pair<int, int>> refs)
{
    w.WriteInteger(id);
    w.WriteInteger(0);
    w.WriteBoolean(false);
    w.WriteBoolean(true);
    w.WriteBoolean(aLinks);
    w.WriteInteger(defaultTopic);
    w.WriteInteger(int(refs.size()));
    for (const auto& [mainID, subID] : refs) {
        w.WriteInteger(mainID);
        w.WriteInteger(subID);
    }
}

// Unlike an A/K-link, this record has no A/K flag and no default topic, and its list holds single
// topic numbers, not pairs.
void writeRelLink(TWriter& w, int id, std::initializer_list<int> topics)
{
    w.WriteInteger(id);
    w.WriteInteger(0);
    w.WriteBoolean(true);
    w.WriteBoolean(false);
    w.WriteInteger(int(topics.size()));
    for (int t : topics)
        w.WriteInteger(t);
}

void writeTopic(TWriter& w, int nr, const QString& name, int context, const QString& caption, int winClass,
                const std::function<void(TWriter&)>& links, int start, int leave)
{
    w.WriteInteger(nr);
    w.WriteString(name);
    w.WriteInteger(context);
    w.WriteString(caption);
    w.WriteInteger(winClass);
    // A links function replaces all three counts, so it must write each of them itself, 0
    // included. Leaving one out would make a reader take start or leave for a count.
    if (links) {
        links(w);
    } else {
        w.WriteInteger(0); // A/K-links
        w.WriteInteger(0); // related-topics links
        w.WriteInteger(0); // macro links
    }
    w.WriteInteger(start);
    w.WriteInteger(leave);
}

void writePopupStyle(TWriter& w, int id, int timeout, int delay, bool shadow, const QString& formatText,
                     const QString& captionFont)
{
    // As with window classes, true means that a record follows, and the caller ends the list with
    // false.
    w.WriteBoolean(true);
    for (int v : {id, 200, 100, timeout, delay, 0xFF8000})
        w.WriteInteger(v);
    w.WriteBoolean(shadow);
    for (int v : {0x404040, 50, 5, 6})
        w.WriteInteger(v);
    w.WriteBoolean(false);
    w.WriteString(QStringLiteral("x"));
    w.WriteString(formatText);
    w.WriteString(captionFont);
    w.WriteString(QString());
    for (int v : {2, 8, 4})
        w.WriteInteger(v);
}

// Fixes timeout, delay and the two style texts, so that fixture styles differ only in number and
// shadow.
void writeStyle(TWriter& w, int id, bool shadow)
{
    writePopupStyle(w, id, 3000, 0, shadow, QStringLiteral("border:1px solid black;"),
                    QStringLiteral("font-weight:bold;"));
}

void writePopupText(TWriter& w, int id, bool tooltip, const QString& text, int style, const QString& title)
{
    w.WriteBoolean(true);
    w.WriteInteger(id);
    w.WriteBoolean(tooltip);
    w.WriteString(text);
    w.WriteInteger(style);
    w.WriteString(title);
}

// Builds each stream as its own byte array, so one can be exchanged without touching the rest. The
// streams refer to each other by number: topics name window classes, keywords and sequences name
// topics, pop-up texts name styles. Some numbers have no target, such as topic 99 under "Alpha",
// so a reader has to cope with them. Changing a number in one stream therefore means checking the
// others.
THelpFixture::THelpFixture()
{
    Macros = written([](TWriter& w) {
        w.WriteInteger(3);
        // List 1: Back(); CreateButton with a nested list and its optional fourth value left out of the file.
        w.WriteBoolean(false);
        w.WriteInteger(1);
        w.WriteInteger(2);
        w.WriteString(QStringLiteral("Back"));
        w.WriteInteger(0);
        w.WriteString(QStringLiteral("CB"));
        // Three values follow: "btn1", "Knopf" and the nested list, which counts as one value
        // although it spans several writes.
        w.WriteInteger(3);
        w.WriteString(QStringLiteral("btn1"));
        w.WriteString(QStringLiteral("Knopf"));
        w.WriteInteger(0); // nested list: number, one call
        w.WriteInteger(1);
        w.WriteString(QStringLiteral("Next"));
        w.WriteInteger(0);
        // List 2, a link list: JumpId to topic 3 by number, then the link list's extra Integer.
        w.WriteBoolean(true);
        w.WriteInteger(2);
        w.WriteInteger(1);
        w.WriteString(QStringLiteral("JumpId"));
        w.WriteInteger(3);
        w.WriteString(QStringLiteral("@"));
        w.WriteString(QStringLiteral("@"));
        // The flag and the 3 after it form one value, so JumpId has its announced three: "@", "@"
        // and the topic.
        w.WriteBoolean(true);
        w.WriteInteger(3);
        w.WriteInteger(77);
        // List 3: KLink with a keyword list (Abend, Labor).
        w.WriteBoolean(false);
        w.WriteInteger(3);
        w.WriteInteger(1);
        w.WriteString(QStringLiteral("KLink"));
        w.WriteInteger(1);
        // KLink's single value is a flag, the number of pairs and then the pairs. Here that is one
        // pair, 1 and 2.
        w.WriteBoolean(true);
        w.WriteInteger(1);
        w.WriteInteger(1);
        w.WriteInteger(2);
        w.WriteInteger(1); // the file's start list
    });
    Keywords = written([](TWriter& w) {
        // Two main keywords, each followed directly by the count of its subkeywords and those
        // records. Subkeyword numbers start again under each main one, so 1 is "Abbau" under
        // "Haus" but "Zeit" under "Abend". Neither the names nor the numbers of the main keywords
        // are in ascending order.
        w.WriteInteger(2);
        writeKeyword(w, 2, QStringLiteral("Haus"), {4});
        w.WriteInteger(2);
        writeKeyword(w, 1, QStringLiteral("Abbau"), {2});
        writeKeyword(w, 2, QStringLiteral("Dach"), {});
        // Topic 2 appears twice in this list.
        writeKeyword(w, 1, QStringLiteral("Abend"), {2, 1, 2});
        w.WriteInteger(2);
        writeKeyword(w, 1, QStringLiteral("Zeit"), {3});
        writeKeyword(w, 2, QStringLiteral("Labor"), {1});
    });
    ALinks = written([](TWriter& w) {
        w.WriteInteger(1);
        writeKeyword(w, 1, QStringLiteral("Alpha"), {1, 99});
        w.WriteInteger(0);
    });
    Windows = written([](TWriter& w) {
        // Class 1 comes before class 0, so position in the stream and id differ.
        writeWindowClass(w, 1, QStringLiteral("Neben"), 3);
        writeWindowClass(w, 0, QStringLiteral("Haupt"), -1);
        w.WriteBoolean(false);
    });
    Topics = written([](TWriter& w) {
        w.WriteInteger(4);
        // Topic 3 comes first in the stream, names window class 7, which the Windows stream does
        // not have, and has no entry in Pages.
        writeTopic(w, 3, QStringLiteral("Drittes"), 300, QStringLiteral("Größe"), 7, {}, -1, 3);
        writeTopic(
            w, 1, QStringLiteral("start"), 100, QStringLiteral("Willkommen"), 0,
            [](TWriter& w) {
                w.WriteInteger(1);
                writeAorKLink(w, 1, false, 2, {{1, 2}, {9, 0}});
                w.WriteInteger(1);
                // The list contains 0 between two real topics, and no topic of the fixture has
                // that number.
                writeRelLink(w, 1, {2, 0, 3});
                w.WriteInteger(1);
                w.WriteInteger(2);
            },
            1, -1);
        writeTopic(w, 2, QStringLiteral("abc"), 0, QStringLiteral("Zweites Thema"), 1, {}, -1, -1);
        writeTopic(w, 4, QStringLiteral("vier"), 0, QStringLiteral("Haus"), 0, {}, -1, -1);
        w.WriteInteger(1); // default topic
        // After the counted topics comes a list led by flags: true, a number, a name and two
        // Integers per record, closed by the false at the end.
        w.WriteBoolean(true);
        w.WriteInteger(1);
        w.WriteString(QStringLiteral("Anker"));
        w.WriteInteger(0);
        w.WriteInteger(5);
        w.WriteBoolean(true);
        w.WriteInteger(2);
        w.WriteString(QStringLiteral("Ende"));
        w.WriteInteger(0);
        w.WriteInteger(0);
        w.WriteBoolean(false);
    });
    Content = written([](TWriter& w) {
        w.WriteBoolean(false);
        w.WriteInteger(5);
        // Writes one contents line. Children follow their parent and only the level shows the
        // nesting: with 0, 1, 1, 2, 0 "Drittes" lies below "Zweites", and "Haus" is back at the
        // top.
        auto entry = [&w](int level, const QString& title, int topic, int icon, bool isNew, bool heading) {
            w.WriteInteger(42);
            w.WriteInteger(level);
            w.WriteString(title);
            w.WriteInteger(topic);
            w.WriteInteger(icon);
            w.WriteBoolean(isNew);
            w.WriteBoolean(heading);
        };
        // A heading without a page: topic 0 stands for none here.
        entry(0, QStringLiteral("Einführung"), 0, -1, false, true);
        entry(1, QStringLiteral("Willkommen"), 1, -1, false, false);
        entry(1, QStringLiteral("Zweites"), 2, -1, true, false);
        entry(2, QStringLiteral("Drittes"), 3, 12, true, false);
        entry(0, QStringLiteral("Haus"), 4, -1, false, false);
    });
    Sequenzes = written([](TWriter& w) {
        w.WriteBoolean(false);
        w.WriteInteger(2);
        // Each sequence is a name, a title, a count and its topics. By title the second sequence
        // would come first, as "A-Titel" sorts before "B-Titel".
        w.WriteString(QStringLiteral("Rundgang"));
        w.WriteString(QStringLiteral("B-Titel"));
        w.WriteInteger(3);
        for (int t : {1, 2, 3})
            w.WriteInteger(t);
        w.WriteString(QStringLiteral("Kurz"));
        w.WriteString(QStringLiteral("A-Titel"));
        w.WriteInteger(2);
        w.WriteInteger(4);
        // No topic has the number 77, so only topic 4 of this sequence can be found.
        w.WriteInteger(77);
    });
    Popups = written([](TWriter& w) {
        // Two flagged lists follow each other, styles and then texts, and each needs its own
        // closing false.
        writeStyle(w, 5, true);
        writeStyle(w, 0, false);
        w.WriteBoolean(false);
        // Style 9 is not among the styles written above, while the next text uses style 5, which
        // is.
        writePopupText(w, 2, true, QStringLiteral("Tipp"), 9, QString());
        writePopupText(w, 1, false, QStringLiteral("<b>Hallo</b>"), 5, QStringLiteral("Titel"));
        w.WriteBoolean(false);
    });
    Buttons = written([](TWriter& w) {
        // Seven records, each a button number, a kind and then data whose layout depends on the
        // kind. No record length is stored, so a kind read wrongly throws off all records after
        // it.
        w.WriteInteger(7);
        w.WriteInteger(1);
        w.WriteInteger(1); // topic 2, target 1
        w.WriteInteger(2);
        w.WriteInteger(1);
        w.WriteInteger(12);
        w.WriteInteger(257); // acts as a topic button
        w.WriteInteger(3);
        w.WriteInteger(99);
        w.WriteInteger(3);
        w.WriteInteger(3); // text pop-up: one Integer dropped
        w.WriteInteger(5);
        w.WriteInteger(4);
        w.WriteInteger(7); // macro list
        // The macro list here has the form of a nested one: number 10, one call, "Back" with no
        // values.
        w.WriteInteger(10);
        w.WriteInteger(1);
        w.WriteString(QStringLiteral("Back"));
        w.WriteInteger(0);
        w.WriteInteger(5);
        w.WriteInteger(2); // form pop-up 1
        w.WriteInteger(1);
        w.WriteInteger(6);
        w.WriteInteger(4); // K-link
        writeAorKLink(w, 1, false, 4, {{2, 1}});
        w.WriteInteger(7);
        w.WriteInteger(6); // related topics, with topics already loaded
        writeRelLink(w, 1, {0, 4});
    });
    // In page 1 "geheimwort" occurs only in an attribute, and "Größe" is spelled with entities.
    // Page 4 lacks its closing html tag, and topic 3 has no page.
    Pages = {
        {1, QStringLiteral("<html><head><title>Willkommen</title></head><body>Hilfe zur <b>Gr&ouml;&szlig;e</b> "
                           "<a href=\"x\" title=\"geheimwort\">Link</a> platform formen<p>Ende</body></html>")},
        {2, QStringLiteral("<html><body class=\"x\">Das form2 Feld &amp; mehr</body></html>")},
        {4, QStringLiteral("<html><body>Kein Text</body>")},
    };
}

QByteArray THelpFixture::build() const
{
    TZipBuilder zip;
    // NameStyle is a pattern whose placeholder receives the stream name, as PageStyle receives the
    // topic number below. Changing the patterns lets one fixture produce other spellings of the
    // entry names.
    auto data = [this](const char* name) { return NameStyle.arg(QString::fromLatin1(name)); };
    zip.add(data("Options"), optionsStream(Options), Deflate);
    const QPair<const char*, const QByteArray*> streams[] = {
        {"Macros", &Macros},       {"Keywords", &Keywords}, {"ALinks", &ALinks},
        {"Windows", &Windows},     {"Topics", &Topics},     {"content", &Content},
        {"Sequenzes", &Sequenzes}, {"Popups", &Popups},     {"Buttons", &Buttons},
    };
    for (const auto& [name, bytes] : streams)
        if (!bytes->isNull())
            zip.add(data(name), *bytes, Deflate);
    for (const auto& [nr, html] : Pages)
        zip.add(PageStyle.arg(nr), html.toUtf8(), Deflate);
    // These names bypass both patterns. One that repeats an earlier entry makes the archive fail,
    // and build then returns an empty array.
    for (const auto& [name, bytes] : Files)
        zip.add(name, bytes, Deflate);
    return zip.build();
}

// Replaces an earlier file of the same name. The QFile is closed on return, so the content is
// flushed by the time the caller uses the path.
QString THelpFixture::save(const QString& fileName) const
{
    const QString path = fwktest::outputPath(fileName);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(build());
    return path;
}

} // namespace hvtest
