/*
 * Holds the window thread's id in one atomic, so a thread may ask while another notes itself; a
 * later note replaces the earlier one.
 */
#include "platform/win32/internal/WindowThread.h"

#include <atomic>
#include <thread>

namespace
{

std::atomic<std::thread::id> gWindowThread{std::thread::id()};

} // namespace

namespace Platform
{

void NoteWindowThread()
{
    gWindowThread.store(std::this_thread::get_id());
}

bool OnWindowThread()
{
    const std::thread::id owner = gWindowThread.load();
    return owner == std::thread::id() || owner == std::this_thread::get_id();
}

} // namespace Platform
