// Menus and menu items that help-file macros add to a viewer window's menu bar.
#include "helpviewer/viewer/macromenus.h"

#include "helpviewer/macros/macrocalls.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace helpviewer {

namespace {

// Inserts at the index; an index past the end appends.
void insertMenuAction(QWidget* target, QAction* action, int position)
{
    // The index counts all entries the target has now, the window's own included. With three
    // entries, position 1 goes before the second, while 3 or -1 lands at the end.
    const QList<QAction*> actions = target->actions();
    if (position < 0 || position >= actions.size())
        target->addAction(action);
    else
        target->insertAction(actions[position], action);
}

void applyMenuState(QAction* action, int state)
{
    if (state <= 0)
        return;
    // A positive state sets both properties at once: 3 disables and unchecks, 8 enables and
    // checks, 11 disables and checks. One of the two low bits alone leaves the action enabled.
    action->setEnabled((state & 3) != 3);
    action->setCheckable(action->isCheckable() || (state & 8) == 8);
    action->setChecked((state & 8) == 8);
}

} // namespace

TMacroMItem::TMacroMItem(TMacroMItems& parent, TItemType type, const QString& id)
    : FParent(parent), FItemType(type), FID(id)
{
}

TMacroMItem::~TMacroMItem()
{
    // Deleting the menu also destroys its own action, which empties the second pointer. Both are
    // null already when Qt or DeleteMacroMItem got there first, and deleting null does nothing.
    delete FMenu.data();
    delete FMenuItem.data();
}

void TMacroMItem::AddItem(TMacroMItem* item)
{
    // A plain link: TMacroMItems owns the item, so DeleteMacroMItem has to take it out of this
    // list before destroying it.
    FItems.push_back(item);
    item->FParentItem = this;
}

void TMacroMItem::SetChecked(bool value)
{
    if (!FMenuItem)
        return;
    FMenuItem->setCheckable(FMenuItem->isCheckable() || value);
    FMenuItem->setChecked(value);
}

void TMacroMItem::SetEnabled(bool value)
{
    if (FMenuItem)
        FMenuItem->setEnabled(value);
}

void TMacroMItem::SetMacro(TMacroCalls* macro)
{
    if (!FMenuItem)
        return;
    // The old binding goes first, so one click runs one call list; null or NoMacroCalls leaves the
    // item without any. The list is captured as a plain pointer and has to outlive the binding,
    // which also ends when the window is destroyed.
    QObject::disconnect(FClick);
    if (!macro || macro == NoMacroCalls())
        return;
    QMainWindow* window = &FParent.Window();
    FClick = QObject::connect(FMenuItem, &QAction::triggered, window, [macro, window] { macro->ExecMacros(window); });
}

void TMacroMItem::SetState(int value)
{
    if (FMenuItem)
        applyMenuState(FMenuItem, value);
}

TMacroMItems::TMacroMItems(QMainWindow& parent) : FParent(parent) {}

TMacroMItems::~TMacroMItems() = default;

TMacroMItem* TMacroMItems::find(TItemType type, const QString& id) const
{
    // The type is part of the key, so a menu and an item may share one identifier.
    for (const auto& item : FItems)
        if (item->FItemType == type && QString::compare(item->FID, id, Qt::CaseInsensitive) == 0)
            return item.get();
    return nullptr;
}

TMacroMItem* TMacroMItems::FindMacroMItem(const QString& itemID) const
{
    return find(itIsItem, itemID);
}

TMacroMItem* TMacroMItems::FindMacroMenu(const QString& menuID) const
{
    return find(itHasItems, menuID);
}

bool TMacroMItems::AddNewItem(TMacroMItem* parent, const QString& menuID, const QString& caption, int position,
                              int state, TMacroCalls* macro)
{
    if (!parent || !parent->FMenu || FindMacroMItem(menuID))
        return false;
    auto item = std::make_unique<TMacroMItem>(*this, itIsItem, menuID);
    QAction* action = new QAction(parent->FMenu);
    item->FMenuItem = action;
    // A separator takes no text, state or macro, but its identifier still counts: a second one
    // with the same identifier is refused above.
    if (caption == QStringLiteral("-") || (state & 0x800) != 0) {
        action->setSeparator(true);
    } else {
        action->setText(caption);
        applyMenuState(action, state);
        item->SetMacro(macro);
    }
    insertMenuAction(parent->FMenu, action, position);
    // Linked before the move below, which leaves the local pointer null.
    parent->AddItem(item.get());
    FItems.push_back(std::move(item));
    return true;
}

bool TMacroMItems::AddNewSubMenu(const QString& menuID, const QString& caption, int position)
{
    if (FindMacroMenu(menuID))
        return false;
    auto item = std::make_unique<TMacroMItem>(*this, itHasItems, menuID);
    QMenu* menu = new QMenu(caption, FParent.menuBar());
    item->FMenu = menu;
    // The menu's own action stands for it in the bar, so SetEnabled works on menus as it does on
    // items.
    item->FMenuItem = menu->menuAction();
    insertMenuAction(FParent.menuBar(), menu->menuAction(), position);
    FItems.push_back(std::move(item));
    return true;
}

bool TMacroMItems::AddNewSubMenu(TMacroMItem* parent, const QString& menuID, const QString& caption, int position,
                                 int state)
{
    if (!parent || !parent->FMenu || FindMacroMenu(menuID))
        return false;
    auto item = std::make_unique<TMacroMItem>(*this, itHasItems, menuID);
    QMenu* menu = new QMenu(caption, parent->FMenu);
    item->FMenu = menu;
    item->FMenuItem = menu->menuAction();
    applyMenuState(menu->menuAction(), state);
    insertMenuAction(parent->FMenu, menu->menuAction(), position);
    parent->AddItem(item.get());
    FItems.push_back(std::move(item));
    return true;
}

void TMacroMItems::DeleteMacroMItem(TMacroMItem* item)
{
    if (!item)
        return;
    // Each call takes its item out of this list, so the loop ends and no child is left pointing to
    // a destroyed parent.
    while (!item->FItems.empty())
        DeleteMacroMItem(item->FItems.front());
    // A click on this very item may still be running: the entry leaves its menu now and goes once the event is over.
    QObject::disconnect(item->FClick);
    QWidget* container = item->FParentItem ? static_cast<QWidget*>(item->FParentItem->FMenu.data())
                                           : static_cast<QWidget*>(FParent.menuBar());
    if (item->FMenuItem && container)
        container->removeAction(item->FMenuItem);
    if (item->FMenu)
        item->FMenu->deleteLater();
    else if (item->FMenuItem)
        item->FMenuItem->deleteLater();
    // Without this the destructor, run by the erase below, would delete menu and action at once
    // instead of after the event.
    item->FMenu = nullptr;
    item->FMenuItem = nullptr;
    if (TMacroMItem* parent = item->FParentItem) {
        auto& siblings = parent->FItems;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), item), siblings.end());
    }
    FItems.erase(std::remove_if(FItems.begin(), FItems.end(), [&](const auto& entry) { return entry.get() == item; }),
                 FItems.end());
}

void TMacroMItems::ResetMacroMenu()
{
    for (;;) {
        // Searched afresh each round, since deleting one menu also erases its items and submenus
        // from the list. Items can only be added to a menu, so none is left over at the end.
        auto menu =
            std::find_if(FItems.begin(), FItems.end(), [](const auto& item) { return item->FItemType == itHasItems; });
        if (menu == FItems.end())
            break;
        DeleteMacroMItem(menu->get());
    }
}

void TMacroMItems::Clear()
{
    // A parent is listed before its children, so going from the back removes the children first.
    while (!FItems.empty())
        DeleteMacroMItem(FItems.back().get());
}

} // namespace helpviewer
