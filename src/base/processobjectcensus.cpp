/*
 * Takes both counts afresh on each call, one from the C library's allocator and one from the
 * application's object tree.
 */
#include "base/processobjectcensus.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Qix {

qint64 ProcessObjectCensus::bytesInUse() const
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    // Blocks that malloc maps separately are counted in hblkhd, not in uordblks, so the two are
    // added.
    return qint64(info.uordblks + info.hblkhd);
#else
    return 0;
#endif
}

QStringList ProcessObjectCensus::liveObjectClassNames() const
{
    QStringList names;
    QObject *app = QCoreApplication::instance();
    if (!app)
        return names;
    // findChildren leaves out the object it is called on, so the application object is added here.
    names << QString::fromLatin1(app->metaObject()->className());
    const QList<QObject *> all = app->findChildren<QObject *>();
    for (const QObject *object : all)
        names << QString::fromLatin1(object->metaObject()->className());
    return names;
}

} // namespace Qix
