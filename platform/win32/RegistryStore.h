#pragma once
// The keys and values of one registry tree in memory, and the text file form
// they are kept in. Names compare without ASCII letter case and keep the case
// they were first written with. Key paths are names joined by '\' with no empty
// names; "" is the tree's root key, which always exists.
//
// The file is meant to be read by a person: a "key" line names a key, the
// "value" lines below it are its values. Names and texts are quoted; a byte
// that cannot stand for itself inside quotes is written %XX, so any bytes
// survive the round trip.
//
//   key "SOFTWARE\Vantrel Games\Kestrova"
//   value "MusicVolume" dword 85
//   value "config" binary 200300005802000000000000
//   value "Warning" sz "Low video memory.%00"
//   value "Other" type 7 0102

#include <map>
#include <string>
#include <vector>

#include "platform/win32/Win32Types.h"

namespace Platform
{

class RegistryStore
{
public:
    struct Value
    {
        std::string name;
        DWORD type = 0;
        std::vector<BYTE> data;
    };

    struct Key
    {
        std::string path;
        std::vector<Value> values;
    };

    RegistryStore();

    // Replaces the contents with what the text holds. Lines that cannot be
    // understood are skipped and the rest is kept; the result is false when
    // any line was skipped.
    bool Parse(const std::string& text);
    // The text form; the title goes into the heading comment.
    std::string Format(const std::string& title) const;

    Key* FindKey(const std::string& path);
    // Creates every missing level. created (may be null) tells whether any was.
    Key* CreateKey(const std::string& path, bool* created);

    // A null name is the key's default value, as "" is.
    static const Value* FindValue(const Key& key, const char* name);
    static void SetValue(Key& key, const char* name, DWORD type, const BYTE* data, size_t size);
    static bool DeleteValue(Key& key, const char* name);

    // The name with ASCII letters lowered: how keys and values are matched.
    static std::string Folded(const std::string& name);
    // base and sub joined by '\', empty names (doubled, leading or trailing
    // separators) dropped. sub may be null.
    static std::string JoinPath(const std::string& base, const char* sub);

private:
    bool ParseLine(const std::string& line, Key*& current);
    bool HasSubKey(const std::string& folded) const;

    std::map<std::string, Key> mKeys; // by folded path
};

} // namespace Platform
