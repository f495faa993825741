#pragma once
// Text import through the text-reader plug-ins: loading the readers from the
// program folder, choosing a reader for a file, and reading files record by
// record into the text table editor's rows. No window code here; the import
// dialog is a view over these.

#include <memory>
#include <string>
#include <vector>

#include "contract/DlgInfo.h"
#include "contract/TextReader.h"

class DynamicLibrary;
class DatenInterface;
class TextDlgInterface;

// The reader modules of the editor and the readers they handed out. The
// readers live as long as their modules.
class TextReaderSet {
public:
    TextReaderSet();
    ~TextReaderSet();
    TextReaderSet(const TextReaderSet&) = delete;
    TextReaderSet& operator=(const TextReaderSet&) = delete;

    // Forgets the old readers and modules, then tries "Glean" + the protocol
    // number in two digits, "GleanXls" and "GleanCsv" in `exeDir` (with a
    // trailing separator). True when at least one reader was obtained.
    bool LoadTextReaders(const std::string& exeDir, int protocol);
    // Loads one module; keeps it when it has the export. Its reader or null.
    TextReader* LoadTextReaderDll(const std::string& path);
    void Release();

    const std::vector<TextReader*>& Readers() const { return m_readers; }
    size_t ModuleCount() const { return m_modules.size(); }

private:
    std::vector<std::unique_ptr<DynamicLibrary>> m_modules;
    std::vector<TextReader*> m_readers;
};

// The open-file filter for the readers' extensions, "All files" last.
std::string TextReaderFilter(const std::vector<TextReader*>& readers);

// The first reader whose extension list holds the file's extension (both
// upper-cased, as a substring); null when none does.
TextReader* FindReader(const std::vector<TextReader*>& readers, const std::string& path);

// The reader option for text position `index` (0 to 3) of the import dialog.
int TextPositionValue(int index, bool threeLineDisplay);

struct TextImportOptions {
    int positionIndex = 0;        // 0 .. 3
    bool importEmpty = true;      // also entries without any text
    bool removeExisting = false;  // delete the list's rows first
};

// A file the import read, with the character set its reader read it in.
struct ImportedFile {
    std::string path;
    TextCharacterSet characterSet = TextCharacterSet::NotSaid;
};

// Reads every file with its reader and adds one row per entry to `target`
// (appended, not sorted). `data` gives the three-line display flag (may be
// null). Files without a reader or that cannot be opened are skipped.
// A row keeps an imported zone/detector text (the start of the text the
// reader placed on line 1, or the file's own Zone/Det column) unless it is
// empty or the display writes that part itself. Characters a display line
// cannot carry in the project file are replaced by "?".
// A line whose code names no message kind is left out.
// Returns the number of rows added; `replaced`, when given, receives the
// number of characters of those rows that were replaced by "?", by the
// reader (no Windows-1252 form) or here; `read`, when given, the files that
// were read, in order, with their character sets; `leftOut`, when given, the
// number of lines left out for their code.
int ImportTextFiles(const std::vector<std::string>& files, const TextImportOptions& options,
                    const std::vector<TextReader*>& readers, const DlgInfo& info, TextDlgInterface& target,
                    DatenInterface* data, int* replaced = nullptr, std::vector<ImportedFile>* read = nullptr,
                    int* leftOut = nullptr);

// "%d text entries load." as the import reports it, with the number of
// replaced characters and of lines left out for their code when there are
// any, and the character set of each file whose reader said it.
std::string ImportCountMessage(int count, int replaced = 0, const std::vector<ImportedFile>& read = {},
                               int leftOut = 0);

// The name of a character set as the import report gives it.
std::string CharacterSetName(TextCharacterSet set);
