// The files of the program's smoke run: a layout "Beispiel" with fields and an options file with the data root and
// the notice already seen, written into FWK_SMOKE_DIR (a temporary folder when it is not set).
#include "tests/app/app_fixtures.h"

#include "foundation/options.h"
#include "foundation/zentral.h"

#include <QFileInfo>

#include <cstdlib>

namespace apptest {
namespace {

using SmokeFixture = MainWindowTest;

TEST_F(SmokeFixture, WritesTheLayoutAndTheOptions)
{
    const char* target = std::getenv("FWK_SMOKE_DIR");
    const QString folder = target && *target ? QString::fromLocal8Bit(target) : dir.path();
    QDir().mkpath(folder);
    const QString layout = writeLayout(QStringLiteral("Beispiel"), kaA4_A5_KlappHoch, 5);
    const QString fixture = folder + QStringLiteral("/Beispiel.fwl");
    if (fixture != layout) {
        QFile::remove(fixture);
        ASSERT_TRUE(QFile::copy(layout, fixture));
    }

    FreeProgOptionen();
    OptionsFileName = folder + QStringLiteral("/FWK.opt");
    QFile::remove(OptionsFileName);
    TProgOptionen& options = GetProgOptionen();
    options.ReadOptions(OptionsFileName);
    RootPath = folder + QStringLiteral("/Festwerk/");
    // The program starts straight into its window only with an existing data folder.
    for (const char* sub : {"Daten", "Layouts"})
        QDir().mkpath(RootPath + QLatin1String(sub));
    options.WriteRootPath();
    options.WriteNewFunc(3);
    options.WriteOptions();
    ASSERT_TRUE(options.UpdateFile());
    FreeProgOptionen();
    EXPECT_TRUE(QFileInfo::exists(OptionsFileName));
    EXPECT_TRUE(QFileInfo::exists(fixture));
}

} // namespace
} // namespace apptest
