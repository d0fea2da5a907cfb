// The application's help and beep as small services, and the help context every control may carry.
#pragma once

#include <QString>

#include <cstdint>

class QWidget;

// Shows the program's help; the help-viewer link implements it and registers itself at start.
class TAppHelpService {
public:
    virtual ~TAppHelpService() = default;
    virtual void HelpContext(int Context) = 0;
    // A topic asked for by its keyword; an empty keyword asks for nothing in particular.
    virtual void HelpKeyword(const QString& Keyword) { Q_UNUSED(Keyword) }
};

// Sounds the system's message beep of a kind (0x10 error, 0x20 question, 0x30 warning, 0x40 information,
// 0xFFFFFFFF the simple beep).
class TBeepService {
public:
    virtual ~TBeepService() = default;
    virtual void MessageBeep(uint32_t Type) = 0;
};

// Registration; nullptr removes. Without a help service help requests are dropped; without a beep service the
// desktop's own beep sounds.
void SetAppHelpService(TAppHelpService* Service);
TAppHelpService* AppHelpService();
void SetBeepService(TBeepService* Service);
TBeepService* BeepService();

void ShowHelpContext(int Context);
void ShowHelpKeyword(const QString& Keyword);
void MessageBeep(uint32_t Type);

// The help context of a control (0 = none), kept with the control itself.
void SetHelpContext(QWidget* Control, int Context);
int GetHelpContext(const QWidget* Control);
// The first non-zero help context of the control or one of its parents; 0 when none has one.
int FindHelpContext(const QWidget* Control);
