// The Ogg encoder as the build runs it: the same bytes on every run, clear
// refusals of what it cannot encode.

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "tests/support/WavBytes.h"
#include "tests/tools/ToolRun.h"

namespace
{

// Drives the encoder through the shell and judges it by exit result and files left behind, with
// every command built from this quoted program path plus arguments that bring their own leading
// space.
std::string Encoder()
{
    return ShellQuoted(OGG_ENCODE_PROGRAM);
}

TEST(OggEncodeTest, TwoRunsGiveTheSameBytes)
{
    TempDir dir;
    ASSERT_TRUE(RunTool(Encoder() + " --tone 300 5000 22050 2 " + ShellQuoted(dir.File("tone.wav"))));
    // Both runs read the same tone.wav, so any difference between a.ogg and b.ogg comes from
    // encoding alone, such as a stream serial number that changes per run.
    ASSERT_TRUE(
        RunTool(Encoder() + " " + ShellQuoted(dir.File("tone.wav")) + " " + ShellQuoted(dir.File("a.ogg"))));
    ASSERT_TRUE(
        RunTool(Encoder() + " " + ShellQuoted(dir.File("tone.wav")) + " " + ShellQuoted(dir.File("b.ogg"))));
    const std::string first = ReadWholeFile(dir.File("a.ogg"));
    // Every Ogg page opens with these four bytes.
    EXPECT_EQ(first.substr(0, 4), "OggS");
    EXPECT_EQ(first, ReadWholeFile(dir.File("b.ogg")));
}

TEST(OggEncodeTest, RefusesWhatItCannotEncode)
{
    TempDir dir;
    // A well-formed WAV with 8-bit samples, so the refusal concerns its format, unlike text.wav,
    // which has no WAV header.
    WriteWholeFile(dir.File("eight.wav"), WavBytes::Wav8(1, 8000, "abcd"));
    WriteWholeFile(dir.File("text.wav"), "not a sound");
    const std::string cases[] = {
        " " + ShellQuoted(dir.File("missing.wav")) + " " + ShellQuoted(dir.File("out.ogg")),
        " " + ShellQuoted(dir.File("eight.wav")) + " " + ShellQuoted(dir.File("out.ogg")),
        " " + ShellQuoted(dir.File("text.wav")) + " " + ShellQuoted(dir.File("out.ogg")),
        " --tone 0 100 44100 1 " + ShellQuoted(dir.File("tone.wav")),
        " --tone 440 100 44100 3 " + ShellQuoted(dir.File("tone.wav")),
        "",
    };
    for (const std::string& arguments : cases)
    {
        EXPECT_FALSE(RunTool(Encoder() + arguments + " 2>/dev/null")) << arguments;
    }
    // Checked after the loop, so none of the three refused conversions may leave an output file.
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.ogg")));
}

} // namespace
