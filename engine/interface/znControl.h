#pragma once
// What every interface control has: a name compared without case, a place,
// and the hidden and disabled flags. A new control is hidden, that is free.

class znLayer;

class znControl
{
public:
    static constexpr int NAME_SIZE = 16;

    virtual ~znControl() {}

    // Copies at most NAME_SIZE - 1 characters; null = empty.
    void SetName(const char* name);
    bool HasName(const char* name) const;
    // Anywhere in the name, without case.
    bool NameContains(const char* part) const;

    // "znInterface front" or "znInterface back".
    static znLayer& Layer(bool front);

    int mX = 0;
    int mY = 0;
    char mName[NAME_SIZE] = {};
    bool mDisabled = false;
    bool mHidden = true;
};
