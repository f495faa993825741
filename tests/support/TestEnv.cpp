/*
 * Sets a variable while a ScopedEnv lives, then restores its old value or removes it.
 */
#include "support/TestEnv.h"

#include <cstdlib>

ScopedEnv::ScopedEnv(const std::string& name, const std::string& value) : m_name(name)
{
    if (const char* old = std::getenv(name.c_str())) {
        m_had = true;
        m_old = old;
    }
    SetEnv(name, value);
}

ScopedEnv::~ScopedEnv()
{
    if (m_had)
        SetEnv(m_name, m_old);
    else
        UnsetEnv(m_name);
}
