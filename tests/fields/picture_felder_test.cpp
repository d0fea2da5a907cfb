// The picture fields in the field list's section: created from their stream IDs, written back unchanged.
#include "fields/picture/feldbild.h"
#include "fields/picture/feldgrafik.h"
#include "fields/picture/feldpassepartout.h"

#include "tests/drawing/metafile_writer.h"
#include "tests/fields/felder_fixtures.h"

#include <gtest/gtest.h>

namespace {

// Sends a graphic, an image and a passe-partout field through the field list's section together
// and checks that each comes back as its own class, in the same order and with its settings. The
// helper both adds a field to the list and puts it on a layer, then returns it with its own type
// so that the test can go on setting it.
struct PictureFelderTest : feldertest::FelderTest {
    template <typename Feld>
    Feld* listed(Feld* feld)
    {
        felder.Add(feld);
        felder.AddToLayer(feld);
        return feld;
    }
};

} // namespace

TEST_F(PictureFelderTest, SectionRoundTripOfPictureFields)
{
    auto* grafik = listed(new TFeldGrafik(bereich(0), &preview, 0, 0));
    const QByteArray wmf = mftest::TWmfWriter(QRect(0, 0, 100, 100)).Rectangle(10, 10, 90, 90).Finish();
    grafik->SetGrafik(wmf);
    grafik->SetStretch(true);
    auto* bild = listed(new TFeldBild(bereich(0), &preview, 300, 0));
    bild->SetHAlign(raNear);
    auto* pp = listed(new TFeldPassepartout(bereich(0), &preview, 0, 300));
    pp->SetBildAspect(iarImage);

    const QByteArray first = section();
    // Emptying the list first means the three fields counted below can only come from the bytes.
    // The pointers from above are not used after this.
    felder.ClearList();
    ASSERT_EQ(read(first), 0);
    ASSERT_EQ(felder.Count(), 3);
    // The list hands out fields by their base type, so the cast proves that reading created the
    // right class at this place.
    const auto* readGrafik = dynamic_cast<const TFeldGrafik*>(felder.GetFeld(0));
    ASSERT_NE(readGrafik, nullptr);
    EXPECT_EQ(readGrafik->Grafik(), wmf);
    EXPECT_TRUE(readGrafik->Stretch());
    const auto* readBild = dynamic_cast<const TFeldBild*>(felder.GetFeld(1));
    ASSERT_NE(readBild, nullptr);
    EXPECT_EQ(readBild->HAlign(), raNear);
    const auto* readPP = dynamic_cast<const TFeldPassepartout*>(felder.GetFeld(2));
    ASSERT_NE(readPP, nullptr);
    EXPECT_EQ(readPP->BildAspect(), iarImage);
    // Equal bytes also cover the settings that are not checked one by one.
    EXPECT_EQ(section(), first);
}
