#pragma once
// A choice control bound to a value of its dialog through two functions:
// `shown` names the entry that shows the value (wxNOT_FOUND: none does),
// `take` stores the value of the entry at an index. Transferring to the
// window selects the entry that shows the value; transferring from it takes
// the chosen entry, unless none is chosen or the chosen one shows the value
// already: then the value stays as it is (a value that no entry stands for
// exactly, or one kept in another form, is not replaced by a look-alike).

#include <functional>

#include <wx/validate.h>

class wxChoice;

class ChoiceValidator : public wxValidator {
public:
    using Shown = std::function<int()>;
    using Take = std::function<void(int index)>;

    ChoiceValidator(Shown shown, Take take);
    ChoiceValidator(const ChoiceValidator& other) = default;

    wxObject* Clone() const override { return new ChoiceValidator(*this); }
    bool Validate(wxWindow*) override { return true; }
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

private:
    wxChoice* Choice() const;

    Shown m_shown;
    Take m_take;
};
