// The field list: owns every field of the layout sorted by ID, creates fields from their stream IDs and reads and
// writes the field section of layout files.
#pragma once

#include "document/fieldbase/felderbasis.h"
#include "document/layout/layouttypes.h"
#include "fields/felder/feldklassen.h"

#include <QList>

#include <memory>
#include <vector>

class QIODevice;
class TLayoutBasisSeite;
class TPreviewBasis;
class TReader;
class TWriter;

class TFelder : public TFelderBasis {
public:
    // Every class of the field library is registered; the program's list registers its own on top.
    explicit TFelder(TPreviewBasis* Preview);
    ~TFelder() override;
    TFelder(const TFelder&) = delete;
    TFelder& operator=(const TFelder&) = delete;

    // --- The list
    // A field with ID 0 or less gets the next free ID; a field with an ID keeps it (even one already listed). A
    // group brings the members it keeps (a pasted copy) along, each before it.
    void Add(TFeldBasis* Feld) override;
    void Delete(TFeldBasis* Feld) override;
    std::unique_ptr<TFeldBasis> Remove(TFeldBasis* Feld) override;
    TFeldBasis* Find(int ID) const override;
    // Taken out of the list without being freed; nil when no field has the ID.
    std::unique_ptr<TFeldBasis> FindAndRemove(int ID);
    int Count() const override { return int(FObjekte.size()); }
    TFeldBasis* GetFeld(int Index) const override { return FObjekte.at(size_t(Index)).get(); }
    TFeldBasis* Items(int Index) const { return GetFeld(Index); }
    // The highest ID plus 1, or 1 in an empty list.
    int GetNextID() const;
    // Frees every field (their overview nodes first) with the clearing flag set; the list stays usable.
    void ClearList();
    bool Clearing() const override { return FClearing; }

    // --- Creating, cloning, copying
    std::unique_ptr<TFeldBasis> CreateFeld(int FldID) override;
    std::unique_ptr<TFeldBasis> CloneFeld(const TFeldBasis* Feld) override;
    std::unique_ptr<TFeldBasis> CopyFeld(const TFeldBasis* Feld, float DeltaX, float DeltaY) override;
    // A clone registered under the source's ID (puts a field back under its own ID).
    TFeldBasis* CloneAndAddFeld(const TFeldBasis* Feld);
    // The quantity-text field an old text field stands for; the base list knows no text fields and makes none.
    std::unique_ptr<TFeldBasis> CreateMengenText(const TFeldBasis& TextFeld) override;
    // Converts a field just read from an old layout in place (may replace it); the base converts old text fields
    // holding a quantity text.
    virtual void ConvertFeld(std::unique_ptr<TFeldBasis>& Feld);

    // --- Fields per area (by area type) and per page (by its index in its sheet), in ID order
    bool FelderAufBereich(TBereichTyp Bereich) const;
    bool FelderAufSeite(int SeitenIndex) const;
    bool FelderAufSeite(const TLayoutBasisSeite* Seite) const;
    QList<TFeldBasis*> GetFelderAufBereich(TBereichTyp Bereich) const;
    QList<TFeldBasis*> GetFelderAufSeite(int SeitenIndex) const;
    QList<TFeldBasis*> GetFelderAufSeite(const TLayoutBasisSeite* Seite) const;
    void DeleteAufBereich(TBereichTyp Bereich);
    void DeleteAufSeite(int SeitenIndex);
    void DeleteAufSeite(const TLayoutBasisSeite* Seite);

    // --- Calls on every field, in ID order
    void RemoveImagePathInfos();
    void ResetTextChars();
    void UpdateGruppen();
    void UpdateUsedResources();
    // True as soon as one field uses the mail-merge data source.
    bool UseDatenquelle() const;

    // --- Layers and the object overview
    // Puts the field at the top of the active layer of its page (or, without one, of the page shown).
    virtual void AddToLayer(TFeldBasis* Feld);
    // After the layer section: every field the layers and groups left out (a field renumbered while reading)
    // goes on its page's active layer.
    void PlaceUnlisted();
    TInspektorNodeBasis* GetTypeNode(TFeldType FeldType) override;

    // --- Layout files
    // The field section, by the current file version; fails with EReadError, leaving what was read so far.
    virtual void _Read(TReader& Reader);
    // The field section; answers the number of fields that wrote nothing (object fields), which are lost.
    int _Write(TWriter& Writer);
    // The data old layouts keep behind the filer data: graphic fields' pictures (file version below 13), then
    // the objects of object fields.
    void _ReadExtended(QIODevice& Stream);
    void ReadGrafik(TFeldBasis& Feld, TReader& Reader) override;
    void ReadObject(TFeldBasis& Feld, TReader& Reader) override;
    // The IDs given anew while reading because the file held them twice (or held none); for the log and tests.
    const QList<int>& RenumberedIDs() const { return FRenumbered; }

    TPreviewBasis* Preview() const { return FPreview; }

protected:
    TFeldKlassen FKlassen;

private:
    // Inserts behind the fields of equal ID, keeping the list sorted.
    void insertSorted(std::unique_ptr<TFeldBasis> Feld);
    std::unique_ptr<TFeldBasis> takeOut(const TFeldBasis* Feld);
    void readRecords(TReader& Reader);
    void readCounted(TReader& Reader);
    // Lists a field read with its stored ID; one whose ID is taken (or not positive) gets a new one afterwards.
    void listRead(std::unique_ptr<TFeldBasis> Feld, std::vector<std::unique_ptr<TFeldBasis>>& Doubles);
    void renumber(std::vector<std::unique_ptr<TFeldBasis>>& Doubles);
    void readGroupData(TFeldBasis& Feld, TReader& Reader);
    template <typename Pred>
    void deleteWhere(Pred pred);

    TPreviewBasis* FPreview;
    std::vector<std::unique_ptr<TFeldBasis>> FObjekte;
    bool FClearing = false;
    QList<int> FRenumbered;
};
