/*
 * Brings a configuration back to its empty state and loads a project file into it in a fixed
 * order: open, reset, load, close, then apply the descriptor.
 */
#include "model/ProjectLoad.h"

#include "model/DatenInterface.h"

void ResetAllSections(DatenInterface& data)
{
    data.ResetClasses();
    data.ResetCodes();
    data.ResetGsm();
    data.ResetDetectorTable();
    data.ResetLeds();
    data.ResetPermLeds();
    data.ResetTexts();
    data.ResetConfig();
    data.ResetSystemOnyx();
    data.ResetSupervision();
    data.ResetOutputs();
    data.ResetSio();
    data.ResetEspa();
    data.ClearLogo();
}

bool LoadProjectFile(DatenInterface& data, const std::string& path, const DlgInfo& info)
{
    if (!data.OpenProjectFile(path, ProjectOpenMode::ReadOnly))
        return false;
    // The reset runs only after the open succeeds, so a file that fails to open leaves the current
    // data as it was.
    ResetAllSections(data);
    const bool ok = data.LoadAllSections();
    data.CloseProjectFile();
    // The descriptor is applied even when a section failed to load.
    data.ApplyDescriptor(&info);
    return ok;
}
