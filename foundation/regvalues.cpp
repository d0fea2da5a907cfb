// Registry values on one registry object that lives for the whole run.
#include "foundation/regvalues.h"

#include "foundation/random.h"
#include "platform/registry.h"

#include <memory>

namespace {

std::unique_ptr<TRegistry> gRegistry;
QString gProgramFilesFolder = QStringLiteral("/opt");

// The switches sit directly below the machine root ("\Status" for the options), as they always did.
const QString kBaseKey;

TRegistry& Registry()
{
    if (!gRegistry)
        gRegistry = std::make_unique<TRegistry>(TRegRootKey::HKEY_LOCAL_MACHINE);
    return *gRegistry;
}

} // namespace

QString InstallKey()
{
    return QStringLiteral("\\SOFTWARE\\T+Q Orvel\\Installation");
}

void InitRegValues()
{
    gProgramFilesFolder = QStringLiteral("/opt");
    gRegistry = std::make_unique<TRegistry>(TRegRootKey::HKEY_LOCAL_MACHINE);
    gRegistry->SetFullAccess(false);
    if (gRegistry->OpenKeyReadOnly(InstallKey())) {
        QString folder;
        gRegistry->ReadString(QStringLiteral("ProgramFilesDir"), folder);
        gProgramFilesFolder = folder; // a missing value gives an empty text, as it always did
    }
    gRegistry->SetFullAccess(true);
    ProgramRandom().Randomize();
}

void DoneRegValues()
{
    gRegistry.reset();
}

QString ProgramFilesFolder()
{
    return gProgramFilesFolder;
}

bool RegReadBool(const QString& SubKey, const QString& Name, bool Default)
{
    TRegistry& reg = Registry();
    if (!reg.OpenKey(kBaseKey + QLatin1Char('\\') + SubKey, true))
        return Default;
    int value = 0;
    if (!reg.ReadInteger(Name, value))
        return Default;
    return value != 0;
}

void RegWriteBool(const QString& SubKey, const QString& Name, bool Value)
{
    TRegistry& reg = Registry();
    reg.SetFullAccess(true);
    if (reg.OpenKey(kBaseKey + QLatin1Char('\\') + SubKey, true))
        reg.WriteInteger(Name, Value ? 1 : 0);
}
