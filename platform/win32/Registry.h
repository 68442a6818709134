#pragma once
// The registry calls the framework makes, kept in files: one text file per
// root key ("local_machine.reg", "current_user.reg") in the folder named by
// $KESTROVA_REGISTRY, else $XDG_CONFIG_HOME/kestrova, else
// $HOME/.config/kestrova (made on the first write). Every change rewrites its
// file atomically under a lock on "<file>.lock", so a crash or a second
// process never loses a setting; every read reads the file afresh. A file that
// cannot be fully read is copied to "<file>.bad" before it is first
// overwritten. Safe to use from several threads.
//
// Key paths are names joined by '\'; names of keys and values compare without
// ASCII letter case and keep the case they were first written with; empty
// names in a path (doubled or trailing '\') are skipped. A null or empty value
// name is the key's default value.

#include "platform/win32/Win32Types.h"

// The predefined root keys. They are always open and closing them does nothing.
extern HKEY const HKEY_CURRENT_USER;
extern HKEY const HKEY_LOCAL_MACHINE;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens subKey below key, creating every missing level (which needs
// KEY_CREATE_SUB_KEY on key). The class, options and security are ignored.
// disposition (may be null) tells REG_CREATED_NEW_KEY or
// REG_OPENED_EXISTING_KEY. On failure *result is null.
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                     void* security, PHKEY result, LPDWORD disposition);
// Opens an existing key; a null or empty subKey opens key itself again.
// ERROR_FILE_NOT_FOUND when it does not exist. On failure *result is null.
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
// Needs KEY_QUERY_VALUE. type and dataSize may be null. With data null and
// dataSize given it only reports the size. When *dataSize is too small:
// ERROR_MORE_DATA, the size needed in *dataSize and nothing written to data.
// A REG_SZ value always reads back with exactly one terminating zero.
LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
// Needs KEY_SET_VALUE. Stores the bytes as given; REG_DWORD must be 4 bytes
// and no value may exceed 1 MiB (else ERROR_INVALID_PARAMETER).
// ERROR_WRITE_FAULT when the file could not be written (nothing is changed).
LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
// Needs KEY_SET_VALUE.
LONG RegDeleteValueA(HKEY key, LPCSTR name);
LONG RegCloseKey(HKEY key);
