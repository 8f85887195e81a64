#pragma once
#include "platform/Platform.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// In-memory platform for tests: records what the program asks of the system
// and answers from its fields. File tests go to the real file system (tests
// build their CD trees in temporary folders).
class FakePlatform : public Platform {
public:
    // display
    int bitsPerPixel = 24;
    int colorPlanes = 1;
    int DisplayBitsPerPixel() override { return bitsPerPixel; }
    int DisplayColorPlanes() override { return colorPlanes; }

    // locale
    unsigned threadLocale = 0x0409;
    unsigned ThreadLocale() override { return threadLocale; }

    // version and shell folders
    OsVersion version{VerPlatformWin32Nt, 5};
    std::map<int, std::string> specialFolders;
    OsVersion GetVersion() override { return version; }
    std::string SpecialFolder(int csidl) override;

    // registry: key path -> values; keys listed in lockedKeys cannot be opened,
    // keys missing from the map cannot be opened either.
    std::map<std::string, std::map<std::string, std::string>> registry;
    std::set<std::string> lockedKeys;
    std::vector<std::string> registryLog; // "open KEY", "query NAME", "set NAME=DATA", "delete NAME"
    std::unique_ptr<RegistryKey> OpenRegistryKey(RegistryRoot root,
                                                 const std::string& path) override;

    // WIN.INI: section -> key -> value
    std::map<std::string, std::map<std::string, std::string>> profile;
    std::vector<std::string> profileLog; // the keys asked for, in order
    std::string ProfileString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) override;

    // font installation: every call is logged as "load PATH", "unload PATH",
    // "announce FOLDER" (folders themselves go to the real file system).
    std::vector<std::string> fontLog;
    bool loadFontResult = true;
    bool announceResult = true;
    bool LoadFontFile(const std::string& path) override
    {
        fontLog.push_back("load " + path);
        return loadFontResult;
    }
    void UnloadFontFile(const std::string& path) override { fontLog.push_back("unload " + path); }
    bool AnnounceFontChange(const std::string& folder) override
    {
        fontLog.push_back("announce " + folder);
        return announceResult;
    }

    // documents
    bool openDocumentResult = true;
    struct OpenedDocument {
        std::string file, workDir;
        bool maximized;
    };
    std::vector<OpenedDocument> openedDocuments;
    bool OpenDocument(const std::string& file, const std::string& workDir, bool maximized) override
    {
        openedDocuments.push_back({file, workDir, maximized});
        return openDocumentResult;
    }

    // printing: every request is kept; the answer is spoolResult (job 1 taken
    // unless a test says otherwise). It comes on the submitting thread, after
    // whileSubmitting (a stalled print service waits there); a job that the
    // window stopped waiting for is cancelled, as the real print service's is.
    std::vector<SpoolRequest> spooled;
    SpoolResult spoolResult{1, ""};
    std::function<void()> whileSubmitting;
    SpoolResult SubmitPrintFile(const SpoolRequest& request) override
    {
        spooled.push_back(request);
        if (whileSubmitting)
            whileSubmitting();
        if (spoolResult.Accepted() && request.handover && !request.handover->Commit())
            return {0, "cancelled"};
        return spoolResult;
    }

    // PDF viewer: what is registered ("" for none) and what was started;
    // onStartViewer runs while a start is asked for.
    std::string pdfViewer = "viewer";
    bool startViewerResult = true;
    struct StartedViewer {
        std::string viewer, document;
    };
    std::vector<StartedViewer> startedViewers;
    std::function<void()> onStartViewer;
    std::string PdfViewer() override { return pdfViewer; }
    bool StartPdfViewer(const std::string& viewer, const std::string& document) override
    {
        startedViewers.push_back({viewer, document});
        if (onStartViewer)
            onStartViewer();
        return startViewerResult;
    }
};
