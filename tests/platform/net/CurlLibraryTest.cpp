// libcurl opened on the first request: the query escape made without it
// against libcurl's own, and requests that fail cleanly, with one line on
// stderr, when the library or its functions are missing.

#include "platform/net/CurlLibrary.h"

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/net/HttpGet.h"
#include "platform/net/TcpConnection.h"
#include "tests/support/ScopedEnv.h"

namespace
{

TEST(CurlLibraryTest, TheEscapeMatchesLibcurlsForEveryByte)
{
    void* const library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using EscapeFn = char* (*)(void*, const char*, int);
    using FreeFn = void (*)(void*);
    const auto curlEscape = reinterpret_cast<EscapeFn>(dlsym(library, "curl_easy_escape"));
    const auto curlFree = reinterpret_cast<FreeFn>(dlsym(library, "curl_free"));
    ASSERT_NE(curlEscape, nullptr);
    ASSERT_NE(curlFree, nullptr);

    std::string every;
    for (int byte = 1; byte < 256; ++byte)
    {
        every += static_cast<char>(byte);
    }
    std::vector<std::string> texts = {"", "Kim Lee", "a&b=c#d?e/f+g%h", every};
    for (const char byte : every)
    {
        texts.emplace_back(1, byte);
    }
    for (const std::string& text : texts)
    {
        char* const expected = curlEscape(nullptr, text.c_str(), 0);
        ASSERT_NE(expected, nullptr);
        std::string ours = "left over";
        EXPECT_TRUE(HttpGet::Escape(text.c_str(), &ours));
        EXPECT_EQ(ours, expected) << static_cast<int>(static_cast<unsigned char>(text.empty() ? 0 : text[0]));
        curlFree(expected);
    }
    dlclose(library);
}

size_t CountWrites(char*, size_t size, size_t count, void* calls)
{
    ++*static_cast<int*>(calls);
    return size * count;
}

// In a fresh process: a GET hears nothing and a connection gets no socket,
// each time, and building a query still works. Exits 0 when all held.
int RequestsWithoutTheLibrary()
{
    int writes = 0;
    int faults = 0;
    for (int round = 0; round < 2; ++round)
    {
        HttpGet get("http://127.0.0.1:9/", "test", 1000);
        get.SetWriter(CountWrites, &writes);
        get.Perform();
        const std::atomic<bool> stop{false};
        TcpConnection connection(&stop);
        faults += connection.Connect("127.0.0.1", 9) == TcpConnection::Status::SocketFailed ? 0 : 1;
    }
    std::string escaped;
    faults += HttpGet::Escape("a b", &escaped) && escaped == "a%20b" ? 0 : 1;
    faults += CurlLibrary::Get() == nullptr ? 0 : 1;
    return writes + faults;
}

int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    {
        ++count;
    }
    return count;
}

TEST(CurlLibraryTest, WithoutTheLibraryOrItsFunctionsEveryRequestFailsAndSaysSoOnce)
{
    const struct
    {
        const char* file;
        const char* said;
    } cases[] = {
        {"/nonexistent/libcurl.so.4", "net: cannot open /nonexistent/libcurl.so.4"},
        // A library that opens but has none of curl's functions.
        {"libm.so.6", "net: libm.so.6 has no curl_global_init"},
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        const ScopedEnv library("KESTROVA_CURL_LIBRARY", c.file);
        const std::string said = c.said;
        EXPECT_EXIT(std::_Exit(RequestsWithoutTheLibrary()), ::testing::ExitedWithCode(0),
                    ::testing::Truly(
                        [said](const std::string& err) {
                            return Occurrences(err, said) == 1 &&
                                   Occurrences(err, "network requests will fail") == 1;
                        }));
    }
}

} // namespace
