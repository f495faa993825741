// The document's plug-ins: the descriptor and interpreter of the open
// project's protocol, and the language texts.
#include <cstdio>
#include <cstring>

#include "contract/ITextCatalog.h"
#include "document/KestrelDoc.h"
#include "platform/PathText.h"
#include "platform/Prompt.h"
#include "res/CommandIds.h"
#include "res/ResString.h"

namespace {

using GetDlgInfoFn = const DlgInfo* (*)();
using ExemplarFn = IExportImport* (*)();
using LoescheExemplarFn = void (*)();

// A language code reaches a file name only when it is 1 to 8 letters or digits.
bool IsSafeLanguageCode(const std::string& code)
{
    // Empty codes and codes longer than eight characters are refused before the character check.
    // Only ASCII letters and digits pass, so no separator or dot can reach the module path built
    // from the code.
    if (code.empty() || code.size() > 8)
        return false;
    for (char c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// The fallback text for a number with no catalog text shows only its low byte as two hex digits;
// 0x1A3, for example, is shown as "(0xA3)".
std::string UnknownText(unsigned number)
{
    return FormatNewString("%s (0x%.2X)", LoadResString(StrId::Unknown).c_str(), number & 0xFFu);
}

}

// clang-format off
const CKestrelDoc::LanguageEntry CKestrelDoc::kLanguages[8] = {
    {Cmd::LangGerman, "DE", 1}, {Cmd::LangEnglish, "EN", 2}, {Cmd::LangDutch, "NL", 3},
    {Cmd::LangItalian, "IT", 4}, {Cmd::LangCzech, "CZ", 5},  {Cmd::LangDanish, "DK", 6},
    {Cmd::LangFrench, "FR", 7},  {Cmd::LangRomanian, "RO", 8},
};
// clang-format on

std::string CKestrelDoc::PluginPath(const char* stem, const std::string& code) const
{
    // m_strExeDir carries its trailing slash, so the name is appended directly.
    return m_strExeDir + PluginName(stem, code);
}

std::string CKestrelDoc::PluginName(const char* stem, const std::string& code)
{
    // Stem, code and the platform's library suffix. For protocol plug-ins the code is the
    // two-digit protocol number: protocol 7 gives the stem followed by "07".
    return stem + code + DynamicLibrary::Suffix();
}

bool CKestrelDoc::OpenProtocolPlugins(uint8_t protocol)
{
    char number[8];
    // "%.2d" pads to at least two digits: 5 gives "05" and 123 gives "123". The buffer holds any
    // uint8_t value.
    std::snprintf(number, sizeof number, "%.2d", protocol);

    const std::string descriptor = PluginPath("Kanta", number);
    if (!m_hProtocolDll.Load(descriptor)) {
        m_prompt.Show(LoadResString(StrId::FileNotFound) + "\nError: " + PathToMessageText(descriptor) +
                          "!\n",
                      Box::Ok | Box::IconError);
        return false;
    }
    // A missing GetDlgInfo export and a null result fail the same way, with the same message. In
    // both cases m_DlgInfo keeps its earlier contents while the descriptor module stays loaded.
    auto getDlgInfo = reinterpret_cast<GetDlgInfoFn>(m_hProtocolDll.GetSymbol("GetDlgInfo"));
    if (getDlgInfo == nullptr) {
        m_prompt.Show(LoadResString(StrId::LoadingDllFailed), Box::Ok | Box::IconError);
        return false;
    }
    const DlgInfo* info = getDlgInfo();
    if (info == nullptr) {
        m_prompt.Show(LoadResString(StrId::LoadingDllFailed), Box::Ok | Box::IconError);
        return false;
    }
    // The descriptor is copied byte for byte into the document's own DlgInfo, and the document
    // reads it from there afterwards, not through the module's pointer.
    std::memcpy(&m_DlgInfo, info, sizeof m_DlgInfo);

    // The export/import module is optional. When it or its Exemplar export is missing, the open
    // still succeeds, with m_pExportImport left null.
    m_hExportImportDll.Free();
    m_pExportImport = nullptr;
    if (m_hExportImportDll.Load(PluginPath("Varnex", number))) {
        auto exemplar = reinterpret_cast<ExemplarFn>(m_hExportImportDll.GetSymbol("Exemplar"));
        if (exemplar != nullptr)
            m_pExportImport = exemplar();
    }
    return true;
}

void CKestrelDoc::UnloadProtocolPlugin()
{
    // Only the module and the flag are reset; the copied descriptor in m_DlgInfo stays as it was.
    m_hProtocolDll.Free();
    m_bProtocolLoaded = false;
}

void CKestrelDoc::UnloadExportImport()
{
    // With no module loaded, only the pointer is cleared. Otherwise the module's LoescheExemplar
    // runs, when it is exported, before the module is freed, so the instance is released while its
    // code is still loaded.
    if (!m_hExportImportDll.IsLoaded()) {
        m_pExportImport = nullptr;
        return;
    }
    auto erase = reinterpret_cast<LoescheExemplarFn>(m_hExportImportDll.GetSymbol("LoescheExemplar"));
    if (erase != nullptr)
        erase();
    m_hExportImportDll.Free();
    m_pExportImport = nullptr;
}

bool CKestrelDoc::LoadTextDll(const std::string& code)
{
    return LoadTextModule(m_hTextDll, code);
}

bool CKestrelDoc::LoadTextModule(DynamicLibrary& module, const std::string& code) const
{
    // The code is checked before any path is built, so an unsafe code fails without a load being
    // tried.
    return IsSafeLanguageCode(code) && module.Load(PluginPath("Lexor", code));
}

ITextCatalog* CKestrelDoc::GetTextInterface()
{
    // The current language's module is loaded on first use; after SetLanguage frees it, the next
    // call loads the new language's module. Each call asks the module's Exemplar afresh.
    if (!m_hTextDll.IsLoaded())
        LoadTextDll(m_strLanguageCode);
    if (!m_hTextDll.IsLoaded())
        return nullptr;
    auto exemplar = reinterpret_cast<TextCatalogExemplarFn>(m_hTextDll.GetSymbol("Exemplar"));
    return exemplar != nullptr ? exemplar() : nullptr;
}

std::string CKestrelDoc::CodeText(unsigned number)
{
    if (ITextCatalog* catalog = GetTextInterface()) {
        // Catalog numbers start at 1. A number of 0, a number above GetTextCount, or a null or
        // empty entry all fall back to the unknown text.
        if (number >= 1 && number <= catalog->GetTextCount()) {
            const char* text = catalog->GetText(number);
            if (text != nullptr && text[0] != '\0')
                return text;
        }
    }
    return UnknownText(number);
}

std::string CKestrelDoc::CodeTextAlt(unsigned code)
{
    if (ITextCatalog* catalog = GetTextInterface()) {
        // Event codes start at 0 and run up to and including GetEventTextCount.
        if (code <= catalog->GetEventTextCount()) {
            const char* text = catalog->GetEventText(code);
            if (text != nullptr && text[0] != '\0')
                return text;
        }
    }
    return UnknownText(code);
}

std::string CKestrelDoc::CodeTextPlain(unsigned number)
{
    std::string text = CodeText(number);
    // Every occurrence of each two-character placeholder is removed: "Zone %B fault" becomes "Zone
    // fault", keeping both blanks.
    for (const char* placeholder : {"%B", "%G", "%M"}) {
        size_t pos;
        while ((pos = text.find(placeholder)) != std::string::npos)
            text.erase(pos, 2);
    }
    return text;
}

std::string CKestrelDoc::TextModuleName(const std::string& code)
{
    return PluginName("Lexor", code);
}

bool CKestrelDoc::HasTextModule(const std::string& code) const
{
    // The check loads into a local module, so m_hTextDll and the texts in use are left untouched.
    DynamicLibrary module;
    return LoadTextModule(module, code);
}

void CKestrelDoc::SetLanguage(int id, const std::string& code, int number)
{
    (void)id;  // the radio mark follows the language number
    // The language is taken all the same; without its text module a
    // configuration goes to the device without its texts, so the user is
    // told now, and asked again before such a download.
    if (!HasTextModule(code))
        m_prompt.Show(FormatNewString(LoadResString(StrId::TheTextModuleOfThisLanguage).c_str(),
                                      TextModuleName(code).c_str()),
                      Box::Ok | Box::IconExclamation);
    // The settings are marked for rewriting, and the loaded text module is freed so that
    // GetTextInterface loads the new language's module on its next call.
    m_Settings.Dirty = true;
    m_Settings.Language = code;
    m_nLanguage = number;
    m_strLanguageCode = code;
    m_hTextDll.Free();
}

bool CKestrelDoc::ConfirmDownloadWithoutTexts()
{
    // When the module loads, no question is asked. Otherwise only a Yes answer lets the download
    // go on.
    if (GetTextInterface() != nullptr)
        return true;
    const std::string question = FormatNewString(LoadResString(StrId::WithoutTheTextModuleOfThe).c_str(),
                                                 TextModuleName(m_strLanguageCode).c_str(),
                                                 m_strLanguageCode.c_str());
    return m_prompt.Show(question, Box::YesNo | Box::IconExclamation) == Answer::Yes;
}

void CKestrelDoc::UpdateLanguageNumber()
{
    // Exact comparison; a code outside the table gives German's number but
    // stays the code whose plug-in is asked for.
    const std::string& code = m_Settings.Language;
    // The table's codes are distinct, so at most one row matches and overrides the default of 1.
    m_nLanguage = 1;
    for (const LanguageEntry& row : kLanguages)
        if (code == row.code)
            m_nLanguage = row.number;
    m_strLanguageCode = code;
}

bool CKestrelDoc::IsCommandChecked(int id) const
{
    // Only the eight language commands can be checked: each is checked when its number is the
    // current language's. Any other id gives false.
    for (const LanguageEntry& row : kLanguages)
        if (row.id == id)
            return row.number == m_nLanguage;
    return false;
}
