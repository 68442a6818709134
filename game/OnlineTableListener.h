#pragma once

class OnlineTableListener
{
public:
    virtual ~OnlineTableListener() {}

    // The server's list has just replaced the store's online table.
    virtual void OnOnlineTableFilled() = 0;
};
