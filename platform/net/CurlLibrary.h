#pragma once
// libcurl, opened the first time a request needs it rather than by the loader
// at start-up: most runs never touch the network, and the library brings two
// dozen others with it. The one place that names its file.

#include <curl/curl.h>

struct CurlLibrary
{
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_perform) easyPerform;
    decltype(&curl_easy_getinfo) easyGetinfo;
    decltype(&curl_easy_send) easySend;
    decltype(&curl_easy_recv) easyRecv;

    // The functions, ready for use, or null when the library, one of its
    // functions or its global set-up is missing (said once on stderr). The
    // first call, from any thread, opens it; the rest wait for that one.
    static const CurlLibrary* Get();
};
