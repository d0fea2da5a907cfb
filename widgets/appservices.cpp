// Registration of the help and beep services and help contexts of controls.
#include "widgets/appservices.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

namespace {
// Both pointers are borrowed: nothing here deletes a service, so its owner has to register nullptr
// before destroying it.
TAppHelpService* gHelp = nullptr;
TBeepService* gBeep = nullptr;
constexpr const char* HelpContextProperty = "HelpContext";
} // namespace

void SetAppHelpService(TAppHelpService* Service)
{
    gHelp = Service;
}
TAppHelpService* AppHelpService()
{
    return gHelp;
}
void SetBeepService(TBeepService* Service)
{
    gBeep = Service;
}
TBeepService* BeepService()
{
    return gBeep;
}

void ShowHelpContext(int Context)
{
    if (gHelp)
        gHelp->HelpContext(Context);
}

void ShowHelpKeyword(const QString& Keyword)
{
    if (gHelp)
        gHelp->HelpKeyword(Keyword);
}

// The fallback beep has no kind, so Type is dropped when no service is registered.
void MessageBeep(uint32_t Type)
{
    if (gBeep)
        gBeep->MessageBeep(Type);
    else
        QApplication::beep();
}

void SetHelpContext(QWidget* Control, int Context)
{
    Control->setProperty(HelpContextProperty, Context);
}

int GetHelpContext(const QWidget* Control)
{
    // A control without the property yields an invalid QVariant, which toInt() turns into 0, the
    // value for no context.
    return Control->property(HelpContextProperty).toInt();
}

// The control's own context wins over its parents'; a null Control gives 0.
int FindHelpContext(const QWidget* Control)
{
    for (const QWidget* w = Control; w; w = w->parentWidget())
        if (const int context = GetHelpContext(w))
            return context;
    return 0;
}
