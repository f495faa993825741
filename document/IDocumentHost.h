#pragma once
// What the document needs from the windows around it. The frame implements
// it; tests use a fake. Without a host the document works alone: no dialogs,
// no titles, reads without a progress dialog.

#include <string>

class CKestrelDoc;

class IDocumentHost {
public:
    virtual ~IDocumentHost() = default;

    // The document title (the frame shows it).
    virtual void OnTitleChanged(const std::string& title) = 0;
    // The document's path; `addToRecent` puts it on the recent-file list.
    virtual void OnPathNameChanged(const std::string& path, bool addToRecent) = 0;
    // A recent-file entry that turned out unusable.
    virtual void RemoveFromRecent(const std::string& path) = 0;
    virtual void UpdateAllViews() = 0;

    // True when a main window is shown and not minimised, so that a read can
    // run under the open-file progress dialog.
    virtual bool CanShowOpenProgress() = 0;
    // Runs the read under the progress dialog: true when it ended with OK.
    virtual bool RunOpenProgress(CKestrelDoc& doc) = 0;

    // File dialogs (native file-system paths). False on Cancel.
    virtual bool ChooseOpenPath(const std::string& startDir, std::string& path) = 0;
    virtual bool ChooseSaveAsPath(const std::string& startDir, std::string& path) = 0;
};
