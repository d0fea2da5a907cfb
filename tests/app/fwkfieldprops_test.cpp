// The program's panel controller: its two sets behind the general ones, old program versions, and its group
// states through real layout files, whole and damaged.
#include "app/fwkfieldprops.h"

#include "tests/fields/layoutfile_fixtures.h"
#include "tests/properties/fieldprops_fixtures.h"

#include "foundation/errors.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using fwktest::hex;
using fwktest::readFrom;
using fwktest::written;

// The controller's sets within reach of the tests.
struct FwkProps : TFWKFieldProps {
    using TFieldProps::FPropGrp_Gruppe;
    using TFieldProps::FPropGrp_Passepartout;
    using TFWKFieldProps::FPropGrp_Text;
    using TFWKFieldProps::FPropGrp_VarText;

    // The sets are made in the constructor, so a test can reach FPropGrp_Text and its siblings
    // through Items() at once, without calling CreateGroups and without a widget as owner.
    FwkProps() { EnsureGroupSets(); }
    // Runs Write against a memory writer. The result is the controller's whole section, so it can
    // be searched for in a layout file's bytes or compared between two controllers.
    QByteArray bytes()
    {
        return written([this](TWriter& w) { Write(w); });
    }
};

// Pairs of frame name and open state, first to last as the controller writes them. In a fresh set
// just the first group is open; a changed order, name or default in the controller makes the byte
// comparisons fail.
const QByteArray freshTextSet = propstest::setBytes({{"TFraObjText", true},
                                                     {"TFraTextInfos", false},
                                                     {"TFraSchriftEffekte", false},
                                                     {"TFraSchrift", false},
                                                     {"TFraRahmenFuellung", false},
                                                     {"TFraSchatten", false},
                                                     {"TFraLageGroesse", false},
                                                     {"TFraEinrastpunkt", false}});
const QByteArray freshVarTextSet = propstest::setBytes({{"TFraObjVarText", true},
                                                        {"TFraSchrift", false},
                                                        {"TFraRahmenFuellung", false},
                                                        {"TFraSchatten", false},
                                                        {"TFraLageGroesse", false},
                                                        {"TFraEinrastpunkt", false}});

// The layout file over a card with the program's controller installed; a local one where states change.
struct FwkFieldPropsTest : feldertest::LayoutFileTest {
    // The base goes first, so whatever it leaves as the panel section, a test starts with the
    // program's controller installed.
    void SetUp() override
    {
        LayoutFileTest::SetUp();
        SetPanelGroupsSection(&FWKFieldProps());
    }
    // Some tests install the address of a local FwkProps, which is gone once the test body
    // returns. Installing the program's controller again keeps later layout reads and writes off
    // that dead object.
    void TearDown() override
    {
        LayoutFileTest::TearDown();
        SetPanelGroupsSection(&FWKFieldProps());
    }
};

// Compares the complete section, not a part of it: general sets, then text set, then variable text
// set. A byte too many anywhere in it fails the test.
TEST_F(FwkFieldPropsTest, TextAndVariableTextSetsFollowTheGeneralSets)
{
    FwkProps props;
    const QByteArray data = props.bytes();
    EXPECT_EQ(data, propstest::freshBytes() + freshTextSet + freshVarTextSet);
    EXPECT_EQ(props.FPropGrp_Text->Items(0)->Caption(), QStringLiteral("Angezeigte Informationen"));
    // The two sets share the caption of their first group, so the picture number, 399 here and 295
    // below, is what tells them apart.
    EXPECT_EQ(props.FPropGrp_Text->Items(0)->ImgIndex(), 399);
    EXPECT_EQ(props.FPropGrp_VarText->Items(0)->Caption(), QStringLiteral("Angezeigte Informationen"));
    EXPECT_EQ(props.FPropGrp_VarText->Items(0)->ImgIndex(), 295);
}

TEST_F(FwkFieldPropsTest, TheProgramsControllerIsTheLayoutFilesPanelSection)
{
    TFWKFieldProps& props = FWKFieldProps();
    EXPECT_EQ(&props, &FWKFieldProps());
    const QByteArray section = written([&](TWriter& w) { props.Write(w); });
    // Just the tail is compared here, as this controller is shared by the whole program and not
    // made fresh for the test.
    EXPECT_TRUE(section.endsWith(freshTextSet + freshVarTextSet));
    EXPECT_TRUE(file().contains(section));
    QWidget owner;
    props.CreateGroups(&owner);
    EXPECT_EQ(props.Owner(), &owner);
    // Getting an owner and building the groups must leave the written states untouched.
    EXPECT_EQ(written([&](TWriter& w) { props.Write(w); }), section);
    // The controller outlives this test but the owner widget does not, so the owner is taken away
    // before the widget is destroyed.
    props.CreateGroups(nullptr);
}

// A layout of program version 17 ends the section with the text set; from 18 on the variable text set follows.
TEST_F(FwkFieldPropsTest, VariableTextSetIsReadFromProgramVersion18)
{
    FwkProps source;
    // Both changes are the opposite of a fresh set: text group 0 starts open, variable text group
    // 1 starts closed. A target that shows them must have read them.
    source.FPropGrp_Text->Items(0)->SetOpen(false);
    source.FPropGrp_VarText->Items(1)->SetOpen(true);
    const QByteArray all = source.bytes();
    // Five bytes put behind the section. A read that ends at the right place leaves exactly these
    // five.
    const QByteArray behind = hex("04 2A 00 00 00");
    // File version 30: no passe-partout set either.
    const qsizetype ppStart = all.indexOf(hex("06 0C") + "TFraPPAussen") - 1;
    // indexOf gives -1 when the name is missing, which makes ppStart -2 and stops the test here.
    // On a hit, the -1 steps back over the marker byte in front of the name, to the start of the
    // set.
    ASSERT_GT(ppStart, 0);
    // The text set follows the passe-partout set directly, so its start is the end of the piece to
    // cut out.
    const qsizetype ppEnd = all.indexOf(hex("06 0B") + "TFraObjText") - 1;
    const QByteArray v30 = all.left(ppStart) + all.mid(ppEnd);

    // Version 17 loses the variable text set from its end. The fresh set's size fits although
    // group 1 is open here, because an open and a closed state take the same room.
    const struct {
        int progVersion;
        QByteArray data;
        bool varTextRead;
    } cases[] = {
        {17, v30.left(v30.size() - freshVarTextSet.size()) + behind, false},
        {18, v30 + behind, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progVersion);
        FwkProps target;
        TFileVersionGuard version(c.progVersion, 30);
        // Starts at a value no read can leave, so a callback that did not run fails the check
        // below.
        qint64 left = -1;
        readFrom(c.data, [&](TReader& r) {
            target.Read(r);
            left = r.BytesLeft();
        });
        EXPECT_EQ(left, behind.size());
        EXPECT_FALSE(target.FPropGrp_Text->Items(0)->Open());
        // For 17 the group keeps its fresh, closed state; for 18 it shows the open state from the
        // data.
        EXPECT_EQ(target.FPropGrp_VarText->Items(1)->Open(), c.varTextRead);
        EXPECT_TRUE(target.FPropGrp_VarText->Items(0)->Open());
    }
}

// Saved and opened again, a layout brings back the group states it was saved with, and the sections behind.
TEST_F(FwkFieldPropsTest, GroupStatesRoundTripThroughASavedLayout)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("zustand"));
    karte.SetSelBlattFormat(ssDIN_A4);
    flaeche(bereich(0), 100, 100);
    flaeche(bereich(1), 50, 60);
    FwkProps source;
    // One change in each of four sets, two closed and two opened, so a set that is skipped or read
    // into its neighbour shows up.
    source.FPropGrp_Gruppe->Items(0)->SetOpen(false);
    source.FPropGrp_Passepartout->Items(2)->SetOpen(true);
    source.FPropGrp_Text->Items(0)->SetOpen(false);
    source.FPropGrp_VarText->Items(4)->SetOpen(true);
    SetPanelGroupsSection(&source);
    datei.SaveLayout(base, false);

    FwkProps target;
    // The target has to be installed before loading, since the layout reader fills whichever
    // controller is the panel section at that moment.
    SetPanelGroupsSection(&target);
    clearAll();
    const TLayoutReadStatus status = datei.LoadLayoutFile(base + ".fwl", false);
    ASSERT_TRUE(status.Ok()) << status.Grund.toStdString();
    EXPECT_EQ(felder.Count(), 2);
    EXPECT_FALSE(target.FPropGrp_Gruppe->Items(0)->Open());
    EXPECT_TRUE(target.FPropGrp_Passepartout->Items(2)->Open());
    EXPECT_FALSE(target.FPropGrp_Text->Items(0)->Open());
    EXPECT_TRUE(target.FPropGrp_VarText->Items(4)->Open());
    // The four checks above name single groups; this one covers the remaining groups as well.
    EXPECT_EQ(target.bytes(), source.bytes());

    QFile saved(base + ".fwl");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Writes the loaded card again and compares it with the file on disk. A section behind the
    // panel states that was misread would change these bytes.
    EXPECT_EQ(file(), saved.readAll());
}

// A section cut short or with a wrong value fails the read with the reader's message and an empty field list.
TEST_F(FwkFieldPropsTest, DamagedSectionFailsTheLayoutCleanly)
{
    flaeche(bereich(0), 100, 100);
    FwkProps props;
    SetPanelGroupsSection(&props);
    const QByteArray good = file();
    const QByteArray section = props.bytes();
    const qsizetype at = good.indexOf(section);
    ASSERT_GT(at, 0);
    // The variable text set is the last of the section, so its start is the section's end less its
    // size. The byte there is the marker, the next one opens the group's name.
    const qsizetype varText = at + section.size() - freshVarTextSet.size();

    QByteArray wrongMarker = good;
    wrongMarker[varText] = char(vaInt8);
    QByteArray wrongName = good;
    wrongName[varText + 1] = char(vaInt8);
    // The whole section missing: the textures' count is read as a marker.
    const QByteArray missing = good.left(at) + good.mid(at + section.size());
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"cut in the first set", good.left(at + 7)},
        {"cut in the variable text set", good.left(varText + 10)},
        {"a number for a marker", wrongMarker},
        {"a number for a name", wrongName},
        {"no section", missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A field is put in before each read, so a count of 0 afterwards proves that the failed
        // read emptied the list and that it was not empty already.
        flaeche(bereich(0), 100, 100);
        const TLayoutReadStatus status = readFile(c.data);
        EXPECT_EQ(status.Result, TLayoutReadResult::lrFehlerInDatei);
        EXPECT_TRUE(status.Grund == errmsg::ReadError() || status.Grund == errmsg::InvalidPropertyValue())
            << status.Grund.toStdString();
        EXPECT_EQ(felder.Count(), 0);
    }
    // The undamaged bytes still load after the failures: the damage caused them, and they leave
    // nothing behind that blocks the next read.
    EXPECT_TRUE(readFile(good).Ok());
}

} // namespace
