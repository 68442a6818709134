#pragma once
// Makes the view of a page from its kind.

#include <memory>

#include "tools/contentview/PageTable.h"
#include "tools/contentview/PageView.h"

class znMessageListener;

class PageViews
{
public:
    static std::unique_ptr<PageView> Make(const PageInfo& info, znMessageListener* listener);
};
