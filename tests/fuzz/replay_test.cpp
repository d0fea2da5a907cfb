// Every seed and reproducer file of the fuzz targets, replayed through the targets' own entry points, so a finding
// stays fixed without a fuzzing build. The seeds come from the project's own writers (see corpus_test.cpp).
#include "fuzz_entries.h"
#include "tests/fuzz/program_layout.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSet>

namespace {

QString FuzzFolder(const char* kind, const char* target)
{
    return QStringLiteral(FWK_FUZZ_SOURCE_DIR "/%1/%2").arg(QLatin1String(kind), QLatin1String(target));
}

QStringList FilesIn(const QString& folder)
{
    QStringList files;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        files.append(QDir(folder).filePath(name));
    return files;
}

} // namespace

TEST(FuzzReplay, EveryCorpusAndReproducerFileRunsThroughItsTarget)
{
    for (const TFuzzEntry& entry : FuzzEntries) {
        const QStringList seeds = FilesIn(FuzzFolder("corpus", entry.Target));
        EXPECT_FALSE(seeds.isEmpty()) << entry.Target << " has no seed corpus";
        qint64 corpusBytes = 0;
        for (const QString& path : seeds + FilesIn(FuzzFolder("reproducers", entry.Target))) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QByteArray bytes = file.readAll();
            if (seeds.contains(path))
                corpusBytes += bytes.size();
            SCOPED_TRACE(path.toStdString());
            EXPECT_EQ(entry.Run(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), 0);
        }
        // Seeds stay small: a few kilobytes per target; the layouts take more, as layouts the program saved
        // carry their preview picture and the card's pictures.
        const bool layouts = QLatin1String(entry.Target) == QLatin1String("fuzz_layoutfile");
        EXPECT_LT(corpusBytes, (layouts ? 128 : 16) * 1024) << entry.Target;
    }
}

TEST(FuzzReplay, EveryCorpusFolderBelongsToATarget)
{
    QSet<QString> targets;
    for (const TFuzzEntry& entry : FuzzEntries)
        targets.insert(QString::fromLatin1(entry.Target));
    for (const char* kind : {"corpus", "reproducers"})
        for (const QString& folder : QDir(QStringLiteral(FWK_FUZZ_SOURCE_DIR "/") + QLatin1String(kind))
                                         .entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            EXPECT_TRUE(targets.contains(folder)) << kind << "/" << folder.toStdString();
}

// The layout seeds are layouts the program opens: the fuzzer starts from files that reach every section, the
// panel's among them, instead of files the program refuses at their panel section.
TEST(FuzzReplay, EveryLayoutSeedOpensWithTheProgramsPanelSection)
{
    const QStringList seeds = FilesIn(FuzzFolder("corpus", "fuzz_layoutfile"));
    ASSERT_FALSE(seeds.isEmpty());
    for (const QString& path : seeds) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        QByteArray bytes = file.readAll();
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        TProgramLayoutFixture layout;
        EXPECT_TRUE(layout.datei.ReadLayout(in, false).Ok()) << path.toStdString();
    }
}
