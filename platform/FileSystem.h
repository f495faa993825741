#pragma once
// The few file-system operations the project file needs, behind one seam so
// that tests can make any of them fail. The program uses the real one; a test
// installs its own with SetFileSystem.

#include <memory>
#include <string>

#include "platform/DiskFile.h"

class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    virtual bool Exists(const std::string& path) = 0;
    // True when the file exists and can be opened for reading and writing
    // (it is closed again at once).
    virtual bool CanOpenReadWrite(const std::string& path) = 0;
    // Renames; fails, and changes nothing, when `to` exists.
    virtual bool RenameNoReplace(const std::string& from, const std::string& to) = 0;
    virtual bool Remove(const std::string& path) = 0;
    // An open file; throws FileException when it cannot be opened.
    virtual std::unique_ptr<CFile> Open(const std::string& path, FileMode mode) = 0;
};

class RealFileSystem : public IFileSystem {
public:
    bool Exists(const std::string& path) override;
    bool CanOpenReadWrite(const std::string& path) override;
    bool RenameNoReplace(const std::string& from, const std::string& to) override;
    bool Remove(const std::string& path) override;
    std::unique_ptr<CFile> Open(const std::string& path, FileMode mode) override;
};

// True when `path` names a folder.
bool IsFolder(const std::string& path);

// Installs the file system used by the model (nullptr restores the real one).
void SetFileSystem(IFileSystem* fs);
IFileSystem& GetFileSystem();
