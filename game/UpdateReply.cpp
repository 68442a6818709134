/*
 * Returns a pointer into the reply, not a copy, so the reply must outlive it.
 */
#include "game/UpdateReply.h"

namespace
{

constexpr char NEWS_MARK = '+';

} // namespace

const char* UpdateReply::NewsOf(const char* reply)
{
    return reply != nullptr && reply[0] == NEWS_MARK ? reply + 1 : nullptr;
}
