#pragma once
// The rules of the comment editor: every comment line begins with a blank, so
// that no line can be taken for a section header; the date/time texts; the
// line-length limit for typing.

#include <ctime>
#include <string>

#include "res/CommandIds.h"

class DatenInterface;

namespace CommentModel {

constexpr size_t MaxLength = 32766;
constexpr size_t MaxTypedLineLength = 80;

// A blank in front of the text and after every line feed not followed by one.
std::string WithLineBlanks(const std::string& text);
// Stores `text` made safe; true when the document is to be marked modified.
bool Commit(DatenInterface& data, const std::string& text);
// The text one of the date/time commands (Cmd::CommentDateTime ...) inserts;
// empty for other commands.
std::string DateTimeText(int command, const std::tm& local);
// Whether a typed character is taken on a line that holds `lineLength`
// characters: Enter and Backspace always are, others only up to 80.
bool AcceptsTypedChar(int key, size_t lineLength);

// The edit shows line feeds only; the project data keeps CR LF.
std::string ToEditText(const std::string& stored);
std::string FromEditText(const std::string& edited);

}
