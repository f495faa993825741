#include "platform/FileSystemAtomic.h"

#include <windows.h>

#include "platform/WideText.h"

bool WriteFileReplacing(const std::string& path, const std::string& bytes)
{
    const std::wstring target = Utf8ToWide(path);
    const std::wstring tmp = Utf8ToWide(path + ".tmp");
    HANDLE h = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        DWORD n = 0;
        const size_t left = bytes.size() - done;
        const DWORD want = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
        ok = WriteFile(h, bytes.data() + done, want, &n, nullptr) && n > 0;
        done += n;
    }
    // On the disk before it takes the old file's place.
    ok = ok && FlushFileBuffers(h);
    ok = CloseHandle(h) && ok;
    if (!ok ||
        !MoveFileExW(tmp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(tmp.c_str());
        return false;
    }
    return true;
}

bool MakeFolders(const std::string& path)
{
    if (path.empty())
        return false;
    std::wstring wide = Utf8ToWide(path);
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    // Each part from the root on. A drive ("C:") or a share's root
    // ("\\server\share") cannot be created and need not be: whether the
    // whole path is a folder afterwards is what counts.
    for (size_t pos = 1; pos <= wide.size(); ++pos)
        if (pos == wide.size() || wide[pos] == L'\\')
            CreateDirectoryW(wide.substr(0, pos).c_str(), nullptr);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
