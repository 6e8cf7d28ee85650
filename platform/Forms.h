#pragma once
// The program's list of loaded windows, in the order they were loaded: the main window at
// index 0, then every document window and dialog as it loads. A window leaves it when it unloads.
#include <QList>
#include <QWidget>

namespace Forms {
void Loaded(QWidget* window);
void Unloaded(QWidget* window);
QList<QWidget*> All();
int Count();
}  // namespace Forms
