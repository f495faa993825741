#include "support/TestEnv.h"

#include <cstdlib>

// The C runtime's copy of the environment, which getenv reads; an empty value
// removes the variable.
void SetEnv(const std::string& name, const std::string& value)
{
    ::_putenv_s(name.c_str(), value.c_str());
}

void UnsetEnv(const std::string& name)
{
    ::_putenv_s(name.c_str(), "");
}
