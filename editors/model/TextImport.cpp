/*
 * Loads text-reader plug-in modules, builds the open-file filter from their extensions, picks a
 * reader for each file, reads files record by record into rows of a TextDlgInterface, and words
 * the report. LoadTextReaders fills a TextReaderSet, whose readers then go to TextReaderFilter,
 * FindReader and ImportTextFiles. The counts and file list that ImportTextFiles returns feed
 * ImportCountMessage. The readers come from the loaded modules, so the set must stay alive while
 * the readers are in use.
 */
#include "editors/model/TextImport.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "editors/model/TextDlgInterface.h"
#include "model/Config.h"
#include "model/DatenInterface.h"
#include "model/TextLineChars.h"
#include "platform/DiskFile.h"
#include "platform/DynamicLibrary.h"
#include "platform/PathText.h"
#include "res/ResString.h"

namespace {

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string FieldText(const char* field)
{
    // Stops one byte short of the field size, so a field filled to the end without a NUL still
    // gives a bounded string.
    return std::string(field, strnlen(field, TextImportRecord::FieldSize - 1));
}

bool ThreeLineDisplay(DatenInterface* data)
{
    if (data == nullptr)
        return false;
    const ConfigRecord* config = data->GetConfigRecord();
    // A missing document or a missing record counts as flag off; otherwise bit 0x04 of
    // OptionFlags1 gives the result.
    return config != nullptr && (config->OptionFlags1 & 0x04) != 0;
}

}  // namespace

TextReaderSet::TextReaderSet() = default;

TextReaderSet::~TextReaderSet()
{
    Release();
}

void TextReaderSet::Release()
{
    // The reader pointers are cleared before the modules that handed them out are freed.
    m_readers.clear();
    m_modules.clear();
}

TextReader* TextReaderSet::LoadTextReaderDll(const std::string& path)
{
    auto module = std::make_unique<DynamicLibrary>();
    // A module that fails to load, or that lacks the export, is freed by its unique_ptr when this
    // function returns; only a module with the export goes into m_modules.
    if (!module->Load(path))
        return nullptr;
    auto get = reinterpret_cast<GetTextReaderFunc>(module->GetSymbol(kGetTextReaderSymbol));
    if (get == nullptr)
        return nullptr;
    m_modules.push_back(std::move(module));
    // The returned reader is not owned here; it is valid only while its module stays in m_modules.
    return get();
}

bool TextReaderSet::LoadTextReaders(const std::string& exeDir, int protocol)
{
    Release();
    char number[16];
    // "%.2d" gives at least two digits: protocol 7 gives "Glean07" and protocol 12 gives
    // "Glean12".
    std::snprintf(number, sizeof number, "%.2d", protocol);
    const std::string names[] = {std::string("Glean") + number, "GleanXls", "GleanCsv"};
    for (const std::string& name : names) {
        TextReader* reader = LoadTextReaderDll(exeDir + name + DynamicLibrary::Suffix());
        if (reader != nullptr)
            m_readers.push_back(reader);
    }
    return !m_readers.empty();
}

std::string TextReaderFilter(const std::vector<TextReader*>& readers)
{
    std::string filter;
    const std::string format = LoadResString(StrId::File35002);
    for (TextReader* reader : readers) {
        if (reader == nullptr || reader->GetExtensions() == nullptr)
            continue;
        std::string list = reader->GetExtensions();
        // Leading semicolons are skipped. Each ";"-separated extension adds a description and its
        // "*.ext" pattern, so "txt;csv" gives two filter pairs; empty items from ";;" add nothing.
        size_t pos = list.find_first_not_of(';');
        while (pos != std::string::npos && pos < list.size()) {
            size_t end = list.find(';', pos);
            std::string ext = list.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            if (!ext.empty())
                filter += FormatNewString(format.c_str(), ext.c_str(), ext.c_str()) + "|*." + ext + "|";
            if (end == std::string::npos)
                break;
            pos = end + 1;
        }
    }
    // The final "||" closes the filter list.
    filter += LoadResString(StrId::AllFiles) + "|*.*||";
    return filter;
}

TextReader* FindReader(const std::vector<TextReader*>& readers, const std::string& path)
{
    // The extension of the file name (a "." in a folder name does not count).
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    // A name without a dot is taken whole as the extension. Both sides are upper-cased and
    // compared as a substring, so "a.Csv" matches "xls;csv", and "a.CS" would match it as well.
    const std::string ext = Upper(dot == std::string::npos ? name : name.substr(dot + 1));
    for (TextReader* reader : readers) {
        if (reader == nullptr || reader->GetExtensions() == nullptr)
            continue;
        if (Upper(reader->GetExtensions()).find(ext) != std::string::npos)
            return reader;
    }
    return nullptr;
}

int TextPositionValue(int index, bool threeLineDisplay)
{
    static const int kNormal[4] = {1, 2, 3, 4};
    static const int kThreeLine[4] = {1, 5, 5, 6};
    // An index outside 0..3 is clamped, so -1 gives the first value and 7 the last. With the
    // three-line display, indices 1 and 2 both give 5.
    index = std::clamp(index, 0, 3);
    return threeLineDisplay ? kThreeLine[index] : kNormal[index];
}

int ImportTextFiles(const std::vector<std::string>& files, const TextImportOptions& options,
                    const std::vector<TextReader*>& readers, const DlgInfo& info, TextDlgInterface& target,
                    DatenInterface* data, int* replaced, std::vector<ImportedFile>* read, int* leftOut)
{
    // The rows are removed before any file is opened, so they are gone even if no file can be
    // read.
    if (options.removeExisting)
        target.DeleteAllRows();
    const bool threeLine = ThreeLineDisplay(data);
    const int value = TextPositionValue(options.positionIndex, threeLine);
    for (TextReader* reader : readers)
        if (reader != nullptr)
            reader->SetOption(TextReaderOption::TextPosition, value);
    // Descriptor columns are limited to the fields in front of SystemAddressField, so the address
    // field is never read as a column. column() maps any column outside that range to -1, and the
    // loops below skip it.
    const int columns = std::clamp<int>(info.ColumnCount, 0, TextImportRecord::SystemAddressField);
    auto column = [&](int c) { return c >= 0 && c < columns ? c : -1; };
    const int zoneDet = column(info.ZoneDetColumn);
    // clang-format off
    const struct {
        int column;
        DisplayLine line;
    } displayTexts[] = {{zoneDet, DisplayLine::Line1}, {column(info.Text1Column), DisplayLine::Line1},
                        {column(info.Text2Column), DisplayLine::Line2}};
    // clang-format on

    int count = 0;
    int replacedChars = 0;
    int unknownCodes = 0;
    for (const std::string& path : files) {
        TextReader* reader = FindReader(readers, path);
        if (reader == nullptr)
            continue;
        DiskFile file;
        try {
            file.Open(path, FileMode::ReadOnly);
        } catch (const FileException&) {
            continue;
        }
        // The character set is taken from the first record read. It stays NotSaid when no record
        // is read.
        ImportedFile imported{path, TextCharacterSet::NotSaid};
        try {
            while (file.GetPosition() < file.GetLength()) {
                const uint64_t before = file.GetPosition();
                TextImportRecord record;
                // The record is zeroed so that fields the reader leaves untouched read as empty
                // strings.
                std::memset(&record, 0, sizeof record);
                // A false return from ReadRecord ends this file; the loop also ends at the end of
                // the file.
                if (!reader->ReadRecord(&file, &record, &info))
                    break;
                // A reader that reads nothing would never reach the end.
                const bool moved = file.GetPosition() != before;
                if (imported.characterSet == TextCharacterSet::NotSaid)
                    imported.characterSet = record.CharacterSet();
                // A record whose first field is empty adds no row and is counted nowhere.
                if (record.Fields[0][0] != '\0') {
                    TextImportRow row;
                    for (int c = 0; c < columns; ++c)
                        row.Columns[c] = FieldText(record.Fields[c]);
                    // An empty zone/detector text is never kept: the row
                    // would show nine blanks in front of its text.
                    row.KeepZoneDet = !threeLine && zoneDet >= 0 && !row.Columns[zoneDet].empty() ? 1 : 0;
                    row.SystemAddress = FieldText(record.Fields[TextImportRecord::SystemAddressField]);
                    row.Type = record.TypeCode();
                    int fitted = 0;
                    bool hasText = false;
                    for (const auto& text : displayTexts) {
                        if (text.column < 0)
                            continue;
                        // ReplaceUnfitChars changes the column text in place and returns how many
                        // characters it replaced. That count reaches the totals only when the row
                        // is taken.
                        fitted += static_cast<int>(ReplaceUnfitChars(row.Columns[text.column], text.line));
                        if (!row.Columns[text.column].empty())
                            hasText = true;
                    }
                    // With importEmpty off, a row whose display texts are all empty is dropped
                    // without being counted, unlike a refused code, which is counted in leftOut.
                    if (options.importEmpty || hasText) {
                        if (target.AddRow(-1, &row) >= 0) {
                            ++count;
                            replacedChars += fitted + record.ReplacedCount();
                        } else {
                            ++unknownCodes;
                        }
                    }
                }
                // The record is handled before this stop, so a reader that returns a record
                // without moving still adds that one row.
                if (!moved)
                    break;
            }
        } catch (const FileException&) {
            // A read error ends this file; what was read stays.
        }
        try {
            // An error on close is ignored, and the file is still reported as read.
            file.Close();
        } catch (const FileException&) {
        }
        // Every file that was opened is listed, even when no row came from it.
        if (read != nullptr)
            read->push_back(imported);
    }
    if (replaced != nullptr)
        *replaced = replacedChars;
    if (leftOut != nullptr)
        *leftOut = unknownCodes;
    return count;
}

std::string CharacterSetName(TextCharacterSet set)
{
    switch (set) {
    case TextCharacterSet::Windows1252: return "Windows-1252";
    case TextCharacterSet::Utf8: return "UTF-8";
    case TextCharacterSet::Utf16: return "UTF-16";
    case TextCharacterSet::NotSaid: break;
    }
    // NotSaid gives an empty name.
    return {};
}

std::string ImportCountMessage(int count, int replaced, const std::vector<ImportedFile>& read, int leftOut)
{
    std::string message = FormatNewString("%d %s", count, LoadResString(StrId::TextEntriesLoad).c_str());
    // Line breaks are appended on their own: GCC 12 warns falsely
    // (-Wrestrict) on "\n" + string here in the Windows build.
    if (replaced > 0) {
        message += '\n';
        message += FormatNewString(LoadResString(StrId::CharactersATextCannotHoldReplaced).c_str(), replaced);
    }
    if (leftOut > 0) {
        message += '\n';
        message += FormatNewString(LoadResString(StrId::LinesWhoseCodeNamesNoMessage).c_str(), leftOut);
    }
    // Which character set each file was taken as: a file that was guessed
    // wrong shows at once.
    for (const ImportedFile& file : read) {
        // Files whose reader named no character set get no line in the report.
        if (file.characterSet == TextCharacterSet::NotSaid)
            continue;
        const size_t slash = file.path.find_last_of("/\\");
        // Only the name after the last "/" or "\" is shown.
        const std::string name = file.path.substr(slash == std::string::npos ? 0 : slash + 1);
        message += '\n';
        message += FormatNewString(LoadResString(StrId::ReadAs).c_str(), PathToMessageText(name).c_str(),
                                   CharacterSetName(file.characterSet).c_str());
    }
    return message;
}
