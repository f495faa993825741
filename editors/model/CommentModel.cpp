/*
 * Applies the comment editor's rules to text passed between the edit and the project data.
 * WithLineBlanks gives every line a leading blank, and Commit uses it before storing. ToEditText
 * and FromEditText convert between the edit's bare line feeds and the stored CR LF. The other
 * helpers build the date/time inserts and limit typing.
 */
#include "editors/model/CommentModel.h"

#include "model/DatenInterface.h"

namespace CommentModel {

std::string WithLineBlanks(const std::string& text)
{
    // Built in one pass: inserting into the text in place would take
    // quadratic time on a long comment of many lines.
    std::string out;
    // The extra eighth is only an estimate for the inserted blanks; the string still grows if more
    // are needed. An empty text gives " ", and "a\nb" gives " a\n b".
    out.reserve(text.size() + text.size() / 8 + 1);
    if (text.empty() || text[0] != ' ')
        out += ' ';
    for (char c : text) {
        if (!out.empty() && out.back() == '\n' && c != ' ')
            out += ' ';
        out += c;
    }
    return out;
}

bool Commit(DatenInterface& data, const std::string& text)
{
    const std::string result = WithLineBlanks(text);
    // The result is compared with the stored comment before it replaces it.
    const bool modified = result != *data.GetCommentPtr();
    data.SetComment(result);
    return modified;
}

std::string DateTimeText(int command, const std::tm& local)
{
    const char* format = nullptr;
    switch (command) {
    case Cmd::CommentDateTime: format = "%d.%m.%Y  %H:%M:%S"; break;
    case Cmd::CommentTimeDate: format = "%H:%M:%S  %d.%m.%Y "; break;
    case Cmd::CommentDateOnly: format = "%d.%m.%Y "; break;
    case Cmd::CommentTimeOnly: format = "%H:%M:%S "; break;
    default: return {};
    }
    char buf[64];
    // strftime returns 0 when the text does not fit, and the result is then empty.
    const size_t n = std::strftime(buf, sizeof buf, format, &local);
    return std::string(buf, n);
}

bool AcceptsTypedChar(int key, size_t lineLength)
{
    // Key 13 is Enter and 8 is Backspace.
    return key == 13 || key == 8 || lineLength <= MaxTypedLineLength;
}

std::string ToEditText(const std::string& stored)
{
    std::string out;
    out.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        // Only a CR directly before an LF is dropped; a lone CR stays in the text.
        if (stored[i] == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n')
            continue;
        out += stored[i];
    }
    return out;
}

std::string FromEditText(const std::string& edited)
{
    std::string out;
    out.reserve(edited.size() + edited.size() / 16);
    for (size_t i = 0; i < edited.size(); ++i) {
        // An LF that already has its CR gets no second one, so stored text that went through
        // ToEditText comes back unchanged.
        if (edited[i] == '\n' && (i == 0 || edited[i - 1] != '\r'))
            out += '\r';
        out += edited[i];
    }
    return out;
}

}
