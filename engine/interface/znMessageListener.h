#pragma once
// Where interface controls send their codes: the control's name and the value
// given when the control was made.

class znMessageListener
{
public:
    virtual ~znMessageListener() {}

    // For screen buttons and menu items, true lets the screen close.
    virtual bool OnMessage(const char* name, int value) = 0;
};
