// The company logo file as the logo dialog loads it. A logo of the full
// 768 bytes survives the project file: committed, saved and loaded again it
// is the same logo.

#include "editors/model/CompanyLogoModel.h"
#include "fuzz/FuzzSupport.h"
#include "model/Daten.h"
#include "model/LogoImage.h"
#include "model/ProjectLoad.h"
#include "plugins/descriptor/ProtocolValues.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const DlgInfo info = DescriptorOf(37);
    const std::string logoPath = fuzz::ScratchPath("logo.bin");
    const std::string projectPath = fuzz::ScratchPath("logo.fat");
    fuzz::WriteFile(logoPath, data, size);

    CompanyLogoModel model;
    if (model.LoadLogoFile(logoPath) != CompanyLogoModel::LoadResult::Loaded)
        return 0;
    FUZZ_CHECK(model.logo.size() <= CLogoImage::LogoSize);
    FUZZ_CHECK(model.logo.size() == std::min(size, CLogoImage::LogoSize));
    // Shorter logos are refused by the dialog; only a whole one goes on.
    if (model.logo.size() != CLogoImage::LogoSize)
        return 0;

    CDaten project;
    project.SetDescriptor(&info);
    model.Commit(project);
    FUZZ_CHECK(project.SaveProject(projectPath));
    project.CloseProjectFile();
    CDaten loaded;
    FUZZ_CHECK(LoadProjectFile(loaded, projectPath, info));
    FUZZ_CHECK(loaded.GetLogoPtr()->m_bytes == model.logo);
    return 0;
}
