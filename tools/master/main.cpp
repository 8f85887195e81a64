// glyphora-master --out DIR [--fonts DIR]... [--program FILE] [--iso FILE]
//
// Builds a complete CD tree for Glyphora Starter from free TrueType fonts:
// the three font groups and the bonus set with their list files and sample
// pictures, the title pictures, the 19 sample pages (pictures and PDFs), the
// HTML catalog, the licence texts, and in the root the program with the
// script that starts it. With --iso it also writes the disc image of the tree.
// Tree and image are built under hidden sibling names and renamed into place
// only when both are complete.
#include "Master.h"
#include "ToolTexts.h"

#include "files/zkTTF.h"

#include <QGuiApplication>
#include <QHashFunctions>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv)
{
    ChooseToolLanguage();
    master::Arguments arguments = master::ParseArguments(argc, argv);
    if (!arguments.options)
        return arguments.exitCode;

    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The PDFs note the time zone of their time of writing; in UTC they are the
    // same wherever the tool runs.
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // Qt's hash tables decide the order of the fonts inside a PDF; a fixed
    // seed makes that order, and so the files, the same on every run.
    QHashSeed::setDeterministicGlobalSeed();
    QGuiApplication app(argc, argv);

    // The reader's remarks about odd glyph data are of no interest here.
    SetTTFMessageHandler([](const std::string&) {});

    return master::RunMaster(std::move(*arguments.options));
}
