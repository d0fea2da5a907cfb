// The reader's annotations: one text per topic number, kept in a small file per help file.
#pragma once

#include "foundation/sortlist.h"

#include <QString>

#include <map>

#include <memory>

class QIODevice;

namespace helpviewer {

struct TAnnotateText {
    int atTopic = 0;
    QString atText;
};
using PAnnotateText = TAnnotateText*;

class TAnnotations {
public:
    TAnnotations();
    ~TAnnotations();

    // Reads the file once per run (the file name guards a second read). A damaged file is set aside under
    // a ".bad" name (".bad2", ".bad3" … when earlier copies are there) and the viewer starts without annotations.
    // A file of another magic or version gives no annotations either; it is set aside as ".old" (numbered the
    // same way) before the next save, instead of being overwritten.
    void ReadAnnotations(const QString& fileName);
    // Writes every annotation, merged with those another viewer wrote into the file meanwhile (the list becomes
    // the merge, so earlier annotation pointers go); the previous file stays until the new one is complete. Raises
    // EFCreateError or EWriteError on failure.
    void WriteAnnotations();

    PAnnotateText AddAnnotation(int topic);
    void DeleteAnnotation(PAnnotateText& annotation);
    PAnnotateText FindAnnotation(int topic) const;
    int Count() const { return FList.Count(); }
    PAnnotateText Item(int index) const { return FList.Items(index); }
    const QString& FileName() const { return FFileName; }
    void Clear();
    // Empties the list and forgets the file, so that another help file's annotations can be read.
    void Reset();

    // The file's bytes, and reading them back; reading raises EReadError for a damaged file and returns false
    // (with no annotations) for a stream of another magic or version.
    void WriteTo(QIODevice& stream) const;
    bool ReadFrom(QIODevice& stream);

    static QString FileNameFor(const QString& annotationFolder, const QString& helpFileName);

private:
    std::map<int, QString> entries() const;
    void setEntries(const std::map<int, QString>& entries);

    TSortList<TAnnotateText> FList; // sorted by topic number, owning
    std::map<int, QString> FSaved;  // what the file held when this viewer last read or wrote it
    std::unique_ptr<TAnnotateText> FKey;
    QString FFileName;
    mutable bool FForeignFile = false; // the file read was of another kind or version
};

} // namespace helpviewer
