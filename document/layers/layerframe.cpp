// The factory of layer frames.
#include "document/layers/layerframe.h"

namespace {

TLayerFrameFactory& factory()
{
    static TLayerFrameFactory f;
    return f;
}

} // namespace

void SetLayerFrameFactory(TLayerFrameFactory Factory)
{
    factory() = std::move(Factory);
}

std::unique_ptr<TLayerFrameBasis> CreateLayerFrame()
{
    return factory() ? factory()() : nullptr;
}
