#pragma once
// Face names to font files through fontconfig. The few Windows faces with no
// metric-compatible stand-in are mapped to DejaVu Sans first; the rest
// ("Arial", "Times New Roman", "Courier New") are left to fontconfig's own
// aliases, which pick the Liberation faces.

#include <map>
#include <string>

struct _FcConfig;
struct _FcPattern;

namespace Platform
{

struct FontFile
{
    std::string path;
    int index;
    // What the file itself is; the rest is synthesised.
    bool bold;
    bool italic;
};

class FontResolver
{
public:
    FontResolver();
    ~FontResolver();
    FontResolver(const FontResolver&) = delete;
    FontResolver& operator=(const FontResolver&) = delete;

    // A null or empty face name asks for the default sans face. False when
    // fontconfig finds no scalable face at all.
    bool Resolve(const char* faceName, int weight, bool italic, FontFile* out);
    // The face of exactly this family, with no stand-in; false when
    // fontconfig knows no such family.
    bool FindFamily(const std::string& family, FontFile* out);

    // Lets fontconfig go; later lookups fail. Fontconfig's configuration
    // holds pointers leak checkers cannot follow, so it is released at exit.
    void Shutdown();

    // The family fontconfig is asked for.
    static std::string MapFamily(const char* faceName);

private:
    bool Match(const std::string& family, int weight, bool italic, FontFile* out);
    // Fontconfig's best match for the pattern, which this call destroys.
    _FcPattern* BestMatch(_FcPattern* pattern);

    _FcConfig* config;
    std::map<std::string, FontFile> cache;
};

} // namespace Platform
