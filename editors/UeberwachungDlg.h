#pragma once
// Page "Supervision" of the System Onyx sheet: the supervision settings of
// the project and, while it is the active page, live measurements of the
// connected device in two strip charts. A worker thread of its own polls the
// document's link; a 100 ms timer takes the samples it queues.

#include <memory>

#include <wx/timer.h>

#include "editors/OnyxPage.h"
#include "editors/model/UeberwachungModel.h"
#include "link/SupervisionPoller.h"

class CIHex;
class CMyDiagramCtrl;
class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

class CUeberwachungDlg : public OnyxPage {
public:
    enum {
        IDC_SIO_AD_OFF = 1290,
        IDC_AD_COUNT = 6001,
        IDC_AD_COUNT_SPIN = 6004,
        IDC_AD_INC = 6002,
        IDC_AD_INC_SPIN = 6005,
        IDC_AD_DEC = 6003,
        IDC_AD_DEC_SPIN = 6006,
        IDC_GND_OFFSET = 6011,
        IDC_GND_OFFSET_SPIN = 6012,
        IDC_KEEP_UB_ISOLATOR = 6019,
        IDC_MINIMUM_UB = 6007,
        IDC_AD_DROP = 6008,
        IDC_OPTION1 = 6009,
        IDC_OPTION2 = 6010,
        IDC_DEFAULTS = 1291,
        IDC_CHART1 = 1294,
        IDC_CHART2 = 1295,
        TIMER_SAMPLE = 1,
    };
    // The statics of the last sample, in the sample's value order.
    static constexpr int kValueIds[SupervisionSample::Count] = {1299, 1297, 1303, 1301,
                                                                1306, 1308, 1310, 1312};

    // `link` replaces the document's link (tests); `pollIntervalMs` the
    // second between two measurements.
    CUeberwachungDlg(wxWindow* parent, CKestrelDoc& doc, CIHex* link = nullptr,
                     int pollIntervalMs = SupervisionPoller::kPollIntervalMs);
    ~CUeberwachungDlg() override;

    bool TransferDataFromWindow() override;

    // "Default values".
    void SetDefaults();
    // One tick of timer 1: takes at most one sample and shows it.
    void OnSampleTimer();
    // Shows a sample in the statics and the charts.
    void ShowSample(const SupervisionSample& sample);

    CMyDiagramCtrl* GetChart(int which) const { return which == 1 ? m_chart1 : m_chart2; }
    SupervisionPoller& GetPoller() { return *m_poller; }
    const UeberwachungModel& GetModel() const { return m_model; }

protected:
    void OnInitPage() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    bool ApplyModel(DatenInterface& data) override;

private:
    void CreateControls();
    void CreateCharts();
    void ShowControls();
    bool StoreControls();
    bool ReadControls();
    void StopPolling();

    CIHex* m_link;
    UeberwachungModel m_model;
    SupervisionScale& m_scale;
    std::unique_ptr<SupervisionPoller> m_poller;
    wxTimer m_timer;
    bool m_firstActivation = true;
    bool m_polling = false;
    bool m_reporting = false;  // a rejected entry is being reported

    CMyDiagramCtrl* m_chart1 = nullptr;
    CMyDiagramCtrl* m_chart2 = nullptr;
    int m_ubOut = 0, m_ubIn = 0, m_gndOut = 0, m_gndIn = 0;  // chart 1 channels
    int m_sioOutA = 0, m_sioOutB = 0, m_sioInA = 0, m_sioInB = 0;  // chart 2 channels
    int m_ubMax = 0, m_gndMax = 0, m_sioMax = 0;  // markers
    int m_values[SupervisionSample::Count] = {};

    // Edited through validators.
    int m_adCount = 0, m_adInc = 0, m_adDec = 0, m_gndOffset = 0, m_minimumUb = 0, m_adDrop = 0;
    wxCheckBox* m_sioAdOff = nullptr;
    wxCheckBox* m_keepUbIsolator = nullptr;
    wxTextCtrl* m_option1 = nullptr;
    wxTextCtrl* m_option2 = nullptr;
    wxStaticText* m_valueTexts[SupervisionSample::Count] = {};
};
