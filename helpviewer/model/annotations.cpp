// The reader's annotations: one text per topic number, kept in a small file per help file.
#include "helpviewer/model/annotations.h"

#include "helpviewer/helpreader.h"

#include "foundation/errors.h"
#include "foundation/filer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace helpviewer {

namespace {

const QString AnnotationMagic = QStringLiteral("@@TtxAnno@@");
constexpr int AnnotationVersion = 1;

} // namespace

QString TAnnotations::FileNameFor(const QString& annotationFolder, const QString& helpFileName)
{
    return QDir(annotationFolder).filePath(helpFileName + QStringLiteral(".dat"));
}

void TAnnotations::Clear()
{
    FList.clear();
    FStore.clear();
}

void TAnnotations::ReadAnnotations(const QString& fileName)
{
    if (!FFileName.isEmpty())
        return;
    Clear();
    FFileName = fileName;
    QFile file(fileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    try {
        ReadFrom(file);
    } catch (...) {
        // A damaged file must not keep the viewer from starting: it is set aside for the user, and the
        // annotations start empty. The next save writes a fresh file.
        file.close();
        Clear();
        const QString aside = fileName + QStringLiteral(".bad");
        QFile::remove(aside);
        QFile::rename(fileName, aside);
    }
}

void TAnnotations::ReadFrom(QIODevice& stream)
{
    Clear();
    THelpReader reader(stream, 1024);
    if (reader.ReadString() != AnnotationMagic)
        return;
    if (reader.ReadInteger() != AnnotationVersion)
        return;
    const int count = reader.ReadCount(4);
    for (int i = 0; i < count; ++i) {
        TAnnotateText record;
        record.atTopic = reader.ReadInteger();
        record.atText = reader.ReadString();
        FStore.push_back(std::move(record));
        FList.push_back(&FStore.back());
    }
    std::stable_sort(FList.begin(), FList.end(), [](PAnnotateText a, PAnnotateText b) { return a->atTopic < b->atTopic; });
}

void TAnnotations::WriteTo(QIODevice& stream) const
{
    TWriter writer(&stream, 1024);
    writer.WriteString(AnnotationMagic);
    writer.WriteInteger(AnnotationVersion);
    writer.WriteInteger(int(FList.size()));
    for (PAnnotateText record : FList) {
        writer.WriteInteger(record->atTopic);
        writer.WriteString(record->atText);
    }
}

void TAnnotations::WriteAnnotations() const
{
    if (FFileName.isEmpty())
        return;
    QDir().mkpath(QFileInfo(FFileName).absolutePath());
    // The previous file stays untouched until the new one is complete.
    QSaveFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EWriteError(errmsg::WriteError());
    WriteTo(file);
    if (!file.commit())
        throw EWriteError(errmsg::WriteError());
}

PAnnotateText TAnnotations::AddAnnotation(int topic)
{
    FStore.push_back(TAnnotateText{topic, QString()});
    PAnnotateText record = &FStore.back();
    const auto at = std::upper_bound(FList.begin(), FList.end(), topic, [](int t, PAnnotateText r) { return t < r->atTopic; });
    FList.insert(at, record);
    return record;
}

void TAnnotations::DeleteAnnotation(PAnnotateText& annotation)
{
    const auto it = std::find(FList.begin(), FList.end(), annotation);
    if (it != FList.end()) {
        FList.erase(it);
        for (auto s = FStore.begin(); s != FStore.end(); ++s)
            if (&*s == annotation) {
                FStore.erase(s);
                break;
            }
    }
    annotation = nullptr;
}

PAnnotateText TAnnotations::FindAnnotation(int topic) const
{
    const auto it = std::lower_bound(FList.begin(), FList.end(), topic, [](PAnnotateText r, int t) { return r->atTopic < t; });
    return (it != FList.end() && (*it)->atTopic == topic) ? *it : nullptr;
}

} // namespace helpviewer
