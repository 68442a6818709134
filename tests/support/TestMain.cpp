#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Every test runs headless, whoever starts it (ctest, a debugger, by hand).
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Faults stay the sanitizers' to report; the crash tests install the handler.
    setenv("KESTROVA_NO_CRASH_REPORT", "1", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
