// The panel's group sets: their initial states byte for byte, reading back, old file versions, unknown names and
// damaged sections.
#include "properties/fieldprops.h"

#include "tests/common/filer_support.h"
#include "tests/properties/fieldprops_fixtures.h"

#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

using fwktest::hex;
using fwktest::readFrom;
using fwktest::written;
using namespace propstest;

// The controller's sets within reach of the tests.
struct Props : TFieldProps {
    using TFieldProps::EnsureGroupSets;
    using TFieldProps::FPropGrp_Bild;
    using TFieldProps::FPropGrp_Gruppe;
    using TFieldProps::FPropGrp_Objekt;
    using TFieldProps::FPropGrp_Passepartout;
    using TFieldProps::FPropGrp_Shape;

    // Builds the group sets at once, so a test can reach through the set pointers before anything
    // has been written or read.
    Props() { EnsureGroupSets(); }
    QByteArray bytes()
    {
        return written([this](TWriter& w) { Write(w); });
    }
};

// Reads Data into Target under the given file version; answers the bytes the section left unread.
qint64 readInto(TFieldProps& Target, const QByteArray& Data, int Version = 37)
{
    // The guard has to live until Read returns, because the version decides which sets the section
    // holds: version 36 ends before the passe-partout set.
    TFileVersionGuard version(19, Version);
    // Stays -1 unless Read comes back, so a skipped read cannot pass for one that left 0 bytes. An
    // EReadError goes through to the caller.
    qint64 left = -1;
    readFrom(Data, [&](TReader& r) {
        Target.Read(r);
        left = r.BytesLeft();
    });
    return left;
}

struct FieldPropsTest : ::testing::Test {
    Props props;
};

TEST_F(FieldPropsTest, FreshStatesAreWrittenSetBySetInFileOrder)
{
    // A group is the marker 09, the name as 06 with a length byte, then 09 for open or 08 for
    // closed; an 08 in the marker's place ends the set. TFraLageGroesse has 15 letters, hence 0F,
    // and TFraEinrastpunkt 16, hence 10. In 09 09 06 the first 09 is the open flag and the second
    // the next group's marker.
    const QByteArray data = props.bytes();
    // The group set opens the section with both of its groups open.
    EXPECT_TRUE(
        data.startsWith(hex("09 06 0F") + "TFraLageGroesse" + hex("09 09 06 10") + "TFraEinrastpunkt" + hex("09 08")));
    // A set without groups still writes its end marker, so the sets after it keep their place in
    // the section.
    EXPECT_EQ(written([&](TWriter& w) { props.FPropGrp_Objekt->Write(w); }), hex("08"));
    EXPECT_EQ(data, freshBytes());
}

TEST_F(FieldPropsTest, SharedGroupsKeepTheirCaptionImageAndFrameInEverySet)
{
    // The empty object set aside, every set ends with the position and snap point groups.
    for (TFieldPropGroups* set : {props.FPropGrp_Gruppe.get(), props.FPropGrp_Bild.get(), props.FPropGrp_Shape.get(),
                                  props.FPropGrp_Passepartout.get()}) {
        const int n = set->Count();
        ASSERT_GE(n, 2);
        EXPECT_EQ(set->Items(n - 2)->Caption(), QStringLiteral("Lage + Größe"));
        EXPECT_EQ(set->Items(n - 2)->ImgIndex(), 267);
        EXPECT_EQ(set->Items(n - 1)->Caption(), QStringLiteral("Einrastpunkt"));
        EXPECT_EQ(set->Items(n - 1)->ImgIndex(), 266);
    }
    const TFieldPropGroups& shape = *props.FPropGrp_Shape;
    const QStringList captions = {shape.Items(0)->Caption(), shape.Items(1)->Caption(), shape.Items(2)->Caption(),
                                  shape.Items(3)->Caption(), shape.Items(4)->Caption(), shape.Items(6)->Caption()};
    EXPECT_EQ(captions, QStringList({"Umriss der äußeren Form", "Text", "Schrift", "Textformatierung", "Schrifteffekte",
                                     "Formschatten"}));
    EXPECT_EQ(shape.Items(6)->ImgIndex(), 274);
    EXPECT_EQ(shape.Items(6)->FrameClass(), QStringLiteral("TFraSchatten"));
    EXPECT_EQ(props.FPropGrp_Passepartout->Items(3)->Caption(), QStringLiteral("Füllung des inneren Bereiches"));
    EXPECT_EQ(props.FPropGrp_Passepartout->Items(3)->ImgIndex(), 424);
}

TEST_F(FieldPropsTest, ChangedStatesReadBackIntoAFreshController)
{
    props.FPropGrp_Gruppe->Items(1)->SetOpen(false);
    props.FPropGrp_Bild->Items(3)->SetOpen(true);
    props.FPropGrp_Passepartout->Items(0)->SetOpen(false);
    props.FPropGrp_Passepartout->Items(2)->SetOpen(true);
    const QByteArray data = props.bytes();

    Props other;
    EXPECT_EQ(readInto(other, data), 0);
    EXPECT_FALSE(other.FPropGrp_Gruppe->Items(1)->Open());
    EXPECT_TRUE(other.FPropGrp_Bild->Items(3)->Open());
    EXPECT_FALSE(other.FPropGrp_Passepartout->Items(0)->Open());
    EXPECT_EQ(other.bytes(), data);
}

// A layout may be read or written before the main window creates the groups; its states stay.
TEST_F(FieldPropsTest, StatesReadBeforeCreateGroupsStay)
{
    props.FPropGrp_Bild->Items(0)->SetOpen(false);
    const QByteArray changed = props.bytes();
    // Not a Props, so nothing has built the sets in advance: Write has to supply the initial
    // states by itself, and CreateGroups must later keep what Read put in.
    TFieldProps fresh;
    EXPECT_EQ(written([&](TWriter& w) { fresh.Write(w); }), freshBytes());
    EXPECT_EQ(readInto(fresh, changed), 0);
    QWidget owner;
    fresh.CreateGroups(&owner);
    EXPECT_EQ(fresh.Owner(), &owner);
    EXPECT_EQ(written([&](TWriter& w) { fresh.Write(w); }), changed);
}

TEST_F(FieldPropsTest, FileVersion36HasNoPassepartoutSet)
{
    // Everything closed but the passe-partout set, which version 36 does not hold.
    Props source;
    for (TFieldPropGroups* set : {source.FPropGrp_Gruppe.get(), source.FPropGrp_Bild.get()})
        for (int i = 0; i < set->Count(); ++i)
            set->Items(i)->SetOpen(false);
    // The passe-partout set comes last in the section, so cutting its length off the end gives a
    // version 36 section. An open flag takes one byte either way, so the length does not depend on
    // the states.
    QByteArray data = source.bytes();
    data.chop(setBytes({{"TFraPPAussen", true},
                        {"TFraPPInnen", false},
                        {"TFraPPRahmenInfos", false},
                        {"TFraPPFuellung", false},
                        {"TFraSchatten", false},
                        lgClosed,
                        epClosed})
                  .size());
    // This group starts closed; opened here, it shows that the version 36 read leaves the set
    // alone instead of resetting it.
    props.FPropGrp_Passepartout->Items(1)->SetOpen(true);
    // An Integer of 42 in five bytes plays the data that follows the section. A reader that looked
    // for another set would meet 04 where a marker belongs and throw.
    const QByteArray behind = hex("04 2A 00 00 00");

    EXPECT_EQ(readInto(props, data + behind, 36), behind.size());
    EXPECT_FALSE(props.FPropGrp_Gruppe->Items(0)->Open());
    EXPECT_FALSE(props.FPropGrp_Bild->Items(0)->Open());
    EXPECT_TRUE(props.FPropGrp_Passepartout->Items(0)->Open());
    EXPECT_TRUE(props.FPropGrp_Passepartout->Items(1)->Open());
}

TEST_F(FieldPropsTest, UnknownNamesAreDroppedAndUnnamedGroupsKeepTheirState)
{
    // The group set names a frame it does not have and closes only the snap point; the image set is empty.
    QByteArray data =
        hex("09 06 0D") + "TFraUnbekannt" + hex("08") + hex("09 06 10") + "TFraEinrastpunkt" + hex("08 08") + hex("08");
    // Ten more empty sets, one 08 apiece, follow the group and image sets: twelve in all. With one
    // too few the read would run out of data; with one too many a byte would be left over.
    for (int i = 2; i < 12; ++i)
        data += hex("08");
    EXPECT_EQ(readInto(props, data), 0);
    EXPECT_TRUE(props.FPropGrp_Gruppe->Items(0)->Open());
    EXPECT_FALSE(props.FPropGrp_Gruppe->Items(1)->Open());
    EXPECT_TRUE(props.FPropGrp_Bild->Items(0)->Open());
}

TEST_F(FieldPropsTest, DamagedSectionsEndInAReadError)
{
    const QByteArray fresh = freshBytes();
    // The cut name promises 15 letters and gives 8, the huge length is 7FFFFFFF with its low byte
    // first, and dropping three bytes from the end takes the last set's end marker, an open flag
    // and the final letter of a name.
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"ends after a marker", hex("09")},
        {"ends inside a name", hex("09 06 0F") + "TFraLage"},
        {"ends before the open flag", hex("09 06 0F") + "TFraLageGroesse"},
        {"an Integer for a marker", hex("04 01 00 00 00")},
        {"an Integer for a name", hex("09 04 01 00 00 00 09 08")},
        {"a huge name length", hex("09 12 FF FF FF 7F")},
        {"the last set cut short", fresh.left(fresh.size() - 3)},
    };
    for (const auto& c : cases) {
        // A new target per case, so states changed before a read failed do not reach the next one.
        Props target;
        EXPECT_THROW(readInto(target, c.data), EReadError) << c.what;
    }
}

} // namespace
