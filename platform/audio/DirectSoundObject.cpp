/*
 * Creates the DirectSound device and hands out its buffers. DirectSoundCreate opens the shared
 * output and builds a device on its mixer, while CreateDirectSoundOn builds one on a given mixer
 * with no output to release. Buffers keep their device referenced, so the output stays acquired
 * until the program has released both the device and its last buffer.
 */
#include "platform/audio/DirectSoundObject.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/DirectSoundBufferObject.h"
#include "platform/audio/SDLAudioOutput.h"

namespace Platform
{

namespace
{

// The device's buffers are all of this class.
DirectSoundBufferObject* OwnBuffer(IDirectSoundBuffer* buffer)
{
    // The cast is unchecked, so the pointer must come from CreateSoundBuffer or
    // DuplicateSoundBuffer.
    return static_cast<DirectSoundBufferObject*>(buffer);
}

} // namespace

DirectSoundObject* DirectSoundObject::Create(AudioMixer& mixer, SDLAudioOutput* output)
{
    return new DirectSoundObject(mixer, output);
}

DirectSoundObject::~DirectSoundObject()
{
    // Balances the Acquire in DirectSoundCreate; a device made on a bare mixer has no output.
    if (mOutput != nullptr)
    {
        mOutput->Release();
    }
}

HRESULT DirectSoundObject::QueryInterface(REFIID, void** object)
{
    if (object != nullptr)
    {
        *object = nullptr;
    }
    return E_NOINTERFACE;
}

HRESULT DirectSoundObject::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer,
                                             IUnknown* outer)
{
    if (buffer == nullptr || desc == nullptr)
    {
        return DSERR_INVALIDPARAM;
    }
    *buffer = nullptr;
    if (outer != nullptr)
    {
        return CLASS_E_NOAGGREGATION;
    }
    // Handled before the format and size checks, because a primary buffer is created without using
    // either.
    if ((desc->dwFlags & DSBCAPS_PRIMARYBUFFER) != 0)
    {
        *buffer = DirectSoundBufferObject::CreatePrimary(*this);
        return DS_OK;
    }
    if (desc->lpwfxFormat == nullptr || desc->dwBufferBytes == 0)
    {
        return DSERR_INVALIDPARAM;
    }
    *buffer = DirectSoundBufferObject::Create(*this, *desc->lpwfxFormat, desc->dwBufferBytes);
    return *buffer != nullptr ? DS_OK : DSERR_BADFORMAT;
}

HRESULT DirectSoundObject::DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate)
{
    if (original == nullptr || duplicate == nullptr)
    {
        return DSERR_INVALIDPARAM;
    }
    *duplicate = OwnBuffer(original)->Duplicate();
    // Duplicate gives null for a primary buffer, which has no samples to share.
    return *duplicate != nullptr ? DS_OK : DSERR_INVALIDCALL;
}

HRESULT DirectSoundObject::SetCooperativeLevel(HWND, DWORD level)
{
    return level == DSSCL_NORMAL || level == DSSCL_PRIORITY ? DS_OK : DSERR_INVALIDPARAM;
}

HRESULT DirectSoundObject::GetMasterVolume(double* volume)
{
    if (volume == nullptr)
    {
        return DSERR_INVALIDPARAM;
    }
    *volume = mMixer.GetGain();
    return DS_OK;
}

HRESULT DirectSoundObject::SetMasterVolume(double volume)
{
    // The gain belongs to the mixer, so it affects everything played through it, not just this
    // device's buffers.
    mMixer.SetGain(float(volume));
    return DS_OK;
}

HRESULT CreateDirectSoundOn(AudioMixer& mixer, IDirectSound** directSound)
{
    if (directSound == nullptr)
    {
        return DSERR_INVALIDPARAM;
    }
    *directSound = DirectSoundObject::Create(mixer, nullptr);
    return DS_OK;
}

} // namespace Platform

HRESULT DirectSoundCreate(GUID*, IDirectSound** directSound, IUnknown* outer)
{
    if (directSound == nullptr)
    {
        return DSERR_INVALIDPARAM;
    }
    *directSound = nullptr;
    if (outer != nullptr)
    {
        return CLASS_E_NOAGGREGATION;
    }
    Platform::SDLAudioOutput& output = Platform::SDLAudioOutput::Get();
    // EnsureAudio must come first, as Acquire cannot open the device until SDL's audio subsystem
    // is initialized. On failure no use of the output is held and the caller's pointer stays null.
    if (!Platform::EnsureAudio() || !output.Acquire())
    {
        return DSERR_NODRIVER;
    }
    *directSound = Platform::DirectSoundObject::Create(output.GetMixer(), &output);
    return DS_OK;
}
