// A field's node in the object overview tree; the overview window (a higher library) implements it.
#pragma once

#include <QString>

class TFeldBasis;

class TInspektorNodeBasis {
public:
    virtual ~TInspektorNodeBasis() = default;

    virtual void SetText(const QString& Text) = 0;
    virtual void SetData(TFeldBasis* Feld) = 0;
    virtual void SetImageIndex(int ImageIndex, int SelectedIndex) = 0;
    virtual void SetSelected(bool Selected) = 0;
    // Removes the node from the tree (and its type's group node when that is left empty); the node is gone after.
    virtual void Delete() = 0;
};
