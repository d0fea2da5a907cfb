// A stand-in field shadow for the field tests: no shadow and an empty record, installed for every test.
#include "document/fieldbase/feldschattenbasis.h"

#include <gtest/gtest.h>

namespace {

class TNoShadow : public TFeldSchattenBasis {
public:
    int Art() const override { return 0; }
    void Assign(const TFeldSchattenBasis&) override {}
    void Read(TReader&) override {}
    void Write(TWriter&) const override {}
    void Paint(TMyGraphics&, const TGPGraphicsPath&, float) const override {}
};

class TNoShadowEnvironment : public ::testing::Environment {
public:
    void SetUp() override { SetFeldSchattenFactory([] { return std::make_unique<TNoShadow>(); }); }
    void TearDown() override { SetFeldSchattenFactory(nullptr); }
};

[[maybe_unused]] ::testing::Environment* const noShadowEnvironment =
    ::testing::AddGlobalTestEnvironment(new TNoShadowEnvironment);

} // namespace
