// glyphora-preview's refusals, run as a program.
#include "TestSupport.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct ToolRun {
    int code = -1; // -1: did not end normally
    std::string out, err;
};

// Runs the preview on a display platform that does not exist: a run that got
// as far as making windows would stop there instead of ending with its code.
ToolRun RunPreview(const QStringList& args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "glyphora-no-display");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(GLYPHORA_PREVIEW), args);
    ToolRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

TEST(Preview, RefusesWithOneLineAndCodeTwoBeforeAnyWindow)
{
    MediaFixture media;
    MediaFixture::Options none;
    none.systemFolder = false;
    MediaFixture noSystem(none);
    std::string noSlash = media.Root();
    noSlash.pop_back();
    const QString root = QString::fromStdString(media.Root());
    struct Case {
        QStringList args;
        std::string says;
    } cases[] = {
        {{}, "usage: glyphora-preview ROOT/ WINDOW [ROW...]"},
        {{root}, "usage: glyphora-preview ROOT/ WINDOW [ROW...]"},
        {{root, "nonesuch"}, "unknown window \"nonesuch\""},
        {{root, "Samples"}, "unknown window \"Samples\""},
        {{QString::fromStdString(noSystem.Root()), "samples"}, "no QMSYS folder"},
        {{QString::fromStdString(noSlash), "samples"}, "no QMSYS folder"},
        {{"/", "samples"}, "no QMSYS folder"},
        {{root, "order"}, "order needs a product row (1 to 15)"},
        {{root, "order", "11", "16"}, "\"16\" is not a product row (1 to 15)"},
        {{root, "order", "0"}, "\"0\" is not a product row"},
        {{root, "order", "11 "}, "\"11 \" is not a product row"},
        {{root, "quit", "2", "-2"}, "\"-2\" is not a product row"},
        {{root, "quit", "x"}, "\"x\" is not a product row"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunPreview(c.args);
        const std::string args = c.args.join(' ').toStdString();
        EXPECT_EQ(run.code, 2) << args << "\n" << run.err;
        EXPECT_EQ(run.err.find(c.says), std::string("glyphora-preview: ").size()) << args << "\n" << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(!run.err.empty() && run.err.back() == '\n') << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    // The same display platform stops a run that gets as far as its windows.
    EXPECT_EQ(RunPreview({root, "samples"}).code, -1);
    EXPECT_EQ(RunPreview({root, "order", "1", "15"}).code, -1);
    EXPECT_EQ(RunPreview({root, "quit"}).code, -1);
}

// On a platform that shows windows (offscreen) each window comes up and
// stays until it is closed: the run must not end by itself, the start-up
// having built the windows it shows.
TEST(Preview, ShowsEachWindowAndWaitsForIt)
{
    MediaFixture media;
    const QString root = QString::fromStdString(media.Root());
    const QStringList runs[] = {{root, "samples"}, {root, "order", "11"}, {root, "quit", "2"}};
    for (const QStringList& args : runs) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(GLYPHORA_PREVIEW), args);
        ASSERT_TRUE(process.waitForStarted());
        const bool ended = process.waitForFinished(3000);
        EXPECT_FALSE(ended) << "ended with " << process.exitCode() << " ("
                            << (process.exitStatus() == QProcess::CrashExit ? "crashed" : "exited") << "): "
                            << process.readAllStandardError().toStdString();
        process.kill();
        process.waitForFinished();
    }
}

} // namespace
