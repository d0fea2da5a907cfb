// First-in-first-out queue of item pointers shared between threads.
#pragma once

#include <QList>
#include <QMutex>
#include <QMutexLocker>

// Every operation runs under one lock; the queue never owns or deletes its items, which must stay
// alive while they are queued.
template <typename T>
class TThreadFiFoList {
public:
    TThreadFiFoList() = default;
    TThreadFiFoList(const TThreadFiFoList&) = delete;
    TThreadFiFoList& operator=(const TThreadFiFoList&) = delete;

    // Appends, in order, the items not queued yet; queued ones keep their place.
    void Add(const QList<T*>& items)
    {
        QMutexLocker lock(&FLock);
        for (T* item : items)
            if (!FList.contains(item))
                FList.append(item);
    }

    // Appends one item, also when it is queued already.
    void Put(T* item)
    {
        QMutexLocker lock(&FLock);
        FList.append(item);
    }

    // The oldest item, taken out of the queue; nil when the queue is empty.
    T* Get()
    {
        QMutexLocker lock(&FLock);
        return FList.isEmpty() ? nullptr : FList.takeFirst();
    }

    // Takes out the first occurrence of the item, if any.
    void Remove(T* item)
    {
        QMutexLocker lock(&FLock);
        FList.removeOne(item);
    }

    void Clear()
    {
        QMutexLocker lock(&FLock);
        FList.clear();
    }

    int Count() const
    {
        QMutexLocker lock(&FLock);
        return int(FList.size());
    }

private:
    mutable QMutex FLock;
    QList<T*> FList;
};
