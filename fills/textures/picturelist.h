// The two orders a texture or structure list keeps of its pictures: by ident (owning them) and by name.
#pragma once

#include "fills/textures/fillpicture.h"
#include "foundation/filer.h"
#include "foundation/objpool.h"

#include <memory>

// Takes no lock: the texture list guards it with its own.
template <typename T>
class TFillPictureList {
public:
    TFillPictureList()
        : FHashList(CompareIdents, PictureName, true, false), FNameList(CompareNames, PictureName, false, false)
    {
    }
    ~TFillPictureList() { Clear(); }
    TFillPictureList(const TFillPictureList&) = delete;
    TFillPictureList& operator=(const TFillPictureList&) = delete;

    // Ownership passes to the list; equal pictures are not looked for.
    T* Add(std::unique_ptr<T> item)
    {
        T* picture = item.release();
        FHashList.Add(picture);
        FNameList.Add(picture);
        return picture;
    }
    void Delete(T* item)
    {
        FNameList.RemoveItem(item);
        FHashList.DeleteItem(item);
    }
    void Clear()
    {
        FNameList.Clear();
        FHashList.Clear();
    }
    int Count() const { return FHashList.Count(); }
    T* ByName(int index) const { return static_cast<T*>(FNameList.Items(index)); }

    // nullptr when no picture has that ident or name.
    T* FindIdent(uint32_t hash, uint32_t size) const
    {
        FKey.SetIdent(hash, size);
        return static_cast<T*>(FHashList.FindItem(&FKey));
    }
    T* FindName(const QString& name) const
    {
        FKey.SetName(name);
        return static_cast<T*>(FNameList.FindItem(&FKey));
    }

    // Names in name order, each with its picture.
    void FillItems(TStringObjects<T>& items) const
    {
        items.clear();
        for (TFillPicture* picture : FNameList.List())
            items.append({picture->Name(), static_cast<T*>(picture)});
    }

    void ResetUsed()
    {
        for (TFillPicture* picture : FHashList.List())
            picture->SetUsed(false);
    }
    // The layout file's section: the used pictures in ident order, each after True, then False.
    void Write(TWriter& writer) const
    {
        for (const TFillPicture* picture : FHashList.List())
            picture->Write(writer);
        writer.WriteBoolean(false);
    }

private:
    // A search key: an ident or a name and no bytes.
    class TKey : public TFillPicture {
    public:
        TKey() : TFillPicture(0) {}
        using TFillPicture::SetIdent;
        using TFillPicture::SetName;
        void WriteRecord(TWriter&) const override {}
    };
    static QString PictureName(const TFillPicture* picture) { return picture->Name(); }

    TObjPool<TFillPicture> FHashList;
    TObjPool<TFillPicture> FNameList;
    mutable TKey FKey;
};
