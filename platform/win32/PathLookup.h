#pragma once
// Content names are written Windows-style: '\' between folders and letter case
// as the author typed it ("data\itf\Main.itf"). Files on disk have whatever
// case they were given. These calls turn such a name into the path of the file
// that is really there.

#include <cstdio>
#include <string>

namespace Platform
{

// Both '\' and '/' separate. A name that exists as written costs one lstat and
// comes back with '/' separators. Otherwise each folder or file name that is
// not there as written is looked up in its folder ignoring ASCII letter case;
// from the first name found neither way on, the rest is kept as written, so a
// file about to be created gets the name it was given.
std::string ResolvePath(const std::string& name);

// fopen on the resolved name. Null name or mode: null, errno EINVAL.
FILE* OpenFile(const char* name, const char* mode);

} // namespace Platform
