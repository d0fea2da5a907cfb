// Structures: pictures tiled over a whole fill, the program-wide structure list and its section with the pictures.
#pragma once

#include "fills/textures/picturelist.h"

#include <memory>

class QTableWidget;

class TStruktur : public TFillPicture {
public:
    // The structure record; the name stays empty.
    explicit TStruktur(TReader& Reader);
    // The bytes of a picture file; raises EFOpenError when it cannot be read.
    explicit TStruktur(const QString& Filename);
    // Bytes already read from the file.
    TStruktur(const QString& Filename, QByteArray Bytes);
    ~TStruktur() override;

    // Name(): the file name with extension, without folder; empty for a structure a layout brought.

    // Hash, size and the bytes.
    void WriteRecord(TWriter& Writer) const override;

private:
    friend class TStrukturen;
    TStruktur();
};

// Used by the main thread only, so it takes no lock.
class TStrukturen {
public:
    TStrukturen();
    ~TStrukturen();
    TStrukturen(const TStrukturen&) = delete;
    TStrukturen& operator=(const TStrukturen&) = delete;

    // Stands for no structure; never in a list, paints nothing.
    static TStruktur* Empty();

    // Ownership passes to the list; equal structures are not looked for.
    TStruktur* AddItem(std::unique_ptr<TStruktur> Item);
    TStruktur* AddItem(const QString& Filename);
    void Delete(TStruktur* Item);
    int Count() const { return FList.Count(); }
    // The structure at Index in name order.
    TStruktur* ByName(int Index) const { return FList.ByName(Index); }

    // One column per structure in name order, row 0 holding the structure (Qt::UserRole); an empty list
    // hides the grid and leaves its columns.
    void FillGrid(QTableWidget* Grid) const;

    // The empty structure for hash 0 with size 0; otherwise the structure of that ident, else the empty one.
    TStruktur* GetItem(uint32_t Hash, uint32_t Size) const;
    TStruktur* GetItem(const QByteArray& Stream) const;
    TStruktur* GetItem(const TStruktur* Struktur) const;
    // Hash through the 64-bit form, size as an Integer.
    TStruktur* GetItem(TReader& Reader) const;

    // Empties the list, then adds the files of Path (no sub folders) whose extension is each suffix in turn
    // (without the point, any letter case). Files that cannot be read or hold no picture are left out.
    void Load(const QString& Path, const QStringList& Suffixe);

    void ResetUsed();
    // The structure section: structures of a new ident are added, the others dropped.
    void Read(TReader& Reader);
    void Write(TWriter& Writer) const;

private:
    TFillPictureList<TStruktur> FList;
};

// The program's structure list.
TStrukturen& Strukturen();
