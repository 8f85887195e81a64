#pragma once
// Helpers for the tests: the application object, answering message boxes,
// catching the libraries' messages, and small CD trees in temporary folders.
// The program-wide state is saved and restored by ProgramState.h.
#include "LibraryMessages.h"
#include "ui/Dialogs.h"

#include <QColor>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QApplication;
class QDialog;
class QObject;

// The one application object of a test program (created on first use, offscreen).
QApplication& TestApp();

// Answers every message box while it lives and records what was shown.
// Answers come from the queue; when it is empty, the box's first button.
class BoxAnswerer {
public:
    BoxAnswerer();
    ~BoxAnswerer();
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    std::vector<MessageBoxRequest> boxes;
    std::deque<int> answers;
    std::vector<std::string> Texts() const;
};

// Answers modal windows while it lives: every modal showing runs the next
// step on the window once it is up; a step acts on it and normally closes it.
// A window still open once the step's events have run is closed and counted
// in leftOpen; a modal loop found running on a hidden window is ended and
// counted in hiddenWhileModal.
class ModalScript {
public:
    using Step = std::function<void(QDialog*)>;
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    std::deque<Step> steps;
    std::vector<QDialog*> shown; // every window shown modally, in order
    int leftOpen = 0;
    int hiddenWhileModal = 0;

private:
    std::unique_ptr<QObject> counter_;
};

// A CD tree in a temporary folder. Root() ends in "/".
class MediaFixture {
public:
    struct Options {
        bool systemFolder = true;  // QMSYS exists
        bool lowerCase = false;    // every name in lower case, as on discs without Rock Ridge
        bool titlePictures = true; // ttl_* and ttle_* BMPs
        bool imageFolder = true;   // QMSYS/IMG exists
    };
    MediaFixture();
    explicit MediaFixture(const Options& options);

    const std::string& Root() const { return root_; }
    // Path under the root, with the case the tree was written in.
    std::string Path(const std::string& relative) const;
    void WriteFile(const std::string& relative, const std::string& content) const;
    void MakeDir(const std::string& relative) const;
    void WriteBmp(const std::string& relative, int width, int height, const QColor& color,
                  int depth = 24) const;
    void WriteGif(const std::string& relative, int width, int height, const QColor& color) const;

private:
    std::string Name(const std::string& relative) const;
    QTemporaryDir dir_;
    Options options_;
    std::string root_;
};
