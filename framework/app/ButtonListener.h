#pragma once

namespace Tern
{

// What a push button reports, each call keyed by the button's id. Every body
// is empty but OnButtonPressedCount, which passes the press on.
class ButtonListener
{
public:
    virtual void OnButtonEnter(int id) { (void)id; }
    virtual void OnButtonLeave(int id) { (void)id; }
    virtual void OnButtonMouseMove(int id, int x, int y)
    {
        (void)id;
        (void)x;
        (void)y;
    }
    // clickCount is the widget manager's signed count: 1 left, 2 left double,
    // -1 right, -2 right double, 3 middle.
    virtual void OnButtonPressedCount(int id, int clickCount)
    {
        (void)clickCount;
        OnButtonPressed(id);
    }
    virtual void OnButtonPressed(int id) { (void)id; }
    virtual void OnButtonClicked(int id) { (void)id; }
    virtual void OnButtonHeldTick(int id) { (void)id; }

protected:
    virtual ~ButtonListener() {}
};

} // namespace Tern
