/*
 * Keeps the program's list of loaded windows in load order. Entries are guarded pointers, so a
 * window deleted without Unloaded drops out at the next call of any function here.
 */
#include "platform/Forms.h"

#include <QPointer>

namespace {
QList<QPointer<QWidget>>& list()
{
    // QPointer becomes null when its window is deleted, and dropDeleted then removes it.
    static QList<QPointer<QWidget>> windows;
    return windows;
}

void dropDeleted()
{
    list().removeIf([](const QPointer<QWidget>& w) { return w.isNull(); });
}
}  // namespace

namespace Forms {

void Loaded(QWidget* window)
{
    dropDeleted();
    // Loading a window twice keeps one entry at its first position.
    if (!list().contains(window))
        list().append(window);
}

void Unloaded(QWidget* window)
{
    list().removeAll(window);
    dropDeleted();
}

QList<QWidget*> All()
{
    dropDeleted();
    QList<QWidget*> result;
    for (const auto& w : list())
        result.append(w.data());
    return result;
}

int Count()
{
    dropDeleted();
    return list().size();
}

}  // namespace Forms
