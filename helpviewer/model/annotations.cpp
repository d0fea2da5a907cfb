// The reader's annotations: one text per topic number, kept in a small file per help file.
#include "helpviewer/model/annotations.h"

#include "helpviewer/helpreader.h"

#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/filestuff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace helpviewer {

namespace {

const QString AnnotationMagic = QStringLiteral("@@TtxAnno@@");
constexpr int AnnotationVersion = 1;

// Moves a file the viewer cannot use out of the way, under the first free name of fileName + suffix, then
// suffix + 2, 3 …, so that earlier copies are kept as well.
void SetAside(const QString& fileName, const QString& suffix)
{
    QString aside = fileName + suffix;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = fileName + suffix + QString::number(n);
    QFile::rename(fileName, aside);
}

} // namespace

QString TAnnotations::FileNameFor(const QString& annotationFolder, const QString& helpFileName)
{
    return QDir(annotationFolder).filePath(helpFileName + QStringLiteral(".dat"));
}

TAnnotations::TAnnotations()
    : FList([](const TAnnotateText* a, const TAnnotateText* b,
               uint32_t) { return a->atTopic < b->atTopic ? -1 : (a->atTopic > b->atTopic ? 1 : 0); },
            nullptr, nullptr, true),
      FKey(std::make_unique<TAnnotateText>())
{
}

TAnnotations::~TAnnotations() = default;

void TAnnotations::Clear()
{
    FList.Clear();
}

void TAnnotations::Reset()
{
    Clear();
    FFileName.clear();
}

void TAnnotations::ReadAnnotations(const QString& fileName)
{
    if (!FFileName.isEmpty())
        return;
    Clear();
    FFileName = fileName;
    FForeignFile = false;
    QFile file(fileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    try {
        // A file of another kind or version is not ours to overwrite: it is set aside before the next save.
        FForeignFile = !ReadFrom(file);
    } catch (...) {
        // A damaged file must not keep the viewer from starting: it is set aside for the user, and the
        // annotations start empty. The next save writes a fresh file.
        file.close();
        Clear();
        SetAside(fileName, QStringLiteral(".bad"));
    }
}

bool TAnnotations::ReadFrom(QIODevice& stream)
{
    Clear();
    THelpReader reader(stream, 1024);
    if (reader.ReadString() != AnnotationMagic)
        return false;
    if (reader.ReadInteger() != AnnotationVersion)
        return false;
    const int count = reader.ReadCount(4);
    FList.SetSorted(false);
    for (int i = 0; i < count; ++i) {
        auto record = std::make_unique<TAnnotateText>();
        record->atTopic = reader.ReadInteger();
        record->atText = reader.ReadString();
        FList.Add(record.release());
    }
    FList.SetSorted(true);
    return true;
}

void TAnnotations::WriteTo(QIODevice& stream) const
{
    TWriter writer(&stream, 1024);
    writer.WriteString(AnnotationMagic);
    writer.WriteInteger(AnnotationVersion);
    writer.WriteInteger(FList.Count());
    for (const TAnnotateText* record : FList.List()) {
        writer.WriteInteger(record->atTopic);
        writer.WriteString(record->atText);
    }
}

void TAnnotations::WriteAnnotations() const
{
    if (FFileName.isEmpty())
        return;
    QDir().mkpath(QFileInfo(FFileName).absolutePath());
    if (FForeignFile && QFileInfo::exists(FFileName))
        SetAside(FFileName, QStringLiteral(".old"));
    FForeignFile = false;
    // The previous file stays untouched until the new one is complete.
    SaveFileReplacing(FFileName, [this](QIODevice& file) { WriteTo(file); });
}

PAnnotateText TAnnotations::AddAnnotation(int topic)
{
    PAnnotateText record = new TAnnotateText{topic, QString()};
    FList.Add(record);
    return record;
}

void TAnnotations::DeleteAnnotation(PAnnotateText& annotation)
{
    FList.DeleteItem(annotation);
    annotation = nullptr;
}

PAnnotateText TAnnotations::FindAnnotation(int topic) const
{
    FKey->atTopic = topic;
    return FList.FindItem(FKey.get());
}

} // namespace helpviewer
