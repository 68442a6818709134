#pragma once
// One service, several backends: a table of drivers, each a name and a
// function giving the backend. The environment variable picks one by name;
// without it (or when it names none) the first driver serves when there is a
// display and the last, the headless one, when there is not. A test installs
// its own backend over the table.

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace Platform
{

// True when SDL would run every video driver in the comma-separated list
// without a display ("dummy", "offscreen", any case).
bool IsHeadlessVideoDriver(const char* drivers);

// True when the video SDL runs now needs no display, or none runs.
bool IsVideoHeadless();

// True when a real display is there to show windows on: SDL's video driver is
// not a headless one and an X11 or Wayland display is named.
bool IsDisplayAvailable();

// Says on the debug output that the variable named no driver of the table.
void ReportUnknownDriver(const char* variable, const char* const* names, int count);

// The create function of a driver that is one object for the whole run.
template <typename Interface, auto& kBackend> Interface& StaticDriver()
{
    return kBackend;
}

template <typename Interface> class DriverTable
{
public:
    struct Driver
    {
        const char* name;
        Interface& (*create)();
    };

    template <int Count>
    constexpr DriverTable(const char* variable, const Driver (&drivers)[Count])
        : mVariable(variable), mDrivers(drivers), mCount(Count)
    {
        static_assert(Count > 0 && Count <= kMaxDrivers);
    }

    // The installed backend, else the one the environment chooses.
    Interface& Get() const
    {
        Interface* const installed = mInstalled.load();
        return installed != nullptr ? *installed : Choose();
    }

    // The backend the environment chooses, ignoring any installed one.
    Interface& Choose() const
    {
        const char* const wanted = getenv(mVariable);
        if (wanted != nullptr && wanted[0] != '\0')
        {
            for (int i = 0; i < mCount; ++i)
            {
                if (strcmp(mDrivers[i].name, wanted) == 0)
                {
                    return mDrivers[i].create();
                }
            }
            ReportUnknown();
        }
        return (IsDisplayAvailable() ? mDrivers[0] : mDrivers[mCount - 1]).create();
    }

    // Null goes back to the environment's choice. The caller keeps the
    // backend alive while it is installed.
    void Install(Interface* backend) { mInstalled.store(backend); }
    Interface* GetInstalled() const { return mInstalled.load(); }

private:
    static constexpr int kMaxDrivers = 4;

    void ReportUnknown() const
    {
        const char* names[kMaxDrivers] = {};
        for (int i = 0; i < mCount; ++i)
        {
            names[i] = mDrivers[i].name;
        }
        ReportUnknownDriver(mVariable, names, mCount);
    }

    const char* mVariable;
    const Driver* mDrivers;
    int mCount;
    std::atomic<Interface*> mInstalled{nullptr};
};

} // namespace Platform
