#pragma once
// Told of the groups each cascade step found, before they explode, and when a
// combo has ended.

struct MatchGroup;

class GroupListener
{
public:
    virtual ~GroupListener() {}

    virtual void OnGroups(int count, const MatchGroup* groups) = 0;
    virtual void OnComboEnd() {}
};
