// score_server: the hi-score server the end-to-end test points the game at.
//   score_server <port file> <request log> [<name> <score>]...
// Listens on a free port of 127.0.0.1 and writes the port to the port file
// once it listens. Each request's first line goes to the log as it arrives;
// each is answered with the '+' list of the name and score pairs given, but
// an update check (a path under /version) with VERSION_REPLY.
// Ends after MAX_REQUESTS requests, LIFETIME seconds after the first, or as
// soon as the process that started it is gone, so a test that dies leaves
// no server behind. The game it serves is started after it and has loaded
// and played a while before it asks.

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/engine/net/ScriptedServer.h"

namespace
{

const int MAX_REQUESTS = 10;
const int LIFETIME = 300;
const char* const VERSION_REPLY = "+Version 2";

std::string ListReply(int count, char** pairs)
{
    std::string body = "+";
    for (int i = 0; i + 1 < count; i += 2)
    {
        body += std::string(pairs[i]) + "\n" + pairs[i + 1] + "\n";
    }
    return ScriptedServer::Ok(body);
}

bool WriteText(const char* path, const std::string& text)
{
    const std::string temporary = std::string(path) + ".part";
    FILE* const file = std::fopen(temporary.c_str(), "w");
    if (file == nullptr)
    {
        return false;
    }
    std::fputs(text.c_str(), file);
    return std::fclose(file) == 0 && std::rename(temporary.c_str(), path) == 0;
}

// Appends the first line of each request not logged yet.
void LogNew(FILE* log, const std::vector<std::string>& requests, size_t& logged)
{
    for (; logged < requests.size(); logged++)
    {
        const std::string& head = requests[logged];
        std::fprintf(log, "%s\n", head.substr(0, head.find("\r\n")).c_str());
    }
    std::fflush(log);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc % 2 == 0)
    {
        std::fputs("usage: score_server <port file> <request log> [<name> <score>]...\n", stderr);
        return 2;
    }
    FILE* const log = std::fopen(argv[2], "w");
    if (log == nullptr)
    {
        std::perror(argv[2]);
        return 1;
    }
    ScriptedServer server(ScriptedServer::Act::Reply, ListReply(argc - 3, argv + 3), MAX_REQUESTS);
    server.ReplyTo("/version", ScriptedServer::Ok(VERSION_REPLY));
    if (!WriteText(argv[1], std::to_string(server.Port()) + "\n"))
    {
        std::perror(argv[1]);
        std::fclose(log);
        return 1;
    }
    const pid_t parent = getppid();
    auto end = std::chrono::steady_clock::time_point::max();
    size_t logged = 0;
    while (!server.IsDone() && std::chrono::steady_clock::now() < end && getppid() == parent)
    {
        LogNew(log, server.Requests(), logged);
        if (logged > 0 && end == std::chrono::steady_clock::time_point::max())
        {
            end = std::chrono::steady_clock::now() + std::chrono::seconds(LIFETIME);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    LogNew(log, server.Requests(), logged);
    std::fclose(log);
    return 0;
}
