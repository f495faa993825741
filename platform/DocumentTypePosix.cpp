/*
 * Registers nothing on these desktops and always reports success.
 */
#include "platform/DocumentType.h"

bool RegisterDocumentType(const std::string&, const std::string&, const std::string&)
{
    return true;
}
