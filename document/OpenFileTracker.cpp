/*
 * Every file opened through the tracker is wrapped in a TrackedFile, which forwards each call to
 * the real file and registers itself as the tracker's current file. GetState reads the path,
 * position and length of that current file for the progress dialog. Constructing the tracker
 * installs it as the file system, and destroying it puts back the one that was in use before. A
 * file still open at that point is detached first, so it no longer points back at the tracker.
 */
#include "document/OpenFileTracker.h"

class OpenFileTracker::TrackedFile : public CFile {
public:
    TrackedFile(OpenFileTracker& owner, std::unique_ptr<CFile> inner)
        : m_owner(&owner), m_inner(std::move(inner))
    {
        m_owner->m_current = this;
    }
    ~TrackedFile() override { Detach(); }

    void Detach()
    {
        // The owner's slot is cleared only while it still names this file, so a file opened later
        // stays current when an earlier one closes.
        if (m_owner != nullptr && m_owner->m_current == this)
            m_owner->m_current = nullptr;
        m_owner = nullptr;
    }

    bool IsOpen() const override { return m_inner->IsOpen(); }
    uint64_t GetPosition() const override { return m_inner->GetPosition(); }
    uint64_t GetLength() const override { return m_inner->GetLength(); }
    size_t Read(void* buffer, size_t count) override { return m_inner->Read(buffer, count); }
    void Write(const void* buffer, size_t count) override { m_inner->Write(buffer, count); }
    uint64_t Seek(int64_t offset, SeekFrom from) override { return m_inner->Seek(offset, from); }
    void Close() override { m_inner->Close(); }

private:
    OpenFileTracker* m_owner;
    std::unique_ptr<CFile> m_inner;
};

OpenFileTracker::OpenFileTracker() : m_inner(GetFileSystem())
{
    SetFileSystem(this);
}

OpenFileTracker::~OpenFileTracker()
{
    if (m_current != nullptr)
        m_current->Detach();
    SetFileSystem(&m_inner);
}

std::unique_ptr<CFile> OpenFileTracker::Open(const std::string& path, FileMode mode)
{
    // The wrapper registers itself before the path is recorded, so m_path always belongs to the
    // file opened last.
    auto file = std::make_unique<TrackedFile>(*this, m_inner.Open(path, mode));
    m_path = path;
    return file;
}

bool OpenFileTracker::GetState(std::string& path, uint64_t& position, uint64_t& length) const
{
    if (m_current == nullptr || !m_current->IsOpen())
        return false;
    path = m_path;
    position = m_current->GetPosition();
    length = m_current->GetLength();
    return true;
}
