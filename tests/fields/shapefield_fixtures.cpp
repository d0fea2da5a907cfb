// Frame and line field tests: a plain field shadow, installed for the whole test program.
#include "document/fieldbase/feldschattenbasis.h"
#include "foundation/filer.h"

#include <gtest/gtest.h>

namespace {

// No shadow: its record is one Integer kind.
class PlainSchatten : public TFeldSchattenBasis {
public:
    int Art() const override { return FArt; }
    void Assign(const TFeldSchattenBasis& Source) override { FArt = Source.Art(); }
    void Read(TReader& Reader) override { FArt = Reader.ReadInteger(); }
    void Write(TWriter& Writer) const override { Writer.WriteInteger(int32_t(FArt)); }
    void Paint(TMyGraphics&, const TGPGraphicsPath&, float) const override {}

private:
    int FArt = 0;
};

class ShadowEnvironment : public ::testing::Environment {
public:
    void SetUp() override { SetFeldSchattenFactory([] { return std::make_unique<PlainSchatten>(); }); }
    void TearDown() override { SetFeldSchattenFactory(nullptr); }
};

[[maybe_unused]] ::testing::Environment* const shadowEnvironment =
    ::testing::AddGlobalTestEnvironment(new ShadowEnvironment);

} // namespace
