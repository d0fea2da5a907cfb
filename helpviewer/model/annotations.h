// The reader's annotations: one text per topic number, kept in a small file per help file.
#pragma once

#include <QString>

#include <list>
#include <vector>

class QIODevice;

namespace helpviewer {

struct TAnnotateText {
    int atTopic = 0;
    QString atText;
};
using PAnnotateText = TAnnotateText*;

class TAnnotations {
public:
    // Reads the file once per run (the file name guards a second read). A damaged file is set aside under
    // a ".bad" name and the viewer starts without annotations.
    void ReadAnnotations(const QString& fileName);
    // Writes every annotation; the previous file stays until the new one is complete. Raises on failure.
    void WriteAnnotations() const;

    PAnnotateText AddAnnotation(int topic);
    void DeleteAnnotation(PAnnotateText& annotation);
    PAnnotateText FindAnnotation(int topic) const;
    int Count() const { return int(FList.size()); }
    PAnnotateText Item(int index) const { return FList[size_t(index)]; }
    const QString& FileName() const { return FFileName; }
    void Clear();

    // The file's bytes, and reading them back; reading raises EReadError for a damaged file.
    void WriteTo(QIODevice& stream) const;
    void ReadFrom(QIODevice& stream);

    static QString FileNameFor(const QString& annotationFolder, const QString& helpFileName);

private:
    std::list<TAnnotateText> FStore;  // stable addresses for the records handed out
    std::vector<PAnnotateText> FList; // sorted by topic number
    QString FFileName;
};

} // namespace helpviewer
