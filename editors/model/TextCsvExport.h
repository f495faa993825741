#pragma once
// The text table as a ";"-separated file for spreadsheets: a heading line
// with the descriptor's column titles, then one line per row in list order.
// Every cell is followed by ";", lines end in CR LF. A cell holding ";" or a
// quote is quoted (inner quotes doubled), so that a reader takes it back
// unchanged. The zone/detector part has a column of its own, the last one,
// filled only where it was typed by hand (as display line 1 holds it, so an
// empty part is blanks), and "Text line 1" holds the text part; a message kind or entry type without a name
// of its own is written as its number: importing the file gives every row back as it was.
//
// Texts are written as they are (Windows-1252). Only when those bytes would
// read as UTF-8 as well (a text such as "\xC3\xA4", which is valid UTF-8)
// the file is written as UTF-8 with a byte-order mark instead, so that the
// reader does not take it for UTF-8 without a mark and change the texts;
// the five codes Windows-1252 leaves unused then go out as the C1 control
// characters of the same number, which the reader takes back.

#include <string>

class CFile;
class TextRowTable;
struct PromptMessage;

// Writes the heading line and the rows. Throws FileException when writing fails.
void WriteTextCsv(const TextRowTable& table, CFile& file);

// Creates (or truncates) `path` and writes the table into it. False when
// that fails; `failure` then holds the message for the user ("Saving text
// entries as CSV data failed!").
bool ExportTextCsv(const TextRowTable& table, const std::string& path, PromptMessage& failure);
