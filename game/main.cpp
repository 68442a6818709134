// Until the game is built, the program says so in a message box (on the
// terminal when there is no display) and ends.
#include "platform/win32/MessageBox.h"

int main()
{
    MessageBoxA(nullptr,
                "Kestrova is still being built: this build holds the platform layer and the "
                "framework's small services, but no game yet.",
                "Kestrova", MB_OK | MB_ICONINFORMATION);
    return 0;
}
