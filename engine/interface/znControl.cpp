/*
 * Stores control names cut to a fixed buffer, compares them without case and picks the layer a
 * control draws into.
 */
#include "engine/interface/znControl.h"

#include <cstdio>
#include <cstring>

#include "engine/interface/znInterface.h"
#include "framework/app/StringUtils.h"

void znControl::SetName(const char* name)
{
    snprintf(mName, sizeof(mName), "%s", name != nullptr ? name : "");
}

bool znControl::HasName(const char* name) const
{
    // Equal lengths and a match at position 0 together mean equality; "play" does not match
    // "player".
    return name != nullptr && strlen(name) == strlen(mName) && Tern::FindNoCase(mName, name) == 0;
}

bool znControl::NameContains(const char* part) const
{
    return Tern::FindNoCase(mName, part) >= 0;
}

znLayer& znControl::Layer(bool front)
{
    return front ? gInterface.mFront : gInterface.mBack;
}
