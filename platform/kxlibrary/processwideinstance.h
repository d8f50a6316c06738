#pragma once

#include <QMutex>

// The one object of a class for the whole process, made at its first use and deleted by
// release (after which the next use makes a new one). The class keeps its constructor and
// destructor private and names ProcessWideInstance<Class> a friend.
template <typename T>
class ProcessWideInstance
{
public:
    static T *get()
    {
        QMutexLocker locker(&mutex());
        if (!object())
            object() = new T;
        return object();
    }

    static void release()
    {
        QMutexLocker locker(&mutex());
        delete object();
        object() = nullptr;
    }

private:
    static QMutex &mutex()
    {
        static QMutex instanceMutex;
        return instanceMutex;
    }
    static T *&object()
    {
        static T *instance = nullptr;
        return instance;
    }
};
