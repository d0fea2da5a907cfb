// The factory through which fields get their shadow.
#include "document/fieldbase/feldschattenbasis.h"

#include <stdexcept>

namespace {
TFeldSchattenFactory& shadowFactory()
{
    // Built on the first call, so a factory can be installed even while other files' statics are
    // initialising.
    static TFeldSchattenFactory f;
    return f;
}
} // namespace

void SetFeldSchattenFactory(TFeldSchattenFactory Factory)
{
    shadowFactory() = std::move(Factory);
}

std::unique_ptr<TFeldSchattenBasis> CreateFeldSchatten()
{
    // Before any install the std::function is empty, and calling it would throw
    // std::bad_function_call.
    if (!shadowFactory())
        throw std::logic_error("no field shadow factory installed");
    auto schatten = shadowFactory()();
    // Callers can therefore use the result without a null check.
    if (!schatten)
        throw std::logic_error("the field shadow factory made no shadow");
    return schatten;
}
