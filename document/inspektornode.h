// A node of the object overview tree (a field's node or a type's group node); the overview window implements it.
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
    // Removes the node from the tree; the node is gone after.
    virtual void Delete() = 0;

    // The group node a field's node hangs under, nil for a top-level node.
    virtual TInspektorNodeBasis* Parent() const = 0;
    virtual int ChildCount() const = 0;
    // A new last child (a field's node under its type's group node).
    virtual TInspektorNodeBasis* AddChild() = 0;
    // The sort key of a type's group node among the top-level nodes.
    virtual int Order() const = 0;
    virtual void SetOrder(int Order) = 0;
};
