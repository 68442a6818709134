#pragma once
// The Ogg encoder run as a program of its own, so the codec never shares a
// binary with our code; it works on one track while the next is rendered.

#include <future>
#include <string>

class EncoderRun
{
public:
    // Starts encoding the WAV file into the Ogg file.
    EncoderRun(const std::string& program, const std::string& wavPath, const std::string& oggPath);

    // Waits for the encoder, then removes the WAV file. False, with a
    // message, when the program failed.
    bool Finish();

private:
    static bool Encode(std::string commandLine);
    static std::string Quoted(const std::string& word);

    std::string mProgram;
    std::string mWavPath;
    std::future<bool> mDone;
};
