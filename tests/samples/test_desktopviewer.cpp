// The PDF viewer launch on the Linux desktop, end to end: private XDG folders
// register a small program as the default application for PDF documents, the
// driver clicks pages of the sample pages window, and the program records the
// arguments it was started with. Every XDG setup runs in a driver process of
// its own, since GIO keeps what it read for the whole process.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

struct DriverRun {
    int code = -1;
    std::vector<std::string> lines; // standard output
    std::string err;
};

class DesktopViewerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(xdg.isValid()); }

    std::string Dir(const std::string& name) const
    {
        const QString path = xdg.path() + "/" + QString::fromStdString(name);
        QDir().mkpath(path);
        return path.toStdString();
    }
    static void Write(const std::string& path, const std::string& text)
    {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
    }

    // A program that writes its arguments, each ended by a NUL byte, to a file
    // of its own in the launches folder, registered as the desktop's default
    // application for PDF documents.
    void RegisterRecorder()
    {
        const std::string recorder = Dir("bin") + "/record-args";
        Write(recorder, "#!/bin/sh\n"
                        "out=\"" + Dir("launches") + "/launch.$$\"\n"
                        "printf '%s\\0' \"$@\" > \"$out.part\" && mv \"$out.part\" \"$out\"\n");
        QFile::setPermissions(QString::fromStdString(recorder),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Write(Dir("data/applications") + "/glyphora-test-viewer.desktop",
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Test viewer\n"
              "Exec=\"" + recorder + "\" %f\n"
              "MimeType=application/pdf;\n");
        Write(Dir("config") + "/mimeapps.list",
              "[Default Applications]\n"
              "application/pdf=glyphora-test-viewer.desktop\n");
    }

    DriverRun Drive(const std::string& root, const QStringList& steps)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", QString::fromStdString(Dir("data")));
        env.insert("XDG_DATA_DIRS", QString::fromStdString(Dir("data-dirs")));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(Dir("config")));
        env.insert("XDG_CONFIG_DIRS", QString::fromStdString(Dir("config-dirs")));
        env.remove("XDG_CURRENT_DESKTOP");
        // No session bus: the viewer is started as a process, never activated.
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + xdg.path() + "/no-bus");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess driver;
        driver.setProcessEnvironment(env);
        driver.start(QStringLiteral(GLYPHORA_PDF_DRIVER), QStringList{QString::fromStdString(root)} + steps);
        DriverRun run;
        if (!driver.waitForFinished(60000)) {
            driver.kill();
            driver.waitForFinished();
            run.err = "timed out";
            return run;
        }
        run.code = driver.exitStatus() == QProcess::NormalExit ? driver.exitCode() : -1;
        for (const QByteArray& line : driver.readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                run.lines.push_back(line.toStdString());
        run.err = driver.readAllStandardError().toStdString();
        return run;
    }

    // The argument lists of the recorder's runs, sorted; waits until Count
    // runs have written theirs (the program does not wait for the viewer).
    std::vector<Args> Launches(std::size_t count)
    {
        const QDir folder(QString::fromStdString(Dir("launches")));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        QStringList files;
        while (true) {
            files = folder.entryList({"launch.*"}, QDir::Files).filter(QRegularExpression("^launch\\.\\d+$"));
            if (static_cast<std::size_t>(files.size()) >= count ||
                std::chrono::steady_clock::now() > deadline)
                break;
            QThread::msleep(20);
        }
        std::vector<Args> out;
        for (const QString& name : files) {
            QFile f(folder.filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            Args args;
            for (const QByteArray& a : f.readAll().split('\0'))
                args.push_back(a.toStdString());
            args.pop_back(); // after the last NUL
            out.push_back(args);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    QTemporaryDir xdg;
};

TEST_F(DesktopViewerTest, ClickStartsTheDefaultApplicationOnThePageDocument)
{
    RegisterRecorder();
    const std::string root = Dir("cd") + "/";
    const DriverRun run = Drive(root, {"de:0", "en:18"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.lines, (std::vector<std::string>{"children none"})) << run.err;
    EXPECT_EQ(Launches(2), (std::vector<Args>{{root + "tyvo01.pdf"}, {root + "tyvo19.pdf"}}));
}

TEST_F(DesktopViewerTest, MediaRootWithBlanksAndQuotesArrivesAsOneArgument)
{
    RegisterRecorder();
    const std::string root = Dir("Glyphora CD \"Starter\" 'x' $HOME") + "/";
    const DriverRun run = Drive(root, {"en:2"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.lines, (std::vector<std::string>{"children none"})) << run.err;
    EXPECT_EQ(Launches(1), (std::vector<Args>{{root + "tyvo03.pdf"}}));
}

// The Linux platform names the Debian package of a viewer, not a reader for
// Windows.
TEST_F(DesktopViewerTest, NoDefaultApplicationTellsInEachLanguage)
{
    const std::string root = Dir("cd") + "/";
    const DriverRun run = Drive(root, {"de:0", "en:0"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> expected = {
        "box Zur Anzeige dieses Dokuments ist ein PDF-Betrachter erforderlich, der auf Ihrem "
        "System nicht installiert ist. Installieren Sie zum Beispiel das Debian-Paket evince "
        "(sudo apt-get install evince).",
        "box A PDF viewer is required to display this document but none is installed on your "
        "computer. Install one, for example the Debian package evince "
        "(sudo apt-get install evince).",
        "children none"};
    EXPECT_EQ(run.lines, expected) << run.err;
    EXPECT_TRUE(Launches(0).empty());
}

} // namespace
