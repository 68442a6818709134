#pragma once
// Lets tests fail or crash an atomic write at its most delicate moment.

#include <string>

#include "platform/win32/AtomicFile.h"

namespace Platform
{

// When set, called with the temporary file's path once it is written and
// flushed, right before the rename. Returning false fails the write there;
// a hook that ends the process stands in for a crash at that moment.
typedef bool (*AtomicWriteHook)(const std::string& tempPath);
void SetAtomicWriteHook(AtomicWriteHook hook);

} // namespace Platform
