#pragma once
// Lets the open-file progress dialog see how far the read of the project
// file has come: while installed, it stands in front of the file system seam
// and remembers the project file the model opens through it.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/FileSystem.h"

class OpenFileTracker : public IFileSystem {
public:
    // Installs itself in front of the file system in use; the destructor
    // puts that one back.
    OpenFileTracker();
    ~OpenFileTracker() override;
    OpenFileTracker(const OpenFileTracker&) = delete;
    OpenFileTracker& operator=(const OpenFileTracker&) = delete;

    // The path, position and length of the file opened last while it is
    // open; false when none is open.
    bool GetState(std::string& path, uint64_t& position, uint64_t& length) const;

    bool Exists(const std::string& path) override { return m_inner.Exists(path); }
    bool CanOpenReadWrite(const std::string& path) override { return m_inner.CanOpenReadWrite(path); }
    bool RenameNoReplace(const std::string& from, const std::string& to) override
    {
        return m_inner.RenameNoReplace(from, to);
    }
    bool Remove(const std::string& path) override { return m_inner.Remove(path); }
    std::unique_ptr<CFile> Open(const std::string& path, FileMode mode) override;

private:
    class TrackedFile;
    friend class TrackedFile;

    IFileSystem& m_inner;
    TrackedFile* m_current = nullptr;
    std::string m_path;
};
