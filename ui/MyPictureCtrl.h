#pragma once
// Preview of the 768-byte company logo: 6 bands of 128 bytes; byte c of band
// b holds the 8 pixels of column c from row 8b (bit 0) to row 8b + 7 (bit 7);
// a set bit is black. The preview is a 130 x 46 frame showing the logo's
// first 44 rows.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <wx/window.h>

class wxDC;

class CMyPictureCtrl : public wxWindow {
public:
    static constexpr int kFrameWidth = 130;
    static constexpr int kFrameHeight = 46;
    static constexpr int kShownRows = 44;
    static constexpr size_t kLogoBytes = 768;

    CMyPictureCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxSize(kFrameWidth, kFrameHeight), long style = 0);

    // Replaces the logo with a copy of `data` and redraws. Bytes past the
    // 768 of a logo are ignored.
    void SetData(const uint8_t* data, size_t size);
    void SetData(const std::vector<uint8_t>& data) { SetData(data.data(), data.size()); }

    const std::vector<uint8_t>& GetData() const { return m_data; }

    // Draws the preview into `dc` at (0, 0) (used by painting).
    void Render(wxDC& dc) const;

protected:
    wxSize DoGetBestSize() const override { return wxSize(kFrameWidth, kFrameHeight); }

private:
    void OnPaint(wxPaintEvent& event);

    std::vector<uint8_t> m_data;
};
