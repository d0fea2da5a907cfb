// Process liveness through kill(0) and the process's state in /proc.
#include "platform/process.h"

#include <QFile>

#include <cerrno>
#include <signal.h>

bool ProcessAlive(qint64 Pid)
{
    if (Pid <= 0)
        return false;
    if (::kill(pid_t(Pid), 0) != 0 && errno != EPERM)
        return false;
    // An ended child that nobody reaped yet still answers kill(0): its state in /proc says "Z" (or "X").
    QFile stat(QStringLiteral("/proc/%1/stat").arg(Pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.read(512);
    // "pid (name) S ...": the name may hold blanks and brackets, so the state follows the last ")".
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size())
        return true;
    const char state = line.at(close + 2);
    return state != 'Z' && state != 'X';
}
