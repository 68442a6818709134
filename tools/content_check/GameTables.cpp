/*
 * Searches the header's constant tables from the top; the pointers returned lead into those
 * tables, so they stay valid and are not to be freed.
 */
#include "tools/content_check/GameTables.h"

#include <sstream>

namespace GameTables
{

bool Handles(Owner owner, const std::string& code)
{
    for (const OwnerCodes& handled : HANDLED_CODES)
    {
        std::istringstream codes(handled.codes);
        std::string one;
        // Compares whole words, so "quit" does not match "quityes". NOBODY has no row and handles
        // nothing.
        while (handled.owner == owner && codes >> one)
        {
            if (one == code)
            {
                return true;
            }
        }
    }
    return false;
}

const ScreenFile* DialogNamed(const std::string& name)
{
    for (const ScreenFile& dialog : DIALOGS)
    {
        if (name == dialog.name)
        {
            return &dialog;
        }
    }
    return nullptr;
}

const InterfaceFile* InterfaceNamed(const std::string& name)
{
    for (const InterfaceFile& itf : INTERFACES)
    {
        if (name == itf.name)
        {
            return &itf;
        }
    }
    return nullptr;
}

} // namespace GameTables
