// A shared library loaded when it is first needed instead of linked, so that the program starts without it: its
// functions are looked up once, under a lock, into a table of pointers. A missing library or function leaves no
// table, and the caller says so in its own words.
#pragma once

#include <QDir>
#include <QLibrary>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// Looks Name up in Library into Function; false when the library lacks it.
template <typename TFunction>
bool ResolveFunction(QLibrary& Library, TFunction& Function, const char* Name)
{
    Function = reinterpret_cast<TFunction>(Library.resolve(Name));
    return Function != nullptr;
}

// A function table from an X-macro list of the library's functions: FWK_API_MEMBER declares a member per function
// (inside the table's struct), FWK_API_RESOLVE looks each up (inside a resolver with QLibrary& Library, the table
// Api and bool complete, which ends false when one is missing).
#define FWK_API_MEMBER(name) decltype(&::name) name = nullptr;
#define FWK_API_RESOLVE(name) complete = ResolveFunction(Library, Api.name, #name) && complete;

template <typename TApi>
class TLoadedLibrary {
public:
    // Resolve fills the table from the loaded library and may set the library up; false when something is missing.
    using TResolver = std::function<bool(QLibrary&, TApi&)>;

    // Hints: QLibrary's load hints (PreventUnloadHint for a library whose objects live until the program ends).
    TLoadedLibrary(QString DefaultFileName, TResolver Resolve, QLibrary::LoadHints Hints = {})
        : FDefaultFileName(std::move(DefaultFileName)), FFileName(FDefaultFileName), FResolve(std::move(Resolve)),
          FHints(Hints)
    {
    }

    // The table, loaded on the first call; nullptr when the library or one of its functions is missing. The
    // library is never unloaded: callers on other threads may be inside it at any time.
    const TApi* Api()
    {
        const std::lock_guard lock(FMutex);
        if (!FTried) {
            FTried = true;
            QLibrary library(FFileName);
            if (FHints)
                library.setLoadHints(FHints);
            auto api = std::make_unique<TApi>();
            if (library.load() && FResolve(library, *api)) {
                FApi = api.get();
                FTables.push_back(std::move(api));
            }
        }
        return FApi;
    }

    QString FileName() const
    {
        const std::lock_guard lock(FMutex);
        return FFileName;
    }

    // "die Bibliothek "<file>" fehlt", for the caller's message when Api() gave nothing.
    QString MissingText() const
    {
        return QStringLiteral("die Bibliothek \"%1\" fehlt").arg(QDir::toNativeSeparators(FileName()));
    }

    // Tests: the file the next call loads ("" for the usual one). Tables handed out before stay valid.
    void SetFileName(const QString& FileName)
    {
        const std::lock_guard lock(FMutex);
        FFileName = FileName.isEmpty() ? FDefaultFileName : FileName;
        FTried = false;
        FApi = nullptr;
    }

private:
    mutable std::mutex FMutex;
    const QString FDefaultFileName;
    QString FFileName;
    const TResolver FResolve;
    const QLibrary::LoadHints FHints;
    bool FTried = false;
    const TApi* FApi = nullptr;
    std::vector<std::unique_ptr<TApi>> FTables;
};
