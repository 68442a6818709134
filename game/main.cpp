// Until the game is built, the program shows what the build holds so far.
#include <cstdio>

int main()
{
    std::printf("Kestrova: the game is not built yet.\n");
    return 0;
}
