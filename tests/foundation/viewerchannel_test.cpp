// The help viewer's shared channel definitions: socket paths that stay in their folder, command lines that read
// back as written, and the quoting of command-line values.
#include "foundation/viewerchannel.h"

#include <gtest/gtest.h>

#include <QFileInfo>

// Checks the text forms the viewer channel relies on: socket paths built from a name and a number,
// messages written as one JSON line and parsed back, and values wrapped in quotes. Each is tested
// with ordinary input and with input that could break it, such as path separators, embedded quotes
// or wrongly typed fields.
TEST(ViewerChannel, SocketPathsStayInTheChannelFolder)
{
    const QString path = ViewerSocketPath(QStringLiteral("FWK5_Main"), 4711);
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("FWK5_Main-4711"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), ViewerChannelFolder());
    // Slashes and the blank become underscores while the dots stay, so the whole text remains a
    // single file name and cannot climb out of the folder.
    const QString hostile = ViewerSocketPath(QStringLiteral("../../etc/x y"), 1);
    EXPECT_EQ(QFileInfo(hostile).absolutePath(), ViewerChannelFolder());
    EXPECT_EQ(QFileInfo(hostile).fileName(), QStringLiteral(".._.._etc_x_y-1"));
}

TEST(ViewerChannel, LinesReadBackAsWritten)
{
    const QList<TViewerMessage> messages{
        {vcShowContext, 92, QString(), QString()},
        {vcClose, 0, QString(), QString()},
        {vcShowKeyword, 0, QStringLiteral("Größe ändern \"x\" ~ \\ 😀"), QString()},
        {vcShowKeyword, 0, QString(), QStringLiteral("/hilfe/FWK5_Main.ttd")},
        {vcActivate, 0, QString(), QString()},
    };
    for (const TViewerMessage& message : messages) {
        const QByteArray line = ViewerMessageLine(message);
        // A message has to fit on one line, so no line break may appear in it.
        EXPECT_FALSE(line.contains('\n'));
        const auto back = ParseViewerLine(line);
        ASSERT_TRUE(back) << line.constData();
        EXPECT_EQ(back->Command, message.Command);
        EXPECT_EQ(back->Context, message.Context);
        EXPECT_EQ(back->Keyword, message.Keyword);
        EXPECT_EQ(back->File, message.File);
    }
    // Fields at their default, a zero context or an empty text, are left out of the line.
    EXPECT_EQ(ViewerMessageLine({vcShowContext, 92, {}, {}}), QByteArray(R"({"command":1,"context":92})"));
    EXPECT_EQ(ViewerMessageLine({vcClose, 0, {}, {}}), QByteArray(R"({"command":2})"));
    // Refused are non-objects, a missing, textual, fractional or out-of-range command, a context
    // command without its context, and fields of the wrong type. 258 is 256 + 2, so cutting it to
    // a byte would wrongly give the valid command 2.
    for (const char* bad : {"", "[]", "{}", R"({"command": "1"})", R"({"command": 1})", R"({"command": 1.5})",
                            R"({"command": 258})", R"({"command": 258, "keyword": 3})", R"({"command": 2, "file": 1})"})
        EXPECT_FALSE(ParseViewerLine(bad)) << bad;
}

TEST(ViewerChannel, OnePairOfQuotesComesOffAgain)
{
    // Quotes come off only as a pair: a lone quote character stays, and of two nested pairs just
    // the outer one goes.
    const struct {
        const char* Value;
        const char* Unquoted;
    } cases[] = {
        {"\"/a b/Hilfe.ttd\"", "/a b/Hilfe.ttd"},
        {"plain", "plain"},
        {"\"", "\""},
        {"\"\"", ""},
        {"\"x", "\"x"},
        {"\"\"x\"\"", "\"x\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ViewerUnquoted(QString::fromUtf8(c.Value)), QString::fromUtf8(c.Unquoted)) << c.Value;
    EXPECT_EQ(ViewerUnquoted(ViewerQuoted(QStringLiteral("Größe ändern"))), QStringLiteral("Größe ändern"));
}
