// Test-side writer of help files: filer streams packed into a ZIP container, stored or deflated.
#pragma once

#include "foundation/filer.h"

#include "tests/common/filer_support.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{' << list.join(QStringLiteral("|")).toStdString() << '}';
}

namespace hvtest {

using fwktest::written;

// A ZIP archive built entry by entry.
class TZipBuilder {
public:
    void add(const QString& name, const QByteArray& bytes, bool deflate = false);
    QByteArray build() const;
    bool save(const QString& path) const;

private:
    struct TEntry {
        QString Name;
        QByteArray Bytes;
        bool Deflate;
    };
    QList<TEntry> FEntries;
};

// Values of the options stream.
struct TOptionsFixture {
    QString Magic = QStringLiteral("@@TTD@@");
    int Version = 1;
    QString Title = QStringLiteral("Testhilfe");
    bool BrowseSequences = false;
    int TrailingLength = 0;
};
QByteArray optionsStream(const TOptionsFixture& fixture = {});

// Records of the data streams, for fixtures of their own.
void writeWindowClass(TWriter& w, int id, const QString& name, int macroList);
void writeKeyword(TWriter& w, int id, const QString& name, std::initializer_list<int> topics);
void writeAorKLink(TWriter& w, int id, bool aLinks, int defaultTopic, std::initializer_list<std::pair<int, int>> refs);
void writeRelLink(TWriter& w, int id, std::initializer_list<int> topics);
void writeTopic(TWriter& w, int nr, const QString& name, int context, const QString& caption, int winClass,
                const std::function<void(TWriter&)>& links, int startMacros, int leaveMacros);
void writeStyle(TWriter& w, int id, bool shadow);
// A style record with the values pop-up tests vary; the others as writeStyle has them.
void writePopupStyle(TWriter& w, int id, int timeout, int delay, bool shadow, const QString& formatText,
                     const QString& captionFont);
void writePopupText(TWriter& w, int id, bool tooltip, const QString& text, int style, const QString& title);

// A small but complete help file: two window classes, four topics with links and macros, keywords,
// contents, a browse sequence, pop-ups and buttons. Every stream can be replaced before building.
struct THelpFixture {
    THelpFixture();

    QString NameStyle = QStringLiteral("%1.data");         // how data entries are named
    QString PageStyle = QStringLiteral("topics\\%1.html"); // and topic pages
    bool Deflate = true;
    TOptionsFixture Options;
    QByteArray Macros, Keywords, ALinks, Windows, Topics, Content, Sequenzes, Popups, Buttons;
    QList<QPair<int, QString>> Pages;        // topic number, HTML
    QList<QPair<QString, QByteArray>> Files; // further entries: name, bytes

    QByteArray build() const;
    QString save(const QString& fileName) const; // into the test output folder; returns the path
};

} // namespace hvtest
