#pragma once
// Lets tests and headless runs put their own presenter in front of the one
// chosen from the environment.

#include "platform/ddraw/Presenter.h"

namespace Platform
{

// Installs a presenter; null goes back to the one chosen from the
// environment. The caller keeps it alive while it is installed.
void SetPresenter(Presenter* presenter);
// The installed presenter, or null when the environment's is in use.
Presenter* GetInstalledPresenter();

} // namespace Platform
