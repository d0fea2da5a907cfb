// Tests of the Boolean registry switches.
#include "foundation/regvalues.h"

#include "platform/registry.h"
#include "tests/foundation/sandbox.h"

namespace {

// Gives each test its own registry file inside the temporary folder, so values written by one test
// are not there for the next.
class RegValuesTest : public SandboxTest {
protected:
    void SetUp() override
    {
        // The base comes first, because Path needs the temporary folder it creates; InitRegValues
        // comes last, so that it reads from the new store.
        SandboxTest::SetUp();
        TRegistry::SetStoreFileName(Path("registry.ini"));
        InitRegValues();
    }
    void TearDown() override
    {
        // The reverse order of SetUp: the store is let go before the base deletes the folder it
        // lies in.
        DoneRegValues();
        TRegistry::SetStoreFileName(QString());
        SandboxTest::TearDown();
    }
};

TEST_F(RegValuesTest, BooleansAreIntegerValues)
{
    // Nothing is stored yet, so the default comes back, whichever it is.
    EXPECT_TRUE(RegReadBool("Status\\", "Anschnitte", true));
    EXPECT_FALSE(RegReadBool("Status\\", "Anschnitte", false));
    RegWriteBool("Status\\", "Anschnitte", false);
    EXPECT_FALSE(RegReadBool("Status\\", "Anschnitte", true));

    // Reads past the Boolean functions to see the stored form, the integer 0 for false.
    TRegistry reg(TRegRootKey::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("\\Status", false));
    int stored = -1;
    EXPECT_TRUE(reg.ReadInteger("Anschnitte", stored));
    EXPECT_EQ(stored, 0);
    reg.WriteString("AsText", "1");
    reg.WriteInteger("Two", 2);
    EXPECT_FALSE(RegReadBool("Status\\", "AsText", false)); // a string gives the default
    // Any integer but 0 should count as true; 2 shows that the test is not for 1.
    EXPECT_TRUE(RegReadBool("Status\\", "Two", false));
}

TEST_F(RegValuesTest, AnEmptyProgramFilesValueReplacesTheDefault)
{
    EXPECT_EQ(ProgramFilesFolder(), "/opt");
    TRegistry reg(TRegRootKey::HKEY_LOCAL_MACHINE);
    // The key is created but gets no value, and that is enough for the second InitRegValues to
    // replace "/opt" with an empty text.
    ASSERT_TRUE(reg.OpenKey(InstallKey(), true));
    InitRegValues();
    EXPECT_EQ(ProgramFilesFolder(), "");
}

} // namespace
