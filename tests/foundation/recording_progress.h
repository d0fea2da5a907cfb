// A progress service that records what the foundation code asks of it.
#pragma once

#include "foundation/services.h"

#include <QStringList>

class RecordingProgress : public TProgressService {
public:
    RecordingProgress() { SetProgressService(this); }
    ~RecordingProgress() override { SetProgressService(nullptr); }

    void InitProgress(int MaxValue) override { Calls << QStringLiteral("init %1").arg(MaxValue); }
    void OneStep() override { ++Steps; }

    QStringList Calls;
    int Steps = 0;
};
