// imgdiff: compares two screenshots of the same scene.
//   imgdiff [--16bit | --threshold N] [--diff out.png] first.png second.png
// Prints the figures and the verdict (see PictureCompare.h); with --diff,
// writes the amplified difference picture. Exit status 0 when the pictures
// pass, 1 when they differ, 2 when a file cannot be read or written or the
// command line is wrong.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/imgdiff/PictureCompare.h"
#include "tools/imgdiff/PngPicture.h"

namespace
{

const int kPass = 0;
const int kFail = 1;
const int kBadInput = 2;

int Usage(const char* program)
{
    fprintf(stderr, "usage: %s [--16bit | --threshold N] [--diff out.png] first.png second.png\n", program);
    return kBadInput;
}

// A whole number from 0 to 255, nothing else.
bool ParseThreshold(const char* text, int* threshold)
{
    char* end = nullptr;
    const long value = strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 255)
    {
        return false;
    }
    *threshold = int(value);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int threshold = ImgDiff::kThreshold32;
    std::string diffPath;
    const char* files[2] = {nullptr, nullptr};
    int fileCount = 0;
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "--16bit") == 0)
        {
            threshold = ImgDiff::kThreshold16;
        }
        else if (strcmp(argv[i], "--threshold") == 0 && i + 1 < argc)
        {
            if (!ParseThreshold(argv[++i], &threshold))
            {
                fprintf(stderr, "imgdiff: the threshold is a whole number from 0 to 255\n");
                return kBadInput;
            }
        }
        else if (strcmp(argv[i], "--diff") == 0 && i + 1 < argc)
        {
            diffPath = argv[++i];
        }
        else if (argv[i][0] == '-' || fileCount == 2)
        {
            return Usage(argv[0]);
        }
        else
        {
            files[fileCount++] = argv[i];
        }
    }
    if (fileCount != 2)
    {
        return Usage(argv[0]);
    }

    ImgDiff::Picture pictures[2];
    for (int i = 0; i < 2; ++i)
    {
        std::string error;
        if (!ImgDiff::ReadPngFile(files[i], &pictures[i], &error))
        {
            fprintf(stderr, "imgdiff: %s\n", error.c_str());
            return kBadInput;
        }
    }

    const ImgDiff::Comparison comparison = ImgDiff::ComparePictures(pictures[0], pictures[1], threshold);
    printf("imgdiff: %s against %s\n%s", files[0], files[1],
           ImgDiff::ComparisonReport(comparison, pictures[0], pictures[1], threshold).c_str());
    if (!diffPath.empty())
    {
        std::string error;
        if (!ImgDiff::WritePngFile(diffPath, ImgDiff::DifferencePicture(pictures[0], pictures[1], threshold),
                                   &error))
        {
            fprintf(stderr, "imgdiff: %s\n", error.c_str());
            return kBadInput;
        }
        printf("difference picture: %s\n", diffPath.c_str());
    }
    return comparison.mPassed ? kPass : kFail;
}
