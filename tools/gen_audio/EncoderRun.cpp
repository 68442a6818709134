/*
 * Builds a shell command from three quoted words and starts it on another thread in the
 * constructor. Finish collects the result and may be called once, as get() empties the future. A
 * run destroyed without Finish still blocks until the command ends, but leaves the WAV file
 * behind.
 */
#include "tools/gen_audio/EncoderRun.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

EncoderRun::EncoderRun(const std::string& program, const std::string& wavPath, const std::string& oggPath)
    : mProgram(program), mWavPath(wavPath),
      mDone(std::async(std::launch::async, Encode,
                       Quoted(program) + " " + Quoted(wavPath) + " " + Quoted(oggPath)))
{
}

bool EncoderRun::Finish()
{
    const bool encoded = mDone.get();
    std::error_code ignored;
    // Must follow get(), since the encoder may read the file until then; a failed removal doesn't
    // change the result.
    std::filesystem::remove(mWavPath, ignored);
    if (!encoded)
    {
        fprintf(stderr, "gen_audio: %s failed on %s\n", mProgram.c_str(), mWavPath.c_str());
    }
    return encoded;
}

bool EncoderRun::Encode(std::string commandLine)
{
    return std::system(commandLine.c_str()) == 0;
}

// One word for the shell: inside single quotes, each quote closed, escaped
// and opened again.
std::string EncoderRun::Quoted(const std::string& word)
{
    std::string quoted = "'";
    for (const char c : word)
    {
        // For example, it's becomes 'it'\''s'.
        quoted += c == '\'' ? "'\\''" : std::string(1, c);
    }
    return quoted + "'";
}
