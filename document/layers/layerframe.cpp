// The factory of layer frames.
#include "document/layers/layerframe.h"

namespace {

TLayerFrameFactory& layerFrameFactory()
{
    // Built on first use, whatever the order of static initialization.
    static TLayerFrameFactory f;
    return f;
}

} // namespace

void SetLayerFrameFactory(TLayerFrameFactory Factory)
{
    layerFrameFactory() = std::move(Factory);
}

std::unique_ptr<TLayerFrameBasis> CreateLayerFrame()
{
    // Calling an empty std::function would throw, so nil comes back.
    return layerFrameFactory() ? layerFrameFactory()() : nullptr;
}
