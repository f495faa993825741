#pragma once
// A loadable module (plug-in) opened by absolute path only, so that the
// library search path never decides which file runs.

#include <string>

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary() { Free(); }
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Frees what was loaded before; false for a relative path or a file that
    // does not load.
    bool Load(const std::string& absolutePath);
    void Free();
    bool IsLoaded() const { return m_handle != nullptr; }
    // The address of an exported symbol, or null.
    void* GetSymbol(const char* name) const;
    const std::string& GetPath() const { return m_path; }

    // Modules currently loaded through this class, for checking that every
    // load is matched by an unload.
    static int LoadedCount();

    // The file name ending of loadable modules on this platform (".so").
    static const char* Suffix();

private:
    void* m_handle = nullptr;
    std::string m_path;
};
