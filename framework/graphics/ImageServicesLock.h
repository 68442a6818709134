#pragma once

namespace Tern
{

class CritSect;
class ImageServices;

// Holds the display lock of the services an image was made with, for as long
// as it lives. The application walks all live images under that lock from the
// main thread while the loading thread builds its own, so every change to an
// image's picture or its derived forms takes it too. An image made without
// services is in no walk and needs no lock.
class ImageServicesLock
{
public:
    explicit ImageServicesLock(ImageServices* services);
    ~ImageServicesLock();

    ImageServicesLock(const ImageServicesLock&) = delete;
    ImageServicesLock& operator=(const ImageServicesLock&) = delete;

private:
    // The section entered, left by the destructor even if the services'
    // lock has moved meanwhile.
    CritSect* mCritSect;
};

} // namespace Tern
