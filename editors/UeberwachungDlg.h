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
    // The controls the tests address, and the number edits with their spins.
    enum {
        IdSioAdOff = 1290,
        IdAdCount = 6001,
        IdAdCountSpin = 6004,
        IdAdInc = 6002,
        IdAdIncSpin = 6005,
        IdAdDec = 6003,
        IdAdDecSpin = 6006,
        IdGndOffset = 6011,
        IdGndOffsetSpin = 6012,
        IdOption1 = 6009,
        IdOption2 = 6010,
        IdDefaults = 1291,
        kTimerId = 1,
    };
    // The statics of the last sample, in the sample's value order.
    static constexpr int kValueIds[SupervisionSample::Count] = {1299, 1297, 1303, 1301,
                                                                1306, 1308, 1310, 1312};

    // `link` replaces the document's link (tests); `pollIntervalMs` the
    // second between two measurements.
    CUeberwachungDlg(wxWindow* parent, CKestrelDoc& doc, CIHex* link = nullptr,
                     int pollIntervalMs = SupervisionPoller::kPollIntervalMs);
    ~CUeberwachungDlg() override;

    // A refused entry is reported once, however many samples arrive while
    // the report is open.
    bool Validate() override;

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
    int m_ubOut = 0, m_ubIn = 0, m_gndOut = 0, m_gndIn = 0;        // chart 1 channels
    int m_sioOutA = 0, m_sioOutB = 0, m_sioInA = 0, m_sioInB = 0;  // chart 2 channels
    int m_ubMax = 0, m_gndMax = 0, m_sioMax = 0;                   // markers
    int m_values[SupervisionSample::Count] = {};

    // The controls are bound to the model through their validators.
    wxCheckBox* m_sioAdOff = nullptr;
    wxCheckBox* m_keepUbIsolator = nullptr;
    // AD count, AD inc, AD dec, FAT: minimum UB, Tessel: AD drop.
    wxTextCtrl* m_defaultEdits[5] = {};
    wxStaticText* m_valueTexts[SupervisionSample::Count] = {};
};
