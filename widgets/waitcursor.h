// The hourglass cursor for a scope, put back also when the scope is left by a failure.
#pragma once

#include <QGuiApplication>

struct THourGlass {
    THourGlass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~THourGlass() { QGuiApplication::restoreOverrideCursor(); }
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;
};
