// The registration of the choosers the picture source reaches.
#include "editors/imagesource/imagesourceservices.h"

namespace {
TImageSourceServices* gImageSourceServices = nullptr;
}

void SetImageSourceServices(TImageSourceServices* Services)
{
    gImageSourceServices = Services;
}

TImageSourceServices* ImageSourceServices()
{
    return gImageSourceServices;
}
