#pragma once
// The framework's music service. The game plays its music through the
// engine's audio, so nothing here plays: every operation does nothing and
// every question answers no.

#include <string>

namespace Tern
{

class MusicInterface
{
public:
    virtual ~MusicInterface() {}
    virtual bool LoadMusic(int songId, const std::string& name)
    {
        (void)songId;
        (void)name;
        return false;
    }
    virtual void PlayMusic(int songId, int offset, bool noLoop)
    {
        (void)songId;
        (void)offset;
        (void)noLoop;
    }
    virtual void StopMusic(int songId) { (void)songId; }
    virtual void StopAllMusic() {}
    virtual void SetVolume(double volume) { (void)volume; }
    virtual bool IsPlaying(int songId)
    {
        (void)songId;
        return false;
    }
    virtual void Update() {}
};

} // namespace Tern
