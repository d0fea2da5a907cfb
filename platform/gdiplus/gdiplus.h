// The whole GDI+-shaped drawing layer in one include.
#pragma once

#include "platform/colors.h"
#include "platform/gdiplus/gpbitmap.h"
#include "platform/gdiplus/gpbrush.h"
#include "platform/gdiplus/gpgradientbrush.h"
#include "platform/gdiplus/gpgraphics.h"
#include "platform/gdiplus/gphatchbrush.h"
#include "platform/gdiplus/gpimageattributes.h"
#include "platform/gdiplus/gpmatrix.h"
#include "platform/gdiplus/gppath.h"
#include "platform/gdiplus/gppen.h"
#include "platform/gdiplus/gpregion.h"
#include "platform/gdiplus/gpscreen.h"
#include "platform/gdiplus/gpstringformat.h"
#include "platform/gdiplus/gptexturebrush.h"
#include "platform/gdiplus/gptypes.h"
