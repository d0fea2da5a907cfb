// The program's resources: pictures it draws itself, kept under a name or a number and made on first use.
#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QIcon;

using TResourceMaker = std::function<QImage()>;

// Registers (or replaces) the picture of a name (compared without regard to case) or a number.
void RegisterResource(const QString& Name, TResourceMaker Maker);
void RegisterResource(int ID, TResourceMaker Maker);
// Forgets every registered picture (the program's end).
void ClearResources();

// The picture, made once; a null picture when the program has none of that name or number. Safe on any thread.
QImage FindResource(const QString& Name);
QImage FindResource(int ID);
// A registered picture or a Qt resource file (":/" + name); raises EResNotFound when neither exists.
QImage LoadResourcePicture(const QString& Name);

// The icon of the resource of that name; raises EResNotFound when the program has none.
void LoadIconFromResource(QIcon& Icon, const QString& ResName);
