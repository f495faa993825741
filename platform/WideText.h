#pragma once
// Internal to the Windows back ends: the system takes file names and other
// texts in its wide-character form (UTF-16); the program keeps paths as UTF-8
// bytes, as on every other system. Only the files of the Windows back end
// include this header.

#include <string>

std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);
std::string WideToUtf8(const wchar_t* text, size_t count);
