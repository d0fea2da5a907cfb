// What the document needs of the program's field list, which owns every field; the field library implements it.
#pragma once

#include "document/fieldbase/feldtypes.h"

#include <QString>

#include <memory>

class TFeldBasis;
class TInspektorNodeBasis;
class TReader;

class TFelderBasis {
public:
    virtual ~TFelderBasis() = default;

    // Takes over a field it does not hold yet, giving it the next free ID when its ID is 0 or less. A group
    // copy brings the members it keeps (TFeldGruppe::TakeOwnedFelder), which are added first.
    virtual void Add(TFeldBasis* Feld) = 0;
    // Removes the field's overview node, lets it prepare (BeforeDelete), takes it out of the list and frees it.
    virtual void Delete(TFeldBasis* Feld) = 0;
    // Removes the field's overview node and takes it out of the list; the caller owns it then.
    virtual std::unique_ptr<TFeldBasis> Remove(TFeldBasis* Feld) = 0;
    // The field with that ID, nil when none.
    virtual TFeldBasis* Find(int ID) const = 0;
    virtual int Count() const = 0;
    virtual TFeldBasis* GetFeld(int Index) const = 0;
    // A new field of Feld's type, moved by the deltas, with ID 0; nil for nil or a type that cannot be copied.
    virtual std::unique_ptr<TFeldBasis> CopyFeld(const TFeldBasis* Feld, float DeltaX, float DeltaY) = 0;
    // A new field equal to Feld with the same ID, layer and area; not added to the list.
    virtual std::unique_ptr<TFeldBasis> CloneFeld(const TFeldBasis* Feld) = 0;
    // An empty field with no area for a stream ID; an unknown ID fails with EReadError "Unbekannter Feldtyp!".
    virtual std::unique_ptr<TFeldBasis> CreateFeld(int FldID) = 0;
    // True while the whole list is being cleared, so groups leave their members to the list.
    virtual bool Clearing() const = 0;
    // The overview tree's group node of a field type, made when missing; nil without an overview tree.
    virtual TInspektorNodeBasis* GetTypeNode(TFeldType FeldType) = 0;

    // The extra data fields of old layouts carry behind their record inside an old group record:
    // the picture data of graphic fields (file version 16 and earlier) and the data of object fields.
    virtual void ReadGrafik(TFeldBasis& Feld, TReader& Reader) = 0;
    virtual void ReadObject(TFeldBasis& Feld, TReader& Reader) = 0;
    // A quantity-text field made from an old text field (file version below 20) that holds a quantity text;
    // nil when the text field holds none.
    virtual std::unique_ptr<TFeldBasis> CreateMengenText(const TFeldBasis& TextFeld) = 0;
};

// The message of a field record whose stream ID names no field type.
inline QString UnbekannterFeldtypText()
{
    return QStringLiteral("Unbekannter Feldtyp!");
}
