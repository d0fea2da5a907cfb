// The fill-folder service: the start-up's loading reaches the program's texture and structure lists.
#include "fills/textures/fillfolders.h"
#include "fills/textures/structures.h"
#include "fills/textures/textures.h"
#include "foundation/services.h"

#include "fills_test_support.h"

#include <QTemporaryDir>

using namespace fillstest;

// Writes three pictures into a temporary folder, loads both lists through the installed service,
// then empties them and removes the service.
TEST(FillFolders, TheServiceLoadsTexturesWithSubFoldersAndStructuresWithout)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/");
    writeFile(path + QStringLiteral("Oben.png"), pngBytes(Red));
    writeFile(path + QStringLiteral("Unter/Tief.png"), pngBytes(Blue));
    writeFile(path + QStringLiteral("Unter/Tiefer.jpg"), pngBytes(Blue));

    InstallFillFolderService();
    ASSERT_NE(FillFolderService(), nullptr);
    FillFolderService()->LoadTextures(path, {"png", "gif"});
    FillFolderService()->LoadStructures(path, {"png", "gif"});
    // Oben.png and Unter/Tief.png count as textures, while Tiefer.jpg fails the extension filter;
    // structures stop at the top folder.
    EXPECT_EQ(GPTextures().Count(), 2);
    EXPECT_EQ(Strukturen().Count(), 1);
    EXPECT_EQ(Strukturen().ByName(0)->Name(), QStringLiteral("Oben.png"));

    // With no extensions no file matches, and counts of 0 show that a load replaces earlier
    // entries rather than adding to them.
    FillFolderService()->LoadTextures(path, {});
    FillFolderService()->LoadStructures(path, {});
    EXPECT_EQ(GPTextures().Count(), 0);
    EXPECT_EQ(Strukturen().Count(), 0);
    RemoveFillFolderService();
    EXPECT_EQ(FillFolderService(), nullptr);
}
