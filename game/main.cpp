// Until the game is built, the program says so in a message box (on the
// terminal when there is no display) and ends.
#include "platform/win32/MessageBox.h"

int main()
{
    MessageBoxA(nullptr,
                "Kestrova is still being built: the game is not there yet. The shell demo "
                "(shell_demo, which scripts/play.sh starts) shows what stands.",
                "Kestrova", MB_OK | MB_ICONINFORMATION);
    return 0;
}
