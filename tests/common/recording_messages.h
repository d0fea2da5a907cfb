// The program's message service for tests: what it would tell the user is kept in a list.
#pragma once

#include "foundation/services.h"

#include <QStringList>

namespace fwktest {

// Registered while it lives.
class TRecordingMessages : public TUserMessageService {
public:
    TRecordingMessages() { SetUserMessageService(this); }
    ~TRecordingMessages() override { SetUserMessageService(nullptr); }
    TRecordingMessages(const TRecordingMessages&) = delete;
    TRecordingMessages& operator=(const TRecordingMessages&) = delete;
    void ShowError(const QString& Message) override { Shown.append(Message); }
    QStringList Shown;
};

} // namespace fwktest
