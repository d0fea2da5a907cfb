// The layout fixture with the program's own panel section: every layout the fuzz tests write is one FWK5_Main
// opens, and every layout they read goes through the program's panel reader.
#pragma once

#include "app/fwkfieldprops.h"
#include "tests/common/layout_fixture.h"

using TProgramLayoutFixture = TLayoutFixtureWith<TFWKFieldProps>;
