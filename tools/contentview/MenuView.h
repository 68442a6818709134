#pragma once
// The main menu's texts over its picture: four lines of the statistics
// ticker and the greeting.

#include "tools/contentview/PageView.h"

class MenuView : public PageView
{
public:
    void Draw(znLayer& layer) override;
};
