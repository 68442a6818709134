#pragma once
// What one page shows beyond its screen's background and buttons. The base
// shows nothing more: the screen pages.

class znLayer;

class PageView
{
public:
    virtual ~PageView() {}
    virtual void Start() {}
    virtual void Refresh(float dt) { (void)dt; }
    virtual void Draw(znLayer& layer) { (void)layer; }
    virtual void Stop() {}
};
