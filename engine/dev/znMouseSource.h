#pragma once
// Where znDev learns the mouse position: the widget manager's last seen
// position once the application is up; tests supply their own.

class znMouseSource
{
public:
    virtual ~znMouseSource() {}

    // y is -1 when the mouse is not over the window.
    virtual void GetMousePos(int& x, int& y) = 0;
};
