#pragma once
#include "platform/Platform.h"

#include <string>
#include <vector>

// In-memory platform for tests: records what the program asks of the system
// and answers from its fields. File tests go to the real file system (tests
// build their CD trees in temporary folders).
class FakePlatform : public Platform {
public:
    int bitsPerPixel = 24;
    int colorPlanes = 1;
    bool openDocumentResult = true;

    struct OpenedDocument {
        std::string file, workDir;
        bool maximized;
    };
    std::vector<OpenedDocument> openedDocuments;

    int DisplayBitsPerPixel() override { return bitsPerPixel; }
    int DisplayColorPlanes() override { return colorPlanes; }
    bool OpenDocument(const std::string& file, const std::string& workDir, bool maximized) override
    {
        openedDocuments.push_back({file, workDir, maximized});
        return openDocumentResult;
    }
};
