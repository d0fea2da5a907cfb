// Menus and menu items that help-file macros add to a viewer window's menu bar.
#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;

namespace helpviewer {

class TMacroCalls;
class TMacroMItems;

enum TItemType { itIsItem = 0, itHasItems = 1 };

class TMacroMItem {
public:
    TMacroMItem(TMacroMItems& parent, TItemType type, const QString& id);
    ~TMacroMItem();

    TItemType ItemType() const { return FItemType; }
    const QString& ID() const { return FID; }
    TMacroMItem* ParentItem() const { return FParentItem; }
    // The entry in the menu bar or its menu: the item's action, or the menu's own action.
    QAction* MenuItem() const { return FMenuItem; }
    QMenu* Menu() const { return FMenu; }
    const std::vector<TMacroMItem*>& Items() const { return FItems; }

    void AddItem(TMacroMItem* item);
    void SetChecked(bool value);
    void SetEnabled(bool value);
    void SetMacro(TMacroCalls* macro);
    // Bits 3 (both set) disable, bit 8 checks; 0 or less changes nothing.
    void SetState(int value);

private:
    friend class TMacroMItems;
    TMacroMItems& FParent;
    TItemType FItemType;
    QString FID;
    TMacroMItem* FParentItem = nullptr;
    QPointer<QAction> FMenuItem;
    QPointer<QMenu> FMenu;
    std::vector<TMacroMItem*> FItems;
    QMetaObject::Connection FClick;
};

class TMacroMItems {
public:
    explicit TMacroMItems(QMainWindow& parent);
    ~TMacroMItems();

    // False when an item with that identifier exists already.
    bool AddNewItem(TMacroMItem* parent, const QString& menuID, const QString& caption, int position, int state,
                    TMacroCalls* macro);
    // A top-level menu in the window's menu bar; false when a menu with that identifier exists.
    bool AddNewSubMenu(const QString& menuID, const QString& caption, int position);
    // A menu inside the menu Parent.
    bool AddNewSubMenu(TMacroMItem* parent, const QString& menuID, const QString& caption, int position, int state);
    TMacroMItem* FindMacroMItem(const QString& itemID) const;
    TMacroMItem* FindMacroMenu(const QString& menuID) const;
    void DeleteMacroMItem(TMacroMItem* item);
    // Removes every menu and item that macros added.
    void ResetMacroMenu();
    void Clear();
    int Count() const { return int(FItems.size()); }
    QMainWindow& Window() const { return FParent; }

private:
    TMacroMItem* find(TItemType type, const QString& id) const;

    QMainWindow& FParent;
    std::vector<std::unique_ptr<TMacroMItem>> FItems;
};

} // namespace helpviewer
