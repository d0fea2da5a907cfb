// Windows-1252 conversion in both directions.
#include "platform/codepage.h"
#include "platform/wintypes.h"

#include <gtest/gtest.h>

// Converts bytes to text and back, once for all 256 values and once for chosen characters, and
// checks how rectangles treat their edges.
TEST(CodePage, RoundTripsEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = codepage::fromAnsi(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(codepage::toAnsi(text), all);
}

TEST(CodePage, MapsTheHighRangeAndReplacesTheRest)
{
    EXPECT_EQ(codepage::fromAnsi(QByteArray("\x80\xE4\x9F")), QString::fromUtf8("€äŸ"));
    // The Chinese character has no place in the code page and becomes a question mark.
    EXPECT_EQ(codepage::toAnsi(QString::fromUtf8("€ä\u4E2D")), QByteArray("\x80\xE4?"));
    EXPECT_TRUE(codepage::isAnsiRepresentable(QString::fromUtf8("Größe €")));
    EXPECT_FALSE(codepage::isAnsiRepresentable(QString::fromUtf8("Ω")));
}

TEST(WinTypes, RectKeepsRightAndBottomOutside)
{
    const TRect r = Rect(10, 20, 30, 50);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 30);
    EXPECT_TRUE(r.Contains(10, 20));
    EXPECT_FALSE(r.Contains(30, 20));
    EXPECT_FALSE(r.Contains(10, 50));
    const QRect q = r.toQRect();
    // QRect's right is the last column inside, so 30 turns into 29, and the way back adds the one
    // again.
    EXPECT_EQ(q.right(), 29);
    EXPECT_EQ(TRect::fromQRect(q), r);
}
