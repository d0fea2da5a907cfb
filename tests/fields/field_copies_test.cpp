// What copies and clones of every field kind keep, the type pictures of every kind, the picture pool around the
// field list's clearing, pictures shared by fields, and the program's temporary-file and dialog undo lists.
#include "tests/fields/textfields_fixtures.h"

#include "document/fieldbase/feldgruppe.h"
#include "drawing/imagefilter/bildinfos.h"
#include "drawing/imagefilter/sourcesteps.h"
#include "drawing/images/imagecache.h"
#include "drawing/images/imagetempfiles.h"
#include "drawing/images/membilder.h"
#include "drawing/images/memimages.h"
#include "fields/felder/programlists.h"
#include "fields/layoutfile/layoutfile.h"
#include "fields/picture/feldbild.h"
#include "fills/fillinfo.h"
#include "foundation/errors.h"
#include "platform/gdiplus/gpbitmap.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace textfieldstest;

namespace {

// Every field kind the program's list can make, one fresh field each.
std::vector<std::unique_ptr<TFeldBasis>> everyKind(TFWKFelder& Felder)
{
    std::vector<std::unique_ptr<TFeldBasis>> result;
    for (int typ = ftGruppe; typ < FeldTypeCount; ++typ)
        try {
            result.push_back(Felder.CreateFeld(0xFF00 + typ - 1));
        } catch (const EReadError&) {
        }
    return result;
}

// Records that the picture pool's clearing switch was on when the field went.
class ClearingProbe : public TFeldBasis {
public:
    explicit ClearingProbe(bool& Seen) : FSeen(Seen) {}
    ~ClearingProbe() override { FSeen = PicturePoolClearing(); }

private:
    bool& FSeen;
};

} // namespace

TEST_F(TextFieldsTest, EveryKindKeepsItsInnerDistanceInCopiesClonesAndUndoValues)
{
    const auto kinds = everyKind(felder);
    ASSERT_EQ(kinds.size(), 15u);
    for (const auto& feld : kinds) {
        SCOPED_TRACE(feld->GetTypName().toStdString());
        // The type pictures of the layer lists and the overview belong to the kind.
        EXPECT_EQ(feld->TypImg16Idx(), FeldTypImg16Idx(feld->FeldType()));
        EXPECT_EQ(feld->TypImg22Idx(), FeldTypImg22Idx(feld->FeldType()));

        feld->SetAbstand(30);
        const std::unique_ptr<TFeldBasis> clone = felder.CloneFeld(feld.get());
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->Abstand(), 30);
        EXPECT_EQ(clone->TypImg16Idx(), feld->TypImg16Idx());
        const std::unique_ptr<TFeldBasis> copy = felder.CopyFeld(feld.get(), 20, 20);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Abstand(), 30);
        // An undo gives a field the values of its clone.
        feld->SetAbstand(5);
        feld->CopyValues(*clone);
        EXPECT_EQ(feld->Abstand(), 30);
    }
}

TEST_F(TextFieldsTest, PaintDrawsAGroupMemberOnceThroughItsGroup)
{
    auto* rot = place<TFeldFlaeche>(bereich(0), 100, 100, 400, 400);
    rot->InnerFill()->Reset(0x80FF0000, true);
    auto* daneben = place<TFeldFlaeche>(bereich(0), 1000, 100, 200, 200);
    ASSERT_NE(TFeldGruppe::Create({rot, daneben}), nullptr);
    PrintOutput = true;
    const QRgb inside = centreOf(paintArea(bereich(0)), *rot);
    // Half red over white once: 255, 127, 127 (twice would give 255, 63, 63).
    EXPECT_EQ(qRed(inside), 255);
    EXPECT_NEAR(qGreen(inside), 127, 3);
    EXPECT_NEAR(qBlue(inside), 127, 3);
}

TEST_F(TextFieldsTest, ClearingTheListSwitchesThePicturePoolsClearingOn)
{
    bool seen = false;
    felder.Add(new ClearingProbe(seen));
    EXPECT_FALSE(PicturePoolClearing());
    felder.ClearList();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(PicturePoolClearing());

    // The last release while the list clears writes no cache file: the picture goes with the layout.
    QTemporaryDir folder;
    const QString old = TImageTempFiles::Instance().Folder();
    TImageTempFiles::Instance().SetFolder(folder.path());
    QImage bild(4, 4, QImage::Format_ARGB32);
    bild.fill(Qt::red);
    TMemBild* pooled = MemBilder().AddBild(bild);
    struct Holder : TFeldBasis {
        TMemBild* Bild;
        explicit Holder(TMemBild* B) : Bild(B) {}
        ~Holder() override { Bild->Release(); }
    };
    felder.Add(new Holder(pooled));
    felder.ClearList();
    EXPECT_EQ(pooled->RefCount(), 0);
    EXPECT_FALSE(TImageTempFiles::Instance().HasFile(pooled->FileName()));
    // Reading a layout empties the pool with the field list.
    QByteArray keinLayout("kein Layout");
    QBuffer buffer(&keinLayout);
    buffer.open(QIODevice::ReadOnly);
    TImageInfo settings;
    settings.FMemBild = MemBilder().AddBild(bild);
    MemImages().GetImage(settings);
    TLayoutFile(karte, felder).ReadLayout(buffer, false);
    EXPECT_EQ(MemImages().Count(), 0);
    EXPECT_EQ(MemBilder().Count(), 0);
    TImageTempFiles::Instance().SetFolder(old);
}

TEST_F(TextFieldsTest, FieldsOfOnePictureShareItsBytes)
{
    QImage picture(64, 48, QImage::Format_ARGB32);
    picture.fill(qRgb(30, 120, 200));
    const int cached = ImageCache().Count();
    auto* erstes = new TFeldBild(picture, bereich(0), &preview, 100, 100);
    felder.Add(erstes);
    auto* zweites = new TFeldBild(picture, bereich(0), &preview, 600, 100);
    felder.Add(zweites);
    TMemoryImage* image = erstes->BildInfos()->OriginalBild()->MemImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(zweites->BildInfos()->OriginalBild()->MemImage(), image);
    EXPECT_EQ(image->RefCount(), 2);
    EXPECT_EQ(ImageCache().Count(), cached + 1);
    // A copy (paste, duplicate) holds the same bytes once more.
    std::unique_ptr<TFeldBasis> copy = felder.CopyFeld(erstes, 20, 20);
    EXPECT_EQ(static_cast<TFeldBild*>(copy.get())->BildInfos()->OriginalBild()->MemImage(), image);
    EXPECT_EQ(image->RefCount(), 3);
    copy.reset();
    EXPECT_EQ(image->RefCount(), 2);
}

TEST(ProgramLists, TemporaryFilesAndTheDialogUndoList)
{
    QTemporaryDir folder;
    const QString a = folder.filePath(QStringLiteral("a.tmp")), b = folder.filePath(QStringLiteral("b.tmp"));
    for (const QString& name : {a, b}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    TempFiles() << a << folder.filePath(QStringLiteral("fehlt.tmp"));
    DeleteTempFiles();
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_TRUE(QFile::exists(b));
    EXPECT_TRUE(TempFiles().isEmpty());

    // The dialog undo list: at most 100 entries, the newest dropped on a cancel, all of them with the
    // temporary files after a read.
    struct Zustand : TDialogUndoState {
        int& Freed;
        explicit Zustand(int& F) : Freed(F) {}
        ~Zustand() override { ++Freed; }
    };
    int freed = 0;
    TDialogUndoList& list = DialogUndoList();
    for (int i = 0; i < 102; ++i)
        list.Add(QStringLiteral("Schritt %1").arg(i), std::make_unique<Zustand>(freed));
    EXPECT_EQ(list.Count(), 100);
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(list.Caption(0), QStringLiteral("Schritt 2"));
    UndoListDeleteLast();
    EXPECT_EQ(list.Count(), 99);
    EXPECT_EQ(freed, 3);
    TempFiles() << b;
    UndoListClear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(freed, 102);
    EXPECT_FALSE(QFile::exists(b));
    UndoListDeleteLast();
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(TextFieldsTest, CurrentLayerIsTheActiveLayerOfThePageBeingEdited)
{
    EXPECT_EQ(CurrentLayer(), nullptr);
    AktLayers = static_cast<TLayoutSeite*>(karte.GetSeite(1))->Layers();
    EXPECT_EQ(CurrentLayer(), aktLayer(1));
    AktLayers = nullptr;
}
