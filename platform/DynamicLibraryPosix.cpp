/*
 * Loads modules with dlopen and counts the loaded ones in an atomic shared by all objects.
 */
#include "platform/DynamicLibrary.h"

#include <atomic>
#include <dlfcn.h>

namespace {
std::atomic<int> g_loaded{0};
}

bool DynamicLibrary::Load(const std::string& absolutePath)
{
    Free();
    if (absolutePath.empty() || absolutePath[0] != '/')
        return false;
    // RTLD_NOW resolves every symbol at once, so a module with missing symbols fails here;
    // RTLD_LOCAL keeps its symbols from later modules.
    m_handle = ::dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr)
        return false;
    m_path = absolutePath;
    ++g_loaded;
    return true;
}

void DynamicLibrary::Free()
{
    if (m_handle == nullptr)
        return;
    ::dlclose(m_handle);
    m_handle = nullptr;
    m_path.clear();
    --g_loaded;
}

void* DynamicLibrary::GetSymbol(const char* name) const
{
    return m_handle != nullptr ? ::dlsym(m_handle, name) : nullptr;
}

int DynamicLibrary::LoadedCount()
{
    return g_loaded.load();
}

const char* DynamicLibrary::Suffix()
{
    return ".so";
}
