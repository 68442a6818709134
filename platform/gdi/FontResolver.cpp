/*
 * Turns a face name, weight and slant into a font file path and face index by querying fontconfig.
 * Resolve is the tolerant route: it maps the name, looks in the cache, then matches the family and
 * falls back to DEFAULT_SANS. FindFamily is the strict route and uses neither the mapping nor the
 * cache. Both get their result through BestMatch and copy what they need out of it before
 * destroying it. Nothing here takes a lock, so callers sharing a resolver must serialise their
 * calls.
 */
#include "platform/gdi/FontResolver.h"

#include <cctype>
#include <cstring>
#include <fontconfig/fontconfig.h>

namespace Platform
{

static const char* const DEFAULT_SANS = "DejaVu Sans";

// Windows faces that fontconfig would otherwise hand to whatever its default
// is; the game's debug text uses Tahoma.
static const char* const SANS_ALIASES[] = {
    "tahoma", "sansserif", "ms sans serif", "ms shell dlg", "ms shell dlg 2", "system",
};

FontResolver::FontResolver() : config(FcInitLoadConfigAndFonts()) {}

FontResolver::~FontResolver()
{
    Shutdown();
}

// The null test lets this run twice, as happens when the destructor follows an explicit shutdown.
void FontResolver::Shutdown()
{
    if (config != nullptr)
    {
        FcConfigDestroy(config);
        config = nullptr;
    }
    cache.clear();
}

static std::string Lowered(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
    {
        // Without the cast, bytes above 0x7F would be negative where char is signed, and
        // std::tolower is undefined for those.
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string FontResolver::MapFamily(const char* faceName)
{
    if (faceName == nullptr || faceName[0] == '\0')
    {
        return DEFAULT_SANS;
    }
    // LOGFONTA face names need not be terminated within their 32 bytes.
    const std::string name(faceName, strnlen(faceName, 32));
    const std::string lowered = Lowered(name);
    for (const char* alias : SANS_ALIASES)
    {
        if (lowered == alias)
        {
            return DEFAULT_SANS;
        }
    }
    return name;
}

bool FontResolver::Resolve(const char* faceName, int weight, bool italic, FontFile* out)
{
    if (config == nullptr)
    {
        return false;
    }
    const std::string family = MapFamily(faceName);
    const bool bold = weight >= 600;
    // Lowering the family lets "Arial" and "ARIAL" share an entry. Upright Arial at weight 700
    // gives "arial|b|r".
    const std::string key = Lowered(family) + (bold ? "|b" : "|n") + (italic ? "|i" : "|r");
    const auto found = cache.find(key);
    if (found != cache.end())
    {
        *out = found->second;
        return true;
    }
    FontFile file;
    // The second try runs only when the mapped family yields no scalable file. If both fail
    // nothing is cached, so the next call asks fontconfig again.
    if (!Match(family, weight, italic, &file) && !Match(DEFAULT_SANS, weight, italic, &file))
    {
        return false;
    }
    cache[key] = file;
    *out = file;
    return true;
}

// Both substitutions must run before FcFontMatch, which relies on them for the configured aliases
// and for default values. The caller owns the returned match and must destroy it.
FcPattern* FontResolver::BestMatch(FcPattern* pattern)
{
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

// The file and face index a match names; false when it names no file.
static bool ReadFile(FcPattern* match, FontFile* out)
{
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) != FcResultMatch || path == nullptr)
    {
        return false;
    }
    int index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    // The path string belongs to the match, so it is copied here before the caller destroys the
    // match.
    out->path = reinterpret_cast<const char*>(path);
    out->index = index;
    out->bold = false;
    out->italic = false;
    return true;
}

bool FontResolver::Match(const std::string& family, int weight, bool italic, FontFile* out)
{
    if (config == nullptr)
    {
        return false;
    }
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
    {
        return false;
    }
    // Zero or less becomes 400 and 1200 becomes 1000. The result is still on the OpenType scale,
    // so it is converted to fontconfig's own below.
    const int openTypeWeight = weight <= 0 ? 400 : (weight > 1000 ? 1000 : weight);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(openTypeWeight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcPattern* match = BestMatch(pattern);
    if (match == nullptr)
    {
        return false;
    }
    bool ok = false;
    FcBool scalable = FcFalse;
    if (FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable &&
        ReadFile(match, out))
    {
        int matchedWeight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        // The style is read back from the match, not from the request, so the caller can tell what
        // is left to synthesise. Any slant but roman counts as italic, oblique included.
        out->bold = matchedWeight >= FC_WEIGHT_DEMIBOLD;
        out->italic = slant != FC_SLANT_ROMAN;
        ok = true;
    }
    FcPatternDestroy(match);
    return ok;
}

// Fontconfig always answers with some face; only one that carries the
// family asked for counts.
static bool HasFamily(FcPattern* match, const std::string& family)
{
    const std::string wanted = Lowered(family);
    FcChar8* name = nullptr;
    // A face can carry several family names, so the index advances until fontconfig has no more to
    // give.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    {
        if (name != nullptr && Lowered(reinterpret_cast<const char*>(name)) == wanted)
        {
            return true;
        }
    }
    return false;
}

bool FontResolver::FindFamily(const std::string& family, FontFile* out)
{
    if (config == nullptr || family.empty())
    {
        return false;
    }
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
    {
        return false;
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPattern* match = BestMatch(pattern);
    if (match == nullptr)
    {
        return false;
    }
    const bool ok = HasFamily(match, family) && ReadFile(match, out);
    FcPatternDestroy(match);
    return ok;
}

} // namespace Platform
