// The texture picker box's state: items in name order, Text/Texture/ItemIndex rules, adding files, painting an item.
#include "fills/textures/texturepicker.h"

#include "common/test_support.h"
#include "fills_test_support.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

using namespace fillstest;

namespace {

// A texture folder with a few pictures, its list loaded, and a picker on it.
struct PickerFixture {
    PickerFixture()
    {
        path = dir.path() + QStringLiteral("/Muster/");
        writeFile(path + QStringLiteral("Birke.png"), pngBytes(Green));
        writeFile(path + QStringLiteral("ahorn.png"), pngBytes(Red));
        writeFile(path + QStringLiteral("Zeder.png"), pngBytes(Blue));
        textures.Load(path, {"png"});
        picker.SetPath(path);
        picker.OnChange = [this] { ++changes; };
        picker.Reload();
    }
    QStringList names() const
    {
        QStringList result;
        for (const auto& item : picker.Items())
            result << item.first;
        return result;
    }
    QTemporaryDir dir;
    QString path;
    TGPTextures textures;
    TGPMusterBoxState picker{textures};
    int changes = 0;
};

} // namespace

TEST(TexturePicker, ReloadListsTheTexturesInNameOrderAndShowsTheFirst)
{
    PickerFixture f;
    EXPECT_EQ(f.names(), (QStringList{"ahorn", "Birke", "Zeder"}));
    EXPECT_EQ(f.picker.Selected(), 0);
    EXPECT_EQ(f.picker.Text(), QStringLiteral("ahorn"));
    EXPECT_EQ(f.picker.ItemIndex(), 0);
    EXPECT_EQ(f.changes, 0);

    TGPTextures empty;
    TGPMusterBoxState none(empty);
    none.Reload();
    EXPECT_EQ(none.Selected(), -1);
    EXPECT_TRUE(none.Text().isEmpty());
    EXPECT_EQ(none.Texture(), TGPTextures::Placeholder());
}

TEST(TexturePicker, TextTextureAndItemIndexRules)
{
    PickerFixture f;
    // A name in other letter case selects its texture, without notification.
    f.picker.SetText(QStringLiteral("ZEDER"));
    EXPECT_EQ(f.picker.Selected(), 2);
    EXPECT_EQ(f.picker.ItemIndex(), 2);
    EXPECT_EQ(f.picker.Texture(), f.textures.FindTexture(QStringLiteral("Zeder")));
    // An unknown name leaves the selection.
    f.picker.SetText(QStringLiteral("Eibe"));
    EXPECT_EQ(f.picker.Text(), QStringLiteral("Zeder"));
    // Texture write selects its item; a texture the box does not list changes nothing.
    f.picker.SetTexture(f.textures.FindTexture(QStringLiteral("birke")));
    EXPECT_EQ(f.picker.Selected(), 1);
    f.picker.SetTexture(TGPTextures::Placeholder());
    EXPECT_EQ(f.picker.Selected(), 1);
    // ItemIndex ignores negative values and values past the items.
    f.picker.SetItemIndex(-1);
    f.picker.SetItemIndex(3);
    EXPECT_EQ(f.picker.ItemIndex(), 1);
    f.picker.SetItemIndex(0);
    EXPECT_EQ(f.picker.Selected(), 0);
    EXPECT_EQ(f.changes, 0);

    // The user's pick notifies only when it differs from the index last reported.
    f.picker.SelectionClicked(0);
    EXPECT_EQ(f.changes, 0);
    f.picker.SelectionClicked(2);
    EXPECT_EQ(f.changes, 1);
    EXPECT_EQ(f.picker.ItemIndex(), 2);
    f.picker.SelectionClicked(7);
    EXPECT_EQ(f.picker.Selected(), 2);
}

TEST(TexturePicker, AddingFilesFromTheFolderAndFromElsewhere)
{
    PickerFixture f;
    // A file already in the folder is added as it is.
    writeFile(f.path + QStringLiteral("Eiche.png"), pngBytes(Grey));
    TGPTexture* eiche = f.picker.AddPictureFile(f.path + QStringLiteral("Eiche.png"));
    EXPECT_EQ(eiche->Name(), QStringLiteral("Eiche"));
    EXPECT_EQ(f.picker.Text(), QStringLiteral("Eiche"));
    EXPECT_EQ(f.picker.ItemIndex(), 2);
    EXPECT_EQ(f.changes, 1);
    EXPECT_FALSE(QFile::exists(f.path + QStringLiteral("Eiche1.png")));

    // A foreign file of a name the folder has is copied as name1, then name2, and listed so.
    const QString foreign = f.dir.path() + QStringLiteral("/anderswo/Birke.png");
    writeFile(foreign, pngBytes(Green));
    EXPECT_EQ(f.picker.AddPictureFile(foreign)->Name(), QStringLiteral("Birke1"));
    EXPECT_TRUE(QFile::exists(f.path + QStringLiteral("Birke1.png")));
    EXPECT_EQ(f.picker.AddPictureFile(foreign)->Name(), QStringLiteral("Birke2"));
    // Equal bytes make entries of their own.
    EXPECT_EQ(f.names(), (QStringList{"ahorn", "Birke", "Birke1", "Birke2", "Eiche", "Zeder"}));
    EXPECT_EQ(f.textures.Count(), 6);
    EXPECT_EQ(f.picker.Text(), QStringLiteral("Birke2"));

    // A file that is no picture is refused before anything is copied or listed.
    const QString text = f.dir.path() + QStringLiteral("/anderswo/Notiz.png");
    writeFile(text, QByteArray("Notiz"));
    EXPECT_THROW(f.picker.AddPictureFile(text), EImageError);
    EXPECT_FALSE(QFile::exists(f.path + QStringLiteral("Notiz.png")));
    EXPECT_THROW(f.picker.AddPictureFile(f.path + QStringLiteral("Fehlt.png")), EFOpenError);
    EXPECT_EQ(f.textures.Count(), 6);
    EXPECT_EQ(f.picker.Items().size(), 6);
}

TEST(TexturePicker, TheButtonRunsTheDialogOnlyWithAutoLoadAndAPath)
{
    PickerFixture f;
    int dialogs = 0, clicks = 0;
    const QString chosen = f.dir.path() + QStringLiteral("/Kiefer.png");
    writeFile(chosen, pngBytes(Red));
    f.picker.ChooseFile = [&] {
        ++dialogs;
        return chosen;
    };
    f.picker.OnBtnClick = [&] { ++clicks; };
    f.picker.ButtonClicked();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(clicks, 1);
    f.picker.SetAutoLoad(true);
    f.picker.SetPath(QString());
    f.picker.ButtonClicked();
    EXPECT_EQ(dialogs, 0);
    f.picker.SetPath(f.path);
    f.picker.ButtonClicked();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(f.picker.Text(), QStringLiteral("Kiefer"));
    // Cancelled: nothing added.
    f.picker.ChooseFile = [] { return QString(); };
    f.picker.ButtonClicked();
    EXPECT_EQ(f.picker.Items().size(), 4);

    EXPECT_EQ(TGPMusterBoxState::DialogTitle(), QStringLiteral("Musterdatei hinzufügen:"));
    ASSERT_EQ(TGPMusterBoxState::DialogFilters().size(), 6);
    EXPECT_EQ(TGPMusterBoxState::DialogFilters().at(3).Masks, (QStringList{"*.jpg", "*.jpeg"}));
}

TEST(TexturePicker, AnItemShowsASampleAndItsName)
{
    PickerFixture f;
    QImage image(200, 19, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter canvas(&image);
        canvas.setBrush(QColor(0, 120, 215));
        canvas.setPen(Qt::white);
        DrawMusterBoxItem(canvas, TRect{0, 0, 200, 19}, f.textures.FindTexture(QStringLiteral("Zeder")),
                          QStringLiteral("Zeder mit einem sehr langen Namen, der nicht passt"));
    }
    EXPECT_TRUE(near(TARGB(image.pixel(30, 9)), Blue));
    EXPECT_TRUE(near(TARGB(image.pixel(58, 9)), 0xFF0078D7));
    // The name is written from 60 on and cut before the right edge.
    int ink = 0;
    for (int x = 60; x < 200; ++x)
        for (int y = 0; y < 19; ++y)
            ink += TARGB(image.pixel(x, y)) != 0xFF0078D7u;
    EXPECT_GT(ink, 50);
    EXPECT_TRUE(near(TARGB(image.pixel(199, 0)), 0xFF0078D7));
}
