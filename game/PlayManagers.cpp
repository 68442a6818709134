/*
 * Gives the managers pointers to each other and to the screen; these point into this one object,
 * so they hold only while it lives.
 */
#include "game/PlayManagers.h"

#include "game/PlayScreen.h"

PlayManagers::PlayManagers(PlayScreen& screen) : mTimer(screen)
{
    BoardLinks links;
    links.screen = &screen;
    links.combo = &mCombo;
    links.score = &mScore;
    // The timer and the score are linked twice, as listener and as target.
    links.clock = &mTimer;
    links.requirements = &mReqs;
    links.clockTarget = &mTimer;
    links.scoreTarget = &mScore;
    mBlocks.SetLinks(links);
    mCombo.SetLinks(&screen, &mScore);
    mScore.SetScreen(&screen);
}

void PlayManagers::PushActive()
{
    znGameObject* const managers[] = {&mBlocks, &mCombo, &mReqs, &mTimer, &mScore};
    for (znGameObject* manager : managers)
    {
        znGameObject::PushActive(manager);
    }
}
