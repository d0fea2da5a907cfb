// The type group nodes of the object overview tree.
#include "document/layers/inspektortree.h"

#include "document/docstate.h"
#include "document/feldinspektor.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/felderbasis.h"
#include "document/inspektornode.h"

std::array<TInspektorNodeBasis*, FeldTypeCount - 1> InspektorTypNodes{};

TInspektorNodeBasis*& InspektorTypNode(TFeldType Typ)
{
    // ftKeins has no group node; its slot stays outside the array.
    static TInspektorNodeBasis* none = nullptr;
    // The reference handed out for ftKeins is writable, so a caller may have stored a node in it;
    // clearing it on each call makes the slot read as nil again.
    if (Typ == ftKeins) {
        none = nullptr;
        return none;
    }
    return InspektorTypNodes[size_t(Typ - 1)];
}

TInspektorNodeBasis* InsertTypeNode(const QString& Text, int Order, int ImageIndex)
{
    if (!FrmFeldInspektor)
        return nullptr;
    int index = 0;
    // Stepping past equal orders puts a new node behind its equals: with orders 1, 3, 3, 5 and
    // Order 3 the loop stops at index 3, before the 5.
    while (index < FrmFeldInspektor->TopNodeCount() && FrmFeldInspektor->TopNode(index)->Order() <= Order)
        ++index;
    TInspektorNodeBasis* node = FrmFeldInspektor->InsertTopNode(index);
    node->SetOrder(Order);
    node->SetText(Text);
    node->SetImageIndex(ImageIndex, ImageIndex);
    return node;
}

void ResetTypNodes()
{
    // Only forgets the pointers; no node is removed from the tree here.
    InspektorTypNodes.fill(nullptr);
}

void ClearInspektorTree()
{
    if (Felder)
        for (int i = 0; i < Felder->Count(); ++i)
            Felder->GetFeld(i)->SetInspektorNode(nullptr);
    if (FrmFeldInspektor)
        FrmFeldInspektor->ClearTree();
}
