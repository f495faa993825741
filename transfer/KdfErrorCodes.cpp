/*
 * Turns a customer-data error code into a string-table id and its text, then shows that text
 * through the prompt it was given. The buttons and icon depend on a box type. KdfErrorStringId
 * picks the id, KdfErrorText loads it, and KdfErrorReporter::Show hands the loaded text to the
 * prompt.
 */
#include "transfer/KdfErrorCodes.h"

#include "platform/Prompt.h"
#include "res/ResString.h"

StrId KdfErrorStringId(int code)
{
    using namespace KdfErrorCodes;
    switch (code) {
    case PointerListInvalid: return StrId::PointerListIsInvalid;
    case PointerListVersion: return StrId::WrongVersionPointerList;
    case NoPointerList: return StrId::NoFatOnyxPointerList;
    case PointerListRead: return StrId::ErrorReadingPointerList;
    case HeaderError: return StrId::ErrorInKdHeader;
    case HeaderVersion: return StrId::WrongVersionKdHeader;
    case HeaderRead: return StrId::ErrorReadingKdHeader;
    case HeaderInvalid: return StrId::KdfHeaderIsInvalid;
    case HeaderIdent: return StrId::WrongHeaderIdent;
    case HeaderChecksum: return StrId::KdfHeaderChecksumFieldIsInvalid;
    case HeaderSize: return StrId::SizeOfHeaderDiffersFromExpected;
    case WriteError: return StrId::ErrorWritingCustomerData;
    case NoCustomerData: return StrId::NoCustomerDataAvailable;
    case ReadError: return StrId::ErrorReadingCustomerData;
    case AreaDamaged: return StrId::TheDevicesPointerListNamesA;
    case InterpreterMissing: return StrId::ErrorAccessingTheVarnexDll;
    // A code of no entry names the text of its own number, if there is one.
    default: return static_cast<StrId>(code);
    }
}

std::string KdfErrorText(int code)
{
    // A negative code gives an empty text without looking up the string table.
    return code < 0 ? std::string() : LoadResString(KdfErrorStringId(code));
}

int KdfErrorReporter::Show(int code, int type)
{
    const std::string text = KdfErrorText(code);
    switch (type) {
    case KdfBoxType::Stop: m_prompt.Show(text, Box::Ok | Box::IconError); return 1;
    // Only the question type passes the prompt's answer back; the other types return 1 whatever
    // the operator chooses.
    case KdfBoxType::Question: return m_prompt.Show(text, Box::OkCancel | Box::IconQuestion);
    case KdfBoxType::Warning: m_prompt.Show(text, Box::Ok | Box::IconExclamation); return 1;
    case KdfBoxType::Information:
        m_prompt.ShowCaptioned(text, Box::Ok | Box::IconInformation,
                               LoadResString(StrId::Note36015));  // "Note"

        return 1;
    // An unknown type shows nothing and still returns 1.
    default: return 1;
    }
}
