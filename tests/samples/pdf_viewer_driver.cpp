// Driver of the desktop test (test_desktopviewer.cpp): the sample pages window
// on the Linux platform, so that a click goes through GIO to whatever the XDG
// folders of this process's environment register for PDF documents.
//
//     pdf_viewer_driver ROOT/ STEP...      STEP: de:ROW or en:ROW
//
// For each step: the window's language, then a click on item ROW. Prints one
// line "box TEXT" per message box, and at the end "children none" when the
// process has no child processes left, else "children some".
#include "core/Globals.h"
#include "platform/linux/LinuxPlatform.h"
#include "samples/Pdf.h"
#include "ui/Dialogs.h"
#include "TestSupport.h"

#include <QListWidget>
#include <QTest>

#include <sys/wait.h>

#include <cerrno>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: pdf_viewer_driver ROOT/ STEP...\n";
        return 2;
    }
    TestApp();
    LinuxPlatform platform;
    ScopedPlatform use(&platform);
    SetMediaRoot(argv[1]);
    SetMessageBoxHook([](const MessageBoxRequest& r) {
        std::cout << "box " << r.text << "\n";
        return static_cast<int>(IDOK);
    });

    TPdfForm form;
    form.show();
    for (int i = 2; i < argc; ++i) {
        const std::string step = argv[i];
        Language = step.rfind("en:", 0) == 0 ? 1 : 0;
        if (Language == 1)
            form.SetEnglish();
        else
            form.SetGerman();
        QListWidgetItem* item = form.ListBox->item(std::stoi(step.substr(3)));
        form.ListBox->scrollToItem(item);
        QTest::mouseClick(form.ListBox->viewport(), Qt::LeftButton, {},
                          form.ListBox->visualItemRect(item).center());
    }

    errno = 0;
    const bool none = ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
    std::cout << "children " << (none ? "none" : "some") << std::endl;
    SetMessageBoxHook(nullptr);
    return 0;
}
