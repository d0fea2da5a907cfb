// The program's resource pictures: made on first use under a lock, as the preview thread asks for them too.
#include "foundation/resources.h"

#include "foundation/errors.h"

#include <QFile>
#include <QIcon>
#include <QMutex>
#include <QPixmap>

#include <map>

namespace {

// Made is kept apart from Picture because a maker may return a null image; that result counts as
// made too, so the maker is not run again on each lookup.
struct TEntry {
    TResourceMaker Maker;
    QImage Picture;
    bool Made = false;
};

// A function-local static exists from its first use, so registering works even during static
// initialisation. The mutex is not recursive.
QMutex& lock()
{
    static QMutex mutex;
    return mutex;
}

std::map<QString, TEntry>& named()
{
    static std::map<QString, TEntry> entries;
    return entries;
}

std::map<int, TEntry>& numbered()
{
    static std::map<int, TEntry> entries;
    return entries;
}

// The maker runs with the lock held, so two threads never make the same picture twice, but a maker
// must not itself look up or register a resource: it would wait for its own lock. If it throws,
// Made stays false and the next lookup tries again.
template <typename Map, typename Key>
QImage find(Map& Entries, const Key& K)
{
    QMutexLocker locker(&lock());
    auto it = Entries.find(K);
    if (it == Entries.end())
        return {};
    TEntry& entry = it->second;
    if (!entry.Made) {
        entry.Picture = entry.Maker ? entry.Maker() : QImage();
        entry.Made = true;
    }
    return entry.Picture;
}

} // namespace

void RegisterResource(const QString& Name, TResourceMaker Maker)
{
    QMutexLocker locker(&lock());
    // Replacing the whole entry drops a picture already made, so the next lookup runs the new
    // maker; images handed out earlier stay valid.
    named()[Name.toUpper()] = TEntry{std::move(Maker), {}, false};
}

void RegisterResource(int ID, TResourceMaker Maker)
{
    QMutexLocker locker(&lock());
    numbered()[ID] = TEntry{std::move(Maker), {}, false};
}

void ClearResources()
{
    QMutexLocker locker(&lock());
    named().clear();
    numbered().clear();
}

QImage FindResource(const QString& Name)
{
    return find(named(), Name.toUpper());
}

QImage FindResource(int ID)
{
    return find(numbered(), ID);
}

QImage LoadResourcePicture(const QString& Name)
{
    QImage picture = FindResource(Name);
    // The file path takes Name as written, whereas registered names are matched in upper case.
    if (picture.isNull() && QFile::exists(QStringLiteral(":/") + Name))
        picture.load(QStringLiteral(":/") + Name);
    // Also reached when the file exists but cannot be decoded.
    if (picture.isNull())
        throw EResNotFound(errmsg::ResourceNotFound().arg(Name));
    return picture;
}

void LoadIconFromResource(QIcon& Icon, const QString& ResName)
{
    // Icon is assigned last, so it keeps its old value when the load throws. QPixmap needs the GUI
    // application, so call this on the GUI thread.
    Icon = QIcon(QPixmap::fromImage(LoadResourcePicture(ResName)));
}
