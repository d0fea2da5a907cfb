// The offscreen GUI application a fuzz entry needs for fonts and pictures; the replay test brings its own.
#pragma once

#include <QGuiApplication>

#include <cstdlib>

inline void EnsureFuzzApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance())
        return;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}
