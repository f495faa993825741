#include "platform/HelpViewer.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/WideText.h"

bool HelpFilePresent(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool OpenHelpFile(const std::string& path)
{
    if (!HelpFilePresent(path))
        return false;
    // The viewer the system has for the file's type; a system without one
    // (no viewer for ".hlp" is installed today) fails here.
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", Utf8ToWide(path).c_str(), nullptr, nullptr,
                                           SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}
