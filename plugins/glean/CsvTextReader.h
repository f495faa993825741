#pragma once
// A text reader for ";"-separated files (also "," or tab, taken from the
// heading line), as spreadsheets save them and as the text table's CSV export
// writes them. The first line holds the column headings: a heading equal to
// one of the descriptor's column titles fills that column; "Sys.Adr." and
// "Type" fill the system address and the entry type; "Text" is the customer
// text that the text-position option distributes over the display lines;
// "Text1" and "Text2" are the two display lines taken one-to-one.
//
// Spreadsheets save CSV as Windows-1252, as UTF-8 (with or without a
// byte-order mark) or as UTF-16 with a byte-order mark. A byte-order mark,
// or a file that is valid UTF-8 and not plain ASCII, is converted to
// Windows-1252; characters without a Windows-1252 form become "?" and are
// counted in the record; so is a NUL, in every character set. A line of
// nothing but control bytes (a NUL, say) holds no entry. The five
// codes Windows-1252 leaves unused come from the C1 control characters of
// the same number, as Windows converts them and as the text table's export
// writes them. Any other file is taken as Windows-1252. Every record names
// the character set its file was read in, for the import's report. A quote
// opens a quoted cell only as the cell's first character.

#include <string>
#include <vector>

#include "contract/TextReader.h"

class CsvTextReader final : public TextReader {
public:
    bool ReadRecord(CFile* file, TextImportRecord* record, const DlgInfo* info) override;
    const char* GetExtensions() override { return "csv;txt"; }
    void SetOption(int option, int value) override;

    int TextPosition() const { return m_textPosition; }

    // Splits `text` into a first part of at most `first` characters and a
    // second of at most `second`, breaking at the last blank that fits when
    // `wrap` is set (hard cuts otherwise and for words longer than a line).
    static void SplitText(const std::string& text, size_t first, size_t second, bool wrap, std::string& part1,
                          std::string& part2);

private:
    enum class Encoding { Cp1252, Utf8, Utf16LE, Utf16BE };

    // What a heading stands for.
    enum Kind { Ignore, Column, SystemAddress, Type, Text, Text1, Text2 };
    struct Heading {
        Kind kind = Ignore;
        int column = 0;
        bool keepBlanks = false;
    };

    // At the start of a file: the encoding, and the position after a
    // byte-order mark.
    void DetectEncoding(CFile& file);
    // The next line as Windows-1252 text, without its line end. A character
    // without a Windows-1252 form is marked for ReadRecord to count.
    bool ReadLine(CFile& file, std::string& line) const;
    std::vector<std::string> SplitCells(const std::string& line) const;
    void ReadHeadings(const std::string& line, const DlgInfo& info);
    void Distribute(const std::string& text, const std::string& text1, const std::string& text2,
                    bool haveLines, const DlgInfo& info, std::string cells[]) const;

    int m_textPosition = 1;
    Encoding m_encoding = Encoding::Cp1252;
    char m_separator = ';';
    std::vector<Heading> m_headings;
};
