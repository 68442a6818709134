/*
 * Enters the display lock on construction and leaves it on destruction; null services give a null
 * section, and both ends then do nothing.
 */
#include "framework/graphics/ImageServicesLock.h"

#include "framework/base/CritSect.h"
#include "framework/graphics/ImageServices.h"

namespace Tern
{

ImageServicesLock::ImageServicesLock(ImageServices* services)
    : mCritSect(services != nullptr ? &services->GetDisplayLock() : nullptr)
{
    if (mCritSect != nullptr)
    {
        mCritSect->Enter();
    }
}

ImageServicesLock::~ImageServicesLock()
{
    if (mCritSect != nullptr)
    {
        mCritSect->Leave();
    }
}

} // namespace Tern
