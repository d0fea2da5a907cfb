// Loads the network module beside the program, so that Qt Network and its Kerberos and proxy libraries stay out of
// the program's start.
#include "app/network/netloader.h"

#include "app/network/netapi.h"
#include "platform/loadedlibrary.h"

#include <QCoreApplication>
#include <QDir>

namespace {

struct TNetModuleApi {
    TNetModule* Module = nullptr;
};

TLoadedLibrary<TNetModuleApi>& netLibrary()
{
    // Never destroyed: the module's objects may be in use until the very end.
    static auto* library = new TLoadedLibrary<TNetModuleApi>(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(FWK_NET_MODULE_FILE)),
        [](QLibrary& Library, TNetModuleApi& Api) {
            TNetModuleEntry entry = nullptr;
            if (!ResolveFunction(Library, entry, FWK_NET_MODULE_ENTRY))
                return false;
            Api.Module = entry();
            return Api.Module != nullptr;
        },
        QLibrary::PreventUnloadHint);
    return *library;
}

} // namespace

TNetModule* NetModule()
{
    const TNetModuleApi* api = netLibrary().Api();
    return api ? api->Module : nullptr;
}

QString NetModuleMissingText()
{
    return netLibrary().MissingText();
}

void SetNetModuleForTesting(const QString& FileName)
{
    netLibrary().SetFileName(FileName);
}
