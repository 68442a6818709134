#pragma once

struct znNetReply;

class znNetListener
{
public:
    virtual ~znNetListener() {}

    // On the main thread, once per request, from znNet::Refresh.
    virtual void OnReply(znNetReply* reply) = 0;
};
