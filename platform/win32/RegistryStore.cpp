/*
 * Holds a registry tree as one flat map from lower-cased full path to key, and turns it into
 * editable text and back. Parse cuts the text into lines and hands each to ParseLine, which reads
 * it with a LineReader and stores it through JoinPath, CreateKey and SetValue; the key last named
 * is carried from line to line, so the order of lines matters. Format walks the map and writes
 * what Parse can read again. Pointers to keys point into the map and end with the next Parse.
 * Nothing here takes a lock.
 */
#include "platform/win32/RegistryStore.h"

#include <cstdint>
#include <cstring>

namespace Platform
{

namespace
{

// The registry's own type codes, as far as the file names them.
constexpr DWORD kTypeSz = 1;
constexpr DWORD kTypeBinary = 3;
constexpr DWORD kTypeDword = 4;

const char kHexDigits[] = "0123456789ABCDEF";

// Works on ASCII alone and ignores the locale, so bytes from 0x80 up match only themselves.
char FoldChar(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size(); ++i)
    {
        // The end of b is tested on its own, so that not even a zero byte inside a can carry the
        // loop past b's terminator.
        if (b[i] == '\0' || FoldChar(a[i]) != FoldChar(b[i]))
        {
            return false;
        }
    }
    // All of a matched; b must end here too, or "Volume" would match "VolumeMax".
    return b[i] == '\0';
}

// The value of one hex digit of either case, or -1: its place in the digits
// the writer uses.
int HexValue(char c)
{
    const char upper = (c >= 'a' && c <= 'f') ? static_cast<char>(c - 'a' + 'A') : c;
    // The length of 16 leaves out the array's terminating zero, which would otherwise count as a
    // digit worth 16.
    const void* const at = std::memchr(kHexDigits, upper, 16);
    return at == nullptr ? -1 : static_cast<int>(static_cast<const char*>(at) - kHexDigits);
}

void AppendQuoted(std::string& out, const unsigned char* bytes, size_t size)
{
    out += '"';
    for (size_t i = 0; i < size; ++i)
    {
        const unsigned char c = bytes[i];
        // The quote and the percent sign are escaped because LineReader::Quoted gives them a
        // meaning. Line breaks must be escaped too, since Parse splits lines before it looks at
        // quotes: the bytes of 50% and a line feed become "50%25%0A".
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '%')
        {
            out += static_cast<char>(c);
        }
        else
        {
            out += '%';
            out += kHexDigits[c >> 4];
            out += kHexDigits[c & 15];
        }
    }
    out += '"';
}

void AppendQuoted(std::string& out, const std::string& text)
{
    AppendQuoted(out, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

void AppendHex(std::string& out, const std::vector<BYTE>& data)
{
    for (const BYTE b : data)
    {
        out += kHexDigits[b >> 4];
        out += kHexDigits[b & 15];
    }
}

// Reads one line of the file from left to right.
class LineReader
{
public:
    // The reader keeps a reference, so the line must outlive it. The position only moves forward;
    // after a failed read it may stand in the middle of an item, and the caller has to give up the
    // line.
    explicit LineReader(const std::string& line) : mLine(line), mPos(0) {}

    void SkipSpaces()
    {
        while (mPos < mLine.size() && (mLine[mPos] == ' ' || mLine[mPos] == '\t'))
        {
            ++mPos;
        }
    }

    bool AtEnd()
    {
        SkipSpaces();
        return mPos == mLine.size();
    }

    std::string Word()
    {
        SkipSpaces();
        const size_t begin = mPos;
        // A quote also ends a word, so key"A" reads like key "A". At a quote or the end of the
        // line the word is empty.
        while (mPos < mLine.size() && mLine[mPos] != ' ' && mLine[mPos] != '\t' && mLine[mPos] != '"')
        {
            ++mPos;
        }
        return mLine.substr(begin, mPos - begin);
    }

    // Undoes AppendQuoted. False when there is no opening or closing quote or an escape is broken;
    // text may then hold the part read so far.
    bool Quoted(std::string& text)
    {
        SkipSpaces();
        if (mPos >= mLine.size() || mLine[mPos] != '"')
        {
            return false;
        }
        ++mPos;
        text.clear();
        while (mPos < mLine.size())
        {
            const char c = mLine[mPos++];
            if (c == '"')
            {
                return true;
            }
            if (c != '%')
            {
                text += c;
                continue;
            }
            if (mPos + 2 > mLine.size())
            {
                return false;
            }
            const int high = HexValue(mLine[mPos]);
            const int low = HexValue(mLine[mPos + 1]);
            if (high < 0 || low < 0)
            {
                return false;
            }
            // %41 gives 4 * 16 + 1 = 65, the letter A. The byte is added without another look, so
            // %22 puts a quote in the text and does not end it.
            text += static_cast<char>(high * 16 + low);
            mPos += 2;
        }
        return false;
    }

    // Hex digit pairs to the end of the line; blanks between them are allowed.
    bool HexBytes(std::vector<BYTE>& data)
    {
        data.clear();
        // -1 means that no first half of a byte is waiting. Blanks leave it alone, so "2 0" still
        // reads as the byte 0x20.
        int high = -1;
        for (; mPos < mLine.size(); ++mPos)
        {
            const char c = mLine[mPos];
            if (c == ' ' || c == '\t')
            {
                continue;
            }
            const int digit = HexValue(c);
            if (digit < 0)
            {
                return false;
            }
            if (high < 0)
            {
                high = digit;
            }
            else
            {
                data.push_back(static_cast<BYTE>(high * 16 + digit));
                high = -1;
            }
        }
        // An odd digit left over is a failure; no digits at all is a valid empty value.
        return high < 0;
    }

private:
    const std::string& mLine;
    size_t mPos;
};

// Takes plain decimal digits without a sign; number is left untouched on failure.
bool ParseNumber(const std::string& word, DWORD& number)
{
    // The largest DWORD, 4294967295, has ten digits. With no more than ten the sum fits easily in
    // 64 bits, so the range can be checked once after the loop.
    if (word.empty() || word.size() > 10)
    {
        return false;
    }
    uint64_t value = 0;
    for (const char c : word)
    {
        if (c < '0' || c > '9')
        {
            return false;
        }
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > 0xFFFFFFFFu)
    {
        return false;
    }
    number = static_cast<DWORD>(value);
    return true;
}

} // namespace

RegistryStore::RegistryStore()
{
    mKeys[""] = Key();
}

std::string RegistryStore::Folded(const std::string& name)
{
    std::string folded = name;
    for (char& c : folded)
    {
        c = FoldChar(c);
    }
    return folded;
}

// Splits the joined text at each separator and puts back only names that are not empty: "Software"
// with "\Game\\Video\" gives "Software\Game\Video". An empty base is harmless, as the separator it
// leaves in front is dropped.
std::string RegistryStore::JoinPath(const std::string& base, const char* sub)
{
    std::string joined;
    const std::string whole = sub == nullptr ? base : base + "\\" + sub;
    size_t begin = 0;
    while (begin <= whole.size())
    {
        size_t end = whole.find('\\', begin);
        if (end == std::string::npos)
        {
            end = whole.size();
        }
        if (end > begin)
        {
            if (!joined.empty())
            {
                joined += '\\';
            }
            joined.append(whole, begin, end - begin);
        }
        begin = end + 1;
    }
    return joined;
}

bool RegistryStore::HasSubKey(const std::string& folded) const
{
    // The separator belongs to the prefix, so that "software" does not count as a sub-key of
    // "soft". In the sorted map the first path not below the prefix is a sub-key if there is one
    // at all.
    const std::string prefix = folded + "\\";
    const auto next = mKeys.lower_bound(prefix);
    return next != mKeys.end() && next->first.compare(0, prefix.size(), prefix) == 0;
}

// Only folds the path, so it must already have the form JoinPath gives. The result stays valid
// while other keys are added, because map entries do not move.
RegistryStore::Key* RegistryStore::FindKey(const std::string& path)
{
    const auto found = mKeys.find(Folded(path));
    return found == mKeys.end() ? nullptr : &found->second;
}

// Walks down from the root and adds each level that is not there. The path must come from
// JoinPath, since a doubled separator would make a level of its own; an empty path gives the root.
RegistryStore::Key* RegistryStore::CreateKey(const std::string& path, bool* created)
{
    if (created != nullptr)
    {
        *created = false;
    }
    Key* key = &mKeys[""];
    size_t begin = 0;
    while (begin < path.size())
    {
        size_t end = path.find('\\', begin);
        if (end == std::string::npos)
        {
            end = path.size();
        }
        const std::string folded = Folded(path.substr(0, end));
        auto found = mKeys.find(folded);
        if (found == mKeys.end())
        {
            Key level;
            // The new key takes its parent's stored spelling and only its own name from path:
            // below an existing "Software", "SOFTWARE\Game" is kept as "Software\Game".
            level.path = key->path.empty() ? path.substr(begin, end - begin)
                                           : key->path + "\\" + path.substr(begin, end - begin);
            found = mKeys.emplace(folded, std::move(level)).first;
            if (created != nullptr)
            {
                *created = true;
            }
        }
        key = &found->second;
        begin = end + 1;
    }
    return key;
}

// The result points into the key's vector, so a later SetValue or DeleteValue on that key can
// leave it dangling.
const RegistryStore::Value* RegistryStore::FindValue(const Key& key, const char* name)
{
    const char* const wanted = name == nullptr ? "" : name;
    for (const Value& value : key.values)
    {
        if (SameName(value.name, wanted))
        {
            return &value;
        }
    }
    return nullptr;
}

// An existing value keeps its place and the spelling of its name; type and data are both replaced.
// data may be null when size is 0, and must not point into the value being replaced, whose bytes
// are cleared first.
void RegistryStore::SetValue(Key& key, const char* name, DWORD type, const BYTE* data, size_t size)
{
    const char* const wanted = name == nullptr ? "" : name;
    Value* target = nullptr;
    for (Value& value : key.values)
    {
        if (SameName(value.name, wanted))
        {
            target = &value;
            break;
        }
    }
    if (target == nullptr)
    {
        key.values.push_back(Value());
        target = &key.values.back();
        target->name = wanted;
    }
    target->type = type;
    target->data.clear();
    if (size > 0)
    {
        target->data.assign(data, data + size);
    }
}

// The key stays even when its last value goes.
bool RegistryStore::DeleteValue(Key& key, const char* name)
{
    const char* const wanted = name == nullptr ? "" : name;
    for (auto it = key.values.begin(); it != key.values.end(); ++it)
    {
        if (SameName(it->name, wanted))
        {
            key.values.erase(it);
            return true;
        }
    }
    return false;
}

bool RegistryStore::Parse(const std::string& text)
{
    mKeys.clear();
    mKeys[""] = Key();
    Key* current = nullptr;
    bool allRead = true;
    size_t begin = 0;
    while (begin < text.size())
    {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos)
        {
            end = text.size();
        }
        size_t lineEnd = end;
        // Accepts files with CR LF line ends. The test against begin keeps an empty first line
        // from reading before the start of the text.
        if (lineEnd > begin && text[lineEnd - 1] == '\r')
        {
            --lineEnd;
        }
        // A bad line is noted but does not stop the loop. If a value occurs twice under a key, the
        // later line wins.
        if (!ParseLine(text.substr(begin, lineEnd - begin), current))
        {
            allRead = false;
        }
        begin = end + 1;
    }
    return allRead;
}

// Blank lines and comments count as read. A value line that fails leaves current as it was, so the
// values after it still reach their key.
bool RegistryStore::ParseLine(const std::string& line, Key*& current)
{
    LineReader reader(line);
    if (reader.AtEnd())
    {
        return true;
    }
    const std::string what = reader.Word();
    if (!what.empty() && what[0] == '#')
    {
        return true;
    }

    std::string name;
    if (what == "key")
    {
        if (!reader.Quoted(name) || !reader.AtEnd())
        {
            // Values below a key we could not read must not land in the one before.
            current = nullptr;
            return false;
        }
        // JoinPath tidies a path edited by hand, and a key line that occurs again goes on with the
        // same key.
        current = CreateKey(JoinPath(name, nullptr), nullptr);
        return true;
    }
    if (what != "value" || current == nullptr || !reader.Quoted(name))
    {
        return false;
    }

    const std::string kind = reader.Word();
    DWORD type = 0;
    std::vector<BYTE> data;
    if (kind == "dword")
    {
        DWORD number = 0;
        if (!ParseNumber(reader.Word(), number) || !reader.AtEnd())
        {
            return false;
        }
        type = kTypeDword;
        for (int i = 0; i < 4; ++i)
        {
            // Lowest byte first: 258 is stored as 02 01 00 00. Format puts the number together in
            // the same order.
            data.push_back(static_cast<BYTE>((number >> (8 * i)) & 0xFF));
        }
    }
    else if (kind == "sz")
    {
        std::string sz;
        if (!reader.Quoted(sz) || !reader.AtEnd())
        {
            return false;
        }
        type = kTypeSz;
        // No terminating zero is added; one is stored only if the text has it as %00.
        data.assign(sz.begin(), sz.end());
    }
    else if (kind == "binary")
    {
        if (!reader.HexBytes(data))
        {
            return false;
        }
        type = kTypeBinary;
    }
    else if (kind == "type")
    {
        if (!ParseNumber(reader.Word(), type) || !reader.HexBytes(data))
        {
            return false;
        }
    }
    else
    {
        return false;
    }
    // Reached only when the whole line was understood, so a bad line changes nothing.
    SetValue(*current, name.c_str(), type, data.data(), data.size());
    return true;
}

// The title must be a single line, because only its first line would be inside the comment.
std::string RegistryStore::Format(const std::string& title) const
{
    std::string out = "# Kestrova settings: " + title + "\n";
    out += "# Inside quotes, %XX is a byte given in hex.\n";
    for (const auto& entry : mKeys)
    {
        const Key& key = entry.second;
        // A key with neither values nor sub-keys is still written, as no other line would bring it
        // back. The root exists anyway and needs a line only for its values.
        if (key.values.empty() && (key.path.empty() || HasSubKey(entry.first)))
        {
            continue; // reading the sub-key's line makes it again
        }
        out += "\nkey ";
        AppendQuoted(out, key.path);
        out += '\n';
        for (const Value& value : key.values)
        {
            out += "value ";
            AppendQuoted(out, value.name);
            // A dword of another length falls through to the "type" form, which keeps its bytes as
            // they are.
            if (value.type == kTypeDword && value.data.size() == 4)
            {
                // Each byte is widened before the shift; as a plain int, a top byte of 0x80 or
                // more would run into the sign bit.
                const DWORD number =
                    static_cast<DWORD>(value.data[0]) | (static_cast<DWORD>(value.data[1]) << 8) |
                    (static_cast<DWORD>(value.data[2]) << 16) | (static_cast<DWORD>(value.data[3]) << 24);
                out += " dword " + std::to_string(number);
            }
            else if (value.type == kTypeSz)
            {
                out += " sz ";
                AppendQuoted(out, value.data.data(), value.data.size());
            }
            else if (value.type == kTypeBinary)
            {
                out += " binary";
                if (!value.data.empty())
                {
                    out += ' ';
                    AppendHex(out, value.data);
                }
            }
            else
            {
                out += " type " + std::to_string(value.type);
                if (!value.data.empty())
                {
                    out += ' ';
                    AppendHex(out, value.data);
                }
            }
            out += '\n';
        }
    }
    return out;
}

} // namespace Platform
