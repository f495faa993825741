#pragma once
// The object that a language text plug-in's `Exemplar` export returns. The
// program calls its first four virtual operations by position, so their order
// is fixed and nothing may come before them (not even a destructor). The
// object belongs to the plug-in; the program never deletes it and never
// writes into its texts.

#include <cstdint>

class ITextCatalog {
public:
    // System text by number 1..GetTextCount(); may hold the placeholders
    // "%B", "%G" and "%M". Null or empty when the number has no text.
    virtual const char* GetText(unsigned number) = 0;
    virtual uint16_t GetTextCount() = 0;
    // Event text by code 0..GetEventTextCount().
    virtual const char* GetEventText(unsigned code) = 0;
    // The highest event code.
    virtual uint16_t GetEventTextCount() = 0;

protected:
    ~ITextCatalog() = default;
};

// The export of a language plug-in: "Exemplar", no arguments.
using TextCatalogExemplarFn = ITextCatalog* (*)();
