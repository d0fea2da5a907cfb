// The picture-field tests: the program's field shadow installed, the draft view put back.
#pragma once

#include "document/docstate.h"
#include "document/fieldbase/feldschattenbasis.h"
#include "fields/schatten/feldschatten.h"

#include <gtest/gtest.h>

namespace picturetest {

struct PictureFieldTest : ::testing::Test {
    const TPaintModeGuard paintMode;
    void SetUp() override { InstallFeldSchatten(); }
    void TearDown() override { SetFeldSchattenFactory(nullptr); }
};

} // namespace picturetest
