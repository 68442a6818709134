#pragma once
// Where the authored content (content/) is. Only ContentDir.cpp knows the
// checkout's path, so the other test files compile the same in every clone.

#include <string>

namespace TestSupport
{

std::string ContentDir();

} // namespace TestSupport
