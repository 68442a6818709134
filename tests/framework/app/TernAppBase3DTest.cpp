// The shell's 3D switch: the stored choice against the 3D test's verdict.

#include <gtest/gtest.h>

#include "framework/app/TernAppBase.h"
#include "framework/display/D3DTester.h"
#include "framework/display/DDInterface.h"
#include "platform/ddraw/DDrawHardware.h"
#include "platform/win32/internal/MessagePump.h"
#include "tests/framework/app/StartupFixture.h"
#include "tests/support/FakeClock.h"

namespace Tern
{
namespace
{

// A fresh verdict drops the stored choice, made without it; a verdict taken
// from the registry leaves the choice alone.
TEST_F(StartupTest, AFreshThreeDVerdictErasesTheStoredChoice)
{
    Platform::ScopedDDrawHardware hardware;
    Platform::ScopedFakeClock clock;
    for (const bool fresh : {true, false})
    {
        SCOPED_TRACE(fresh ? "fresh verdict" : "stored verdict");
        Platform::ResetMessageQueue();
        StartupApp app("KestrovaStartup3DTest");
        app.mForce3DTest = true;
        ASSERT_TRUE(app.RegistryWriteBoolean("Is3D", false));
        app.Init();
        ASSERT_NE(nullptr, app.mDDInterface);
        ASSERT_NE(nullptr, app.mDDInterface->mD3DTester);
        EXPECT_EQ(fresh, app.mDDInterface->mD3DTester->mFirstRun);
        bool stored = true;
        EXPECT_EQ(!fresh, app.RegistryReadBoolean("Is3D", &stored));
    }
}

} // namespace
} // namespace Tern
