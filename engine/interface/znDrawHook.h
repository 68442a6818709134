#pragma once
// Drawing the owner of the interface puts under everything else of it.

class znLayer;

class znDrawHook
{
public:
    virtual ~znDrawHook() {}

    // Called first in every interface draw, with the back layer.
    virtual void OnDraw(znLayer& layer) = 0;
};
