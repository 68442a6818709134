/*
 * Turns a page's kind into the object that draws what the page adds to its screen. The caller owns
 * the result and works it only through the PageView virtuals.
 */
#include "tools/contentview/PageViews.h"

#include "tools/contentview/AwardPageView.h"
#include "tools/contentview/BoardView.h"
#include "tools/contentview/CityMapView.h"
#include "tools/contentview/ContactSheetView.h"
#include "tools/contentview/DialogView.h"
#include "tools/contentview/EndView.h"
#include "tools/contentview/FontsView.h"
#include "tools/contentview/MenuView.h"
#include "tools/contentview/ParticlesView.h"
#include "tools/contentview/TutorialView.h"

std::unique_ptr<PageView> PageViews::Make(const PageInfo& info, znMessageListener* listener)
{
    switch (info.kind)
    {
    // Dialogs alone are built from the page's own data and given the listener; the other views
    // take nothing.
    case PageKind::Dialog:
        return std::make_unique<DialogView>(info, listener);
    case PageKind::MenuScreen:
        return std::make_unique<MenuView>();
    case PageKind::TutorialScreen:
        return std::make_unique<TutorialView>();
    case PageKind::EndScreen:
        return std::make_unique<EndView>();
    case PageKind::Board:
        return std::make_unique<BoardView>();
    case PageKind::CityMap:
        return std::make_unique<CityMapView>();
    case PageKind::AwardPage:
        return std::make_unique<AwardPageView>();
    case PageKind::Fonts:
        return std::make_unique<FontsView>();
    case PageKind::Particles:
        return std::make_unique<ParticlesView>();
    case PageKind::ContactSheet:
        return std::make_unique<ContactSheetView>();
    // Plain screens leave the switch for the base view, whose methods do nothing, so callers need
    // no null check. A kind without a case here would end up there too.
    case PageKind::Screen:
        break;
    }
    return std::make_unique<PageView>();
}
