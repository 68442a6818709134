/*
 * Returns the content folder's path, taken from KRV_CONTENT_DIR.
 */
#include "tests/support/ContentDir.h"

namespace TestSupport
{

std::string ContentDir()
{
    return KRV_CONTENT_DIR;
}

} // namespace TestSupport
