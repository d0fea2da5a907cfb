// Image field: where the picture lies (PicRect), aligning and sizing by it, frame moves, caches and its record.
#include "fields/picture/feldbild.h"

#include "document/docstate.h"
#include "drawing/imagefilter/bildinfos.h"
#include "drawing/images/imagecodecs.h"
#include "fields/card/fwkbereich.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gpbitmap.h"

#include "tests/common/filer_support.h"
#include "tests/fields/card_fixtures.h"
#include "fields/schatten/feldschatten.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Checks how an image field places its picture inside its own rectangle and what follows from
// that. PicRect is worked out from the picture's proportions, the output mode and the two
// alignments; aligning, sizing and moving to the frame then go by PicRect, not by OrgRect, unless
// AlignPic is off. Further tests cover the cached bitmap, which outlives a move but not a size
// change, and the record, whose alignment part depends on the global file version. The plain
// pictures made here matter only for their pixel size, which sets the proportions.
QImage Picture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(qRgb(200, 40, 40));
    return image;
}

struct BildTest : cardtest::CardTest {
    void SetUp() override
    {
        CardTest::SetUp();
        InstallFeldSchatten();
    }
    void TearDown() override
    {
        // The shadow factory is global, so it is cleared again before the base fixture is taken
        // down, in the reverse order of SetUp.
        SetFeldSchattenFactory(nullptr);
        CardTest::TearDown();
    }
    TLayoutBereich* area() const { return karte.AussenS()->Bereich(0); }

    // A field at 100/100, 400 x 200, showing a picture of the given pixel size in the given mode.
    std::unique_ptr<TFeldBild> Feld(int pw, int ph, TImgOutSize mode = iosMaxSize)
    {
        auto feld = std::make_unique<TFeldBild>(Picture(pw, ph), area(), &preview, 100, 100);
        feld->BildInfos()->AusgabeBild()->ImgOutSize = mode;
        feld->SetWidth(400);
        feld->SetHeight(200);
        // Width and height are set one after the other, so PicRect is worked out only once both
        // are final. The tests rely on it matching OrgRect from the start.
        feld->EndChanging();
        feld->UpdatePicRect(feld->OrgRect());
        return feld;
    }
};

} // namespace

TEST_F(BildTest, PicRectByModeAndAlignment)
{
    auto feld = Feld(100, 200);
    const TGPRectF org = feld->OrgRect();
    ASSERT_FLOAT_EQ(org.Width, 400);
    struct Case {
        // The picture fits the height at 100 x 200, which leaves 400 - 100 = 300 free across: none
        // of it, half of it or all of it lies to the left.
        TRectAlign align;
        float x;
    } cases[] = {{raNear, 0}, {raCenter, 150}, {raFar, 300}};
    for (const Case& c : cases) {
        // Setting the alignment moves PicRect at once; no call to UpdatePicRect is needed.
        feld->SetHAlign(c.align);
        EXPECT_FLOAT_EQ(feld->PicRect().X - org.X, c.x) << int(c.align);
        EXPECT_FLOAT_EQ(feld->PicRect().Width, 100);
        EXPECT_FLOAT_EQ(feld->PicRect().Height, 200);
    }
    // A landscape picture fills the width and is placed vertically.
    auto wide = Feld(400, 100);
    wide->SetVAlign(raFar);
    EXPECT_FLOAT_EQ(wide->PicRect().Width, 400);
    EXPECT_FLOAT_EQ(wide->PicRect().Height, 100);
    EXPECT_FLOAT_EQ(wide->PicRect().Bottom(), wide->OrgRect().Bottom());
    // Filling the whole field: the picture's rectangle is the field's.
    auto full = Feld(100, 200, iosFullSize);
    // Only the covered area is compared, 80000 square units, not the position.
    EXPECT_FLOAT_EQ(full->PicRect().Width * full->PicRect().Height, 400 * 200);
}

TEST_F(BildTest, AlignsByThePictureNotTheField)
{
    auto feld = Feld(100, 200);
    EXPECT_FLOAT_EQ(feld->GetAlignLeft(), feld->OrgRect().X + 150);
    EXPECT_FLOAT_EQ(feld->GetAlignWidth(), 100);
    // The field moves and the picture keeps its place inside it: with the picture 150 from the
    // field's left edge, 500 puts the field at 500 - 150 = 350.
    feld->SetAlignLeft(500);
    EXPECT_FLOAT_EQ(feld->PicRect().X, 500);
    EXPECT_FLOAT_EQ(feld->OrgRect().X, 350);
    feld->SetAlignRight(800);
    EXPECT_FLOAT_EQ(feld->PicRect().Right(), 800);

    // With the flag off, the same getter returns the field's own edge.
    feld->SetAlignPic(false);
    EXPECT_FLOAT_EQ(feld->GetAlignLeft(), feld->OrgRect().X);
}

TEST_F(BildTest, MoveRightWithShiftPutsThePictureAtTheFrame)
{
    auto feld = Feld(100, 200);
    const TGPRectF inner = area()->GetInnerRect();
    feld->MoveRight(true);
    EXPECT_EQ(feld->HAlign(), raFar);
    EXPECT_NEAR(feld->PicRect().Right(), inner.Right(), 0.01);
    // Without Shift the alignment stays and the field moves until the picture touches the frame.
    auto other = Feld(100, 200);
    other->MoveRight(false);
    EXPECT_EQ(other->HAlign(), raCenter);
    EXPECT_NEAR(other->PicRect().Right(), inner.Right(), 0.01);
    // The centred picture ends 150 before the field does, so the field has to stick out past the
    // frame by that much.
    EXPECT_GT(other->OrgRect().Right(), inner.Right());
}

TEST_F(BildTest, AlignWidthKeepsTheProportionsWhereThePictureFillsTheHeight)
{
    auto portrait = Feld(100, 200);
    // The picture fills the height, so a narrower field alone would no longer fit it. The height
    // follows the 1:2 proportions, and the 400 x 200 field becomes 50 x 100.
    portrait->SetAlignWidth(50);
    EXPECT_FLOAT_EQ(portrait->Width(), 50);
    EXPECT_FLOAT_EQ(portrait->Height(), 100);

    auto landscape = Feld(400, 100);
    // Here the picture fills the width, so only the width changes and the field keeps its height
    // of 200.
    landscape->SetAlignWidth(200);
    EXPECT_FLOAT_EQ(landscape->Width(), 200);
    EXPECT_FLOAT_EQ(landscape->Height(), 200);
}

TEST_F(BildTest, NameWithoutFolderAndCaches)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.jpg"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(EncodeImage(Picture(20, 10), ikJpeg, 90));
    // Closing writes out what is still buffered; the field reads the file by name right after.
    out.close();
    TFeldBild feld(file, area(), &preview, 0, 0);
    EXPECT_EQ(feld.GetText(0, false), QStringLiteral("a.jpg"));
    EXPECT_TRUE(feld.HasImage());

    // Moving keeps the cached picture; a size change drops it when the move ends.
    feld.SetWidth(300);
    feld.SetHeight(200);
    feld.EndChanging();
    // Any bitmap will do, as the checks only ask whether it is still there.
    feld.SetShowBitmap(std::make_unique<TGPBitmap>(10, 10));
    feld.ChangePos(20, 0, false);
    // This call ends the move or size change, and the cache is dropped here if the size changed.
    feld.FreeMoveBitmap();
    EXPECT_NE(feld.ShowBitmap(), nullptr);
    feld.ChangeSize(30, 0, TSizeTypeSet{stRight}, false);
    feld.FreeMoveBitmap();
    EXPECT_EQ(feld.ShowBitmap(), nullptr);
}

TEST_F(BildTest, RecordRoundTripsAndReadsTheAlignments)
{
    // The version is global and steers both writing and reading, so the guard has to cover the
    // whole test.
    TFileVersionGuard guard(19, 37);
    // Without an area, so that the area reference reads back as written.
    auto feld = std::make_unique<TFeldBild>(Picture(100, 200), nullptr, nullptr, 0, 0);
    feld->SetHAlign(raFar);
    feld->SetVAlign(raNear);
    feld->SetAlignPic(false);
    const QByteArray record = fwktest::written([&](TWriter& w) { feld->_Write(w); });
    ASSERT_TRUE(record.startsWith(fwktest::hex("09 04 03FF0000")));
    // The record ends in the two alignments and the flag.
    EXPECT_TRUE(record.endsWith(fwktest::hex("02 02 02 00 08")));

    QBuffer buffer;
    // The first six bytes are framing that _Read does not expect; the caller has to take them off.
    buffer.setData(record.mid(6));
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    TFeldBild back(nullptr, nullptr, 0, 0);
    back._Read(reader);
    EXPECT_EQ(reader.BytesLeft(), 0);
    EXPECT_EQ(back.HAlign(), raFar);
    EXPECT_EQ(back.VAlign(), raNear);
    EXPECT_FALSE(back.AlignPic());
    EXPECT_EQ(fwktest::written([&](TWriter& w) { back._Write(w); }), record);

    // An alignment outside its range is damage.
    QByteArray bad = record.mid(6);
    // The tail is 02 02 02 00 08, so the fourth byte from the end is the value of the horizontal
    // alignment. Only that value changes and the framing stays readable, so the error comes from
    // the range check.
    bad[bad.size() - 4] = 7;
    QBuffer badBuffer(&bad);
    badBuffer.open(QIODevice::ReadOnly);
    TReader badReader(&badBuffer);
    TFeldBild broken(nullptr, nullptr, 0, 0);
    EXPECT_THROW(broken._Read(badReader), EReadError);
}

TEST_F(BildTest, AlignmentsOfOlderVersions)
{
    struct Case {
        int version;
        QByteArray tail;
        TRectAlign h, v;
        bool alignPic;
    } cases[] = {
        {12, QByteArray(), raCenter, raCenter, true},
        {21, fwktest::hex("02 00 02 02"), raNear, raFar, false},
        {22, fwktest::hex("02 02 02 00 09"), raFar, raNear, true},
    };
    // Each case reads just the tail under its own file version. Version 12 stores nothing and
    // gives centred with AlignPic on; version 21 stores two alignments without a flag, which reads
    // as off; version 22 adds the flag. BytesLeft shows that neither too much nor too little is
    // taken.
    for (const Case& c : cases) {
        TFileVersionGuard guard(19, c.version);
        QBuffer buffer;
        buffer.setData(c.tail);
        buffer.open(QIODevice::ReadOnly);
        TReader reader(&buffer);
        TFeldBild feld(nullptr, nullptr, 0, 0);
        feld._ReadAusrichtung(reader);
        EXPECT_EQ(reader.BytesLeft(), 0) << c.version;
        EXPECT_EQ(feld.HAlign(), c.h) << c.version;
        EXPECT_EQ(feld.VAlign(), c.v) << c.version;
        EXPECT_EQ(feld.AlignPic(), c.alignPic) << c.version;
    }
}
