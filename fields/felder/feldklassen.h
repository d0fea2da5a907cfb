// The field classes the field list can create, clone and copy, looked up by field type.
#pragma once

#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/feldtypes.h"

#include <QIODevice>

#include <array>
#include <functional>
#include <memory>
#include <type_traits>

class TLayoutBereich;
class TPreviewBasis;
class TReader;

struct TFeldKlasse {
    // An empty field without area at 0, 0, for the list's layout window.
    std::function<std::unique_ptr<TFeldBasis>(TPreviewBasis* Preview)> Create;
    // Same class, values and ID; nil when Source is not of the class.
    std::function<std::unique_ptr<TFeldBasis>(const TFeldBasis& Source)> Clone;
    // Same class and values moved by the offsets, ID 0; nil when Source is not of the class.
    std::function<std::unique_ptr<TFeldBasis>(const TFeldBasis& Source, float DeltaX, float DeltaY)> Copy;
    // The data old layouts keep apart from the field record: in the raw stream behind the filer data, and as one
    // binary value behind a member's record inside an old group. Empty for classes that have none.
    std::function<void(TFeldBasis& Feld, QIODevice& Stream)> ReadExtended;
    std::function<void(TFeldBasis& Feld, TReader& Reader)> ReadGroupData;
};

class TFeldKlassen {
public:
    // Registers class T for a field type. T needs the field constructors (Bereich, Preview, PosX, PosY) - or
    // (Preview) for a group -, (const T* Source) and (const T* Source, OffsetX, OffsetY). Members
    // _ReadGrafik or _ReadObject taking a QIODevice& or a TReader& read the class's data apart from the record.
    template <typename T>
    void Add(TFeldType Typ);

    // Nil for a type without a registered class.
    const TFeldKlasse* Find(TFeldType Typ) const;
    // The class behind a stream ID, nil for an ID outside the field types or without a class.
    const TFeldKlasse* FindStreamID(int FldID) const;

private:
    std::array<TFeldKlasse, FeldTypeCount> FKlassen;
};

// Registers every field class of the field library; one line per class in feldklassen_list.cpp.
void RegisterFeldKlassen(TFeldKlassen& Klassen);

template <typename T>
void TFeldKlassen::Add(TFeldType Typ)
{
    static_assert(std::is_base_of_v<TFeldBasis, T>);
    TFeldKlasse& k = FKlassen[size_t(Typ)];
    k.Create = [](TPreviewBasis* Preview) -> std::unique_ptr<TFeldBasis> {
        if constexpr (std::is_constructible_v<T, TLayoutBereich*, TPreviewBasis*, float, float>)
            return std::make_unique<T>(static_cast<TLayoutBereich*>(nullptr), Preview, 0.0f, 0.0f);
        else
            return std::make_unique<T>(Preview);
    };
    k.Clone = [](const TFeldBasis& Source) -> std::unique_ptr<TFeldBasis> {
        const T* source = dynamic_cast<const T*>(&Source);
        return source ? std::make_unique<T>(source) : nullptr;
    };
    k.Copy = [](const TFeldBasis& Source, float DeltaX, float DeltaY) -> std::unique_ptr<TFeldBasis> {
        const T* source = dynamic_cast<const T*>(&Source);
        return source ? std::make_unique<T>(source, DeltaX, DeltaY) : nullptr;
    };
    if constexpr (requires(T & f, QIODevice & s) { f._ReadGrafik(s); })
        k.ReadExtended = [](TFeldBasis& Feld, QIODevice& Stream) { static_cast<T&>(Feld)._ReadGrafik(Stream); };
    else if constexpr (requires(T & f, QIODevice & s) { f._ReadObject(s); })
        k.ReadExtended = [](TFeldBasis& Feld, QIODevice& Stream) { static_cast<T&>(Feld)._ReadObject(Stream); };
    if constexpr (requires(T & f, TReader & r) { f._ReadGrafik(r); })
        k.ReadGroupData = [](TFeldBasis& Feld, TReader& Reader) { static_cast<T&>(Feld)._ReadGrafik(Reader); };
    else if constexpr (requires(T & f, TReader & r) { f._ReadObject(r); })
        k.ReadGroupData = [](TFeldBasis& Feld, TReader& Reader) { static_cast<T&>(Feld)._ReadObject(Reader); };
}
