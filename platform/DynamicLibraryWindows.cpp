#include "platform/DynamicLibrary.h"

#include <atomic>
#include <windows.h>

#include "platform/WideText.h"

namespace {
std::atomic<int> g_loaded{0};

// "C:\..." or "\\server\share\...": a path that names one file without the
// search order's help.
bool IsAbsolute(const std::wstring& path)
{
    if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\')
        return true;
    return path.size() >= 3 && path[0] == L'\\' && path[1] == L'\\';
}
}

bool DynamicLibrary::Load(const std::string& absolutePath)
{
    Free();
    std::wstring path = Utf8ToWide(absolutePath);
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    if (!IsAbsolute(path))
        return false;
    // A module that does not load says so here, not in a box of the
    // system's; the modules it needs come from the system's folder only,
    // never from the current folder.
    DWORD oldMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &oldMode);
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr,
                                    LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    SetThreadErrorMode(oldMode, nullptr);
    if (module == nullptr)
        return false;
    m_handle = module;
    m_path = absolutePath;
    ++g_loaded;
    return true;
}

void DynamicLibrary::Free()
{
    if (m_handle == nullptr)
        return;
    FreeLibrary(static_cast<HMODULE>(m_handle));
    m_handle = nullptr;
    m_path.clear();
    --g_loaded;
}

void* DynamicLibrary::GetSymbol(const char* name) const
{
    if (m_handle == nullptr)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(m_handle), name));
}

int DynamicLibrary::LoadedCount()
{
    return g_loaded.load();
}

const char* DynamicLibrary::Suffix()
{
    return ".dll";
}
