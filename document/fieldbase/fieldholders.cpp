// The registry of field holders and the notice that a field leaves.
#include "document/fieldbase/fieldholders.h"

#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/felderbasis.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <vector>

namespace {

// Made on first use: holders that live as long as the program (the panel's controller) go after it otherwise.
std::vector<TFieldHolder*>& holders()
{
    static std::vector<TFieldHolder*> list;
    return list;
}

} // namespace

TFieldHolder::TFieldHolder()
{
    holders().push_back(this);
}

TFieldHolder::~TFieldHolder()
{
    auto& list = holders();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool TFieldHolder::Leaves(const TFelderBasis& List, const TFeldBasis* Leaving, const TFeldBasis* Held)
{
    if (!Held)
        return false;
    if (Leaving)
        return Leaving == Held;
    return List.Find(Held->ID()) == Held;
}

void TellFieldLeaving(const TFelderBasis& List, TFeldBasis* Feld)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        return;
    // A holder's letting go may close a dialog, which takes its holder out of the list.
    const std::vector<TFieldHolder*> told = holders();
    for (TFieldHolder* holder : told) {
        const auto& now = holders();
        if (std::find(now.begin(), now.end(), holder) != now.end())
            holder->FieldLeaving(List, Feld);
    }
}
