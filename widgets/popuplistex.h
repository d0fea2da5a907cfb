// Tells the active form when a popup menu opens and closes, as menu-loop messages did.
#pragma once

#include <QEvent>

// Event types the active form receives: the menu closed, a menu loop began, a menu loop ended.
constexpr QEvent::Type UM_POPUPMENUCLOSED = QEvent::Type(2300);
constexpr QEvent::Type UM_POPUPMENUENTER = QEvent::Type(2301);
constexpr QEvent::Type UM_POPUPMENUEXIT = QEvent::Type(2302);

// Installs the application-wide watcher of popup menus (once; later calls do nothing).
void InstallPopupListEx();
