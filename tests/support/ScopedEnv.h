#pragma once
// Sets (or, with a null value, clears) an environment variable for the life of
// the object and puts the old value back afterwards.

#include <cstdlib>
#include <optional>
#include <string>

class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : mName(name)
    {
        if (const char* const old = getenv(name))
        {
            mOld = old;
        }
        if (value != nullptr)
        {
            setenv(name, value, 1);
        }
        else
        {
            unsetenv(name);
        }
    }

    ~ScopedEnv()
    {
        if (mOld)
        {
            setenv(mName.c_str(), mOld->c_str(), 1);
        }
        else
        {
            unsetenv(mName.c_str());
        }
    }

    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string mName;
    std::optional<std::string> mOld;
};
