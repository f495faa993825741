#pragma once
// Error codes of the customer-data checks, download and read-back, their
// texts, and the one-operation interface through which they are reported.

#include <string>

#include "res/StrId.h"

class IPrompt;

namespace KdfErrorCodes {
constexpr int PointerListInvalid = 10;
constexpr int PointerListVersion = 11;
constexpr int NoPointerList = 12;
constexpr int PointerListRead = 13;
constexpr int HeaderError = 20;
constexpr int HeaderVersion = 21;
constexpr int HeaderRead = 22;
constexpr int HeaderInvalid = 23;
constexpr int HeaderIdent = 24;
constexpr int HeaderChecksum = 25;
constexpr int HeaderSize = 26;
constexpr int WriteError = 30;
constexpr int NoCustomerData = 31;
constexpr int ReadError = 32;
constexpr int AreaDamaged = 33;  // the pointer list names more memory than a bank holds
constexpr int InterpreterMissing = 50;
}

// Message-box types passed with a code.
namespace KdfBoxType {
constexpr int Stop = 16;
constexpr int Question = 32;  // OK and Cancel
constexpr int Warning = 48;
constexpr int Information = 64;
}

// The string-table text of a code; a code without an entry is its own string id.
StrId KdfErrorStringId(int code);
// The text of a code (empty when the string table has none).
std::string KdfErrorText(int code);

class IFehlerAusgabe {
public:
    // 1, or for the question type the operator's answer (Answer::Ok or
    // Answer::Cancel).
    virtual int Report(int code, int type) = 0;

protected:
    ~IFehlerAusgabe() = default;
};

// The reporter the download and the read-back forward their reports to. It
// shows through the prompt it is given, never a window of its own.
class KdfErrorReporter {
public:
    explicit KdfErrorReporter(IPrompt& prompt) : m_prompt(prompt) {}
    int Show(int code, int type);

private:
    IPrompt& m_prompt;
};
