#pragma once
// A text control whose text stands for a value that the model reads with a
// parser of its own (a number with its range, say): validating refuses a
// text the parser does not take, with the parser's message, and puts the
// focus on it; transferring from the window stores the parsed value, to the
// window the value as the model prints it.

#include <functional>
#include <string>
#include <type_traits>

#include <wx/textctrl.h>
#include <wx/validate.h>

#include "ui/KestrelDialog.h"
#include "ui/WxText.h"

template <class T>
class ParsedTextValidator : public wxValidator {
public:
    // Reads the text (Windows-1252) into the value; false with the message
    // that refuses it.
    using Parse = std::function<bool(const std::string& text, T& value, std::string& error)>;
    using Format = std::function<std::string(const T& value)>;

    // Without `format` a number is printed in decimal; any other value
    // needs its format.
    ParsedTextValidator(T* value, Parse parse, Format format = {})
        : m_value(value), m_parse(std::move(parse)), m_format(std::move(format))
    {
        if constexpr (std::is_arithmetic_v<T>) {
            if (!m_format)
                m_format = [](const T& v) { return std::to_string(v); };
        }
    }
    ParsedTextValidator(const ParsedTextValidator& other) = default;

    wxObject* Clone() const override { return new ParsedTextValidator(*this); }

    bool Validate(wxWindow*) override
    {
        wxTextCtrl* edit = Edit();
        // As wx's own validators: what the operator cannot change is not refused.
        if (edit == nullptr || !edit->IsEnabled())
            return true;
        T value{};
        std::string error;
        if (m_parse(ToCp1252(edit->GetValue()), value, error))
            return true;
        KestrelDialog::RefuseField(edit, FromCp1252(error));
        return false;
    }

    bool TransferToWindow() override
    {
        if (wxTextCtrl* edit = Edit())
            edit->ChangeValue(FromCp1252(m_format(*m_value)));
        return true;
    }

    bool TransferFromWindow() override
    {
        wxTextCtrl* edit = Edit();
        T value{};
        std::string error;
        if (edit == nullptr || !m_parse(ToCp1252(edit->GetValue()), value, error))
            return false;
        *m_value = value;
        return true;
    }

private:
    wxTextCtrl* Edit() const { return dynamic_cast<wxTextCtrl*>(GetWindow()); }

    T* m_value;
    Parse m_parse;
    Format m_format;
};
