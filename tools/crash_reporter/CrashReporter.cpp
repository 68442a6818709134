// crash_reporter: reads what the crashed program sends down its standard
// input until the pipe closes, then shows the report and offers to send it.
// Exit status 0 when the report was sent, 1 when not, 2 for a message it
// cannot read.

#include <iostream>
#include <iterator>
#include <string>

#include "framework/app/CrashMessage.h"
#include "framework/app/CrashReporterFlow.h"

int main()
{
    const std::string bytes((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    Tern::CrashMessage message;
    if (!message.Decode(bytes))
    {
        std::cerr << "crash_reporter: the crashed program's message is incomplete\n";
        return 2;
    }
    Tern::CrashReporterFlow flow(message);
    return flow.Run() ? 0 : 1;
}
