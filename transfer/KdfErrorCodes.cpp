#include "transfer/KdfErrorCodes.h"

#include "platform/Prompt.h"
#include "res/ResString.h"

unsigned KdfErrorStringId(int code)
{
    switch (code) {
    case 10: return 36000;
    case 11: return 36001;
    case 12: return 36002;
    case 13: return 36003;
    case 20: return 36005;
    case 21: return 36006;
    case 22: return 36007;
    case 23: return 36004;
    case 24: return 36008;
    case 25: return 36009;
    case 26: return 36010;
    case 30: return 36011;
    case 31: return 36012;
    case 32: return 36013;
    case 33: return 36033;
    case 50: return 36014;
    default: return unsigned(code);
    }
}

std::string KdfErrorText(int code)
{
    return code < 0 ? std::string() : LoadResString(KdfErrorStringId(code));
}

int KdfErrorReporter::Show(int code, int type)
{
    const std::string text = KdfErrorText(code);
    switch (type) {
    case KdfBoxType::Stop:
        m_prompt.Show(text, Box::Ok | Box::IconError);
        return 1;
    case KdfBoxType::Question:
        return m_prompt.Show(text, Box::OkCancel | Box::IconQuestion);
    case KdfBoxType::Warning:
        m_prompt.Show(text, Box::Ok | Box::IconExclamation);
        return 1;
    case KdfBoxType::Information:
        m_prompt.ShowCaptioned(text, Box::Ok | Box::IconInformation, LoadResString(StrId::Note36015));  // "Note"

        return 1;
    default:
        return 1;
    }
}
