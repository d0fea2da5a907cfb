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
    FSaved.clear();
}

void TAnnotations::ReadAnnotations(const QString& fileName)
{
    if (!FFileName.isEmpty())
        return;
    Clear();
    FFileName = fileName;
    FForeignFile = false;
    FSaved.clear();
    QFile file(fileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    try {
        // A file of another kind or version is not ours to overwrite: it is set aside before the next save.
        FForeignFile = !ReadFrom(file);
        FSaved = entries();
    } catch (...) {
        // A damaged file must not keep the viewer from starting: it is set aside for the user, and the
        // annotations start empty. The next save writes a fresh file.
        file.close();
        Clear();
        SetAside(fileName, QStringLiteral(".bad"));
    }
}

namespace {

// The annotations a file holds now by topic; false when it cannot be read as annotations.
bool readEntriesOf(const QString& fileName, std::map<int, QString>& entries)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    TAnnotations read;
    try {
        if (!read.ReadFrom(file))
            return false;
    } catch (...) {
        return false;
    }
    entries.clear();
    for (int i = 0; i < read.Count(); ++i)
        entries.emplace(read.Item(i)->atTopic, read.Item(i)->atText);
    return true;
}

} // namespace

std::map<int, QString> TAnnotations::entries() const
{
    std::map<int, QString> result;
    for (const TAnnotateText* record : FList.List())
        result.emplace(record->atTopic, record->atText);
    return result;
}

void TAnnotations::setEntries(const std::map<int, QString>& entries)
{
    Clear();
    FList.SetSorted(false);
    for (const auto& [topic, text] : entries)
        FList.Add(new TAnnotateText{topic, text});
    FList.SetSorted(true);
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

void TAnnotations::WriteAnnotations()
{
    if (FFileName.isEmpty())
        return;
    QDir().mkpath(QFileInfo(FFileName).absolutePath());
    if (FForeignFile && QFileInfo::exists(FFileName))
        SetAside(FFileName, QStringLiteral(".old"));
    FForeignFile = false;
    // A second viewer on the same help file writes this file too: the annotations it holds now stay, and only
    // those this viewer added, changed or deleted since it last read or wrote the file go over them. A file that
    // cannot be read now counts as holding what this viewer last saw.
    std::map<int, QString> merged;
    if (!readEntriesOf(FFileName, merged))
        merged = FSaved;
    const std::map<int, QString> mine = entries();
    for (const auto& [topic, text] : FSaved)
        if (!mine.count(topic))
            merged.erase(topic);
    for (const auto& [topic, text] : mine)
        if (const auto saved = FSaved.find(topic); saved == FSaved.end() || saved->second != text)
            merged[topic] = text;
    if (merged != mine)
        setEntries(merged);
    // The previous file stays untouched until the new one is complete.
    SaveFileReplacing(FFileName, [this](QIODevice& file) { WriteTo(file); });
    FSaved = std::move(merged);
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
