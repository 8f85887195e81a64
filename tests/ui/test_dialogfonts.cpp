#include "platform/Zkprgman.h"
#include "ui/Controls.h"
#include "ui/DialogFonts.h"
#include "FakePlatform.h"
#include "ProgramState.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Sizes are set in pixels because the tests read pixelSize() back, and Qt returns -1 there for a
// font sized in points.
QFont Design(const char* family, int px = 11)
{
    QFont f(family);
    f.setPixelSize(px);
    return f;
}

// One control for each place the rules tell apart: directly on the window, in a panel, in a group
// box in either, and on a notebook page. The form owns them all through Qt's parent links, so the
// pointers are valid only as long as the Window lives.
struct Window {
    QWidget form;
    QLabel* small;       // "Small Fonts" on the window
    QLabel* arial;       // "Arial" on the window
    QLabel* inherits;    // no font of its own
    QPlainTextEdit* memo;
    QCheckBox* check;
    TPanel* panel;
    QLabel* inPanel;
    QGroupBox* groupInPanel;
    QLabel* inGroupInPanel;
    QPlainTextEdit* memoInGroupInPanel;
    QGroupBox* groupOnWindow;
    QLabel* inGroupOnWindow;
    QTabWidget* notebook;
    QLabel* onPage;
    QCheckBox* checkOnPage;

    // Setting a font explicitly stops the control from following its parent's face. Without it, a
    // change to the form would spread down and look as if a rule had picked the control itself.
    template <class T> T* Own(T* w, const char* family)
    {
        w->setFont(Design(family));
        return w;
    }

    Window()
    {
        form.setFont(Design("MS Sans Serif"));
        small = Own(new QLabel("s", &form), "Small Fonts");
        // Replaces the 11 pixels Own has just set with 9, so that a rule which resets the size
        // along with the name would be noticed.
        small->setFont(Design("Small Fonts", 9));
        arial = Own(new QLabel("a", &form), "Arial");
        inherits = new QLabel("i", &form);
        memo = Own(new QPlainTextEdit(&form), "MS Sans Serif");
        check = Own(new QCheckBox("c", &form), "MS Sans Serif");
        panel = Own(new TPanel(&form), "MS Sans Serif");
        inPanel = Own(new QLabel("p", panel), "MS Sans Serif");
        groupInPanel = Own(new QGroupBox("g", panel), "MS Sans Serif");
        inGroupInPanel = Own(new QLabel("gl", groupInPanel), "MS Sans Serif");
        memoInGroupInPanel = Own(new QPlainTextEdit(groupInPanel), "MS Sans Serif");
        groupOnWindow = Own(new QGroupBox("w", &form), "MS Sans Serif");
        inGroupOnWindow = Own(new QLabel("wl", groupOnWindow), "MS Sans Serif");
        notebook = new QTabWidget(&form);
        // The page has no parent until addTab hands it to the notebook, which then owns it and the
        // two controls on it.
        auto* page = new QWidget;
        onPage = Own(new QLabel("n", page), "Small Fonts");
        checkOnPage = Own(new QCheckBox("nc", page), "MS Sans Serif");
        notebook->addTab(page, "1");
    }
};

class DialogFontsTest : public ::testing::Test {
protected:
    // TestApp comes first because Qt needs its application object before a widget is built. The
    // font key then exists but is empty: a list that can be read and names no Tahoma, to which
    // each test adds what it needs.
    void SetUp() override
    {
        TestApp();
        platform.registry[FontsKeyNT] = {};
    }
    // Members are destroyed in reverse order, so the platform is taken out of use before the
    // object it points to goes, and the program state guard ends last.
    ProgramStateGuard state;
    FakePlatform platform;
    ScopedPlatform use{&platform};
};

TEST_F(DialogFontsTest, WithTahomaWindowsAndDialogsDifferInReach)
{
    platform.registry[FontsKeyNT]["Tahoma (TrueType)"] = "TAHOMA.TTF";
    Window w;
    AdaptWindowFonts(&w.form);
    EXPECT_EQ(DesignFace(&w.form), "Tahoma");
    EXPECT_EQ(DesignFace(w.small), "Tahoma");
    EXPECT_EQ(w.small->font().pixelSize(), 9); // only the name changes
    EXPECT_EQ(DesignFace(w.arial), "Arial");
    EXPECT_EQ(DesignFace(w.inherits), "Tahoma"); // follows the window
    EXPECT_EQ(DesignFace(w.memo), "Tahoma");
    EXPECT_EQ(DesignFace(w.check), "MS Sans Serif");
    EXPECT_EQ(DesignFace(w.inPanel), "MS Sans Serif");  // panels are not entered
    EXPECT_EQ(DesignFace(w.onPage), "Tahoma");          // notebook pages are
    EXPECT_EQ(DesignFace(w.checkOnPage), "MS Sans Serif");
    EXPECT_EQ(DesignFace(w.groupOnWindow), "MS Sans Serif");

    Window d;
    // A second, untouched window is needed, as the first already has Tahoma in places. The check
    // box shows the difference in reach: the window rule left it at MS Sans Serif, the dialog rule
    // changes it.
    AdaptDialogFonts(&d.form);
    EXPECT_EQ(DialogFontName, "Tahoma");
    EXPECT_EQ(DesignFace(d.check), "Tahoma");
    EXPECT_EQ(DesignFace(d.inPanel), "Tahoma");
    EXPECT_EQ(DesignFace(d.groupInPanel), "Tahoma");
    EXPECT_EQ(DesignFace(d.inGroupInPanel), "Tahoma");
    EXPECT_EQ(DesignFace(d.memoInGroupInPanel), "MS Sans Serif"); // memos in group boxes stay
    EXPECT_EQ(DesignFace(d.groupOnWindow), "MS Sans Serif");      // not on the window itself
    EXPECT_EQ(DesignFace(d.inGroupOnWindow), "MS Sans Serif");
    EXPECT_EQ(DesignFace(d.panel), "MS Sans Serif"); // a panel matches no rule
    EXPECT_EQ(DesignFace(d.checkOnPage), "Tahoma");
}

// The value "x" names no real font file, so the result rests on the entry's name. This name is
// enough for dialogs but leaves windows as designed.
TEST_F(DialogFontsTest, OnlyTahomaStandardSwitchesTheDialogsAlone)
{
    platform.registry[FontsKeyNT]["Tahoma Standard (TrueType)"] = "x";
    Window w, d;
    AdaptWindowFonts(&w.form);
    AdaptDialogFonts(&d.form);
    EXPECT_EQ(DesignFace(w.small), "Small Fonts");
    EXPECT_EQ(DesignFace(&w.form), "MS Sans Serif");
    EXPECT_EQ(DialogFontName, "Tahoma");
    EXPECT_EQ(DesignFace(d.small), "Tahoma");
}

// The first two calls must run before Tahoma is added, since they are what fixes the answer for
// the rest of the run.
TEST_F(DialogFontsTest, WithoutTahomaNothingChangesAndTheSystemIsAskedOnce)
{
    Window w, d;
    AdaptWindowFonts(&w.form);
    AdaptDialogFonts(&d.form);
    EXPECT_EQ(DesignFace(w.small), "Small Fonts");
    EXPECT_EQ(DesignFace(d.check), "MS Sans Serif");
    EXPECT_EQ(DialogFontName, "");

    // installed later in the run: not noticed
    platform.registry[FontsKeyNT]["Tahoma (TrueType)"] = "x";
    // Counted after the entry is added and before the second round, so an equal count afterwards
    // means that neither adaptation read the registry again.
    const auto asked = platform.registryLog.size();
    Window w2;
    AdaptWindowFonts(&w2.form);
    AdaptDialogFonts(&w2.form);
    EXPECT_EQ(platform.registryLog.size(), asked);
    EXPECT_EQ(DesignFace(w2.small), "Small Fonts");
}

// The key still holds the empty list from SetUp, which alone would mean no Tahoma. Only the lock
// makes the difference here.
TEST_F(DialogFontsTest, UnreadableFontListCountsAsInstalled)
{
    platform.lockedKeys.insert(FontsKeyNT);
    Window w;
    AdaptWindowFonts(&w.form);
    EXPECT_EQ(DesignFace(w.small), "Tahoma");
}

// A design face that is not installed is drawn in the first of its
// metric-compatible stand-ins that is, in every style, and not in whatever
// face the system would pick for an unknown name.
TEST(DesignFaces, MissingFacesAreDrawnInTheirFirstInstalledStandIn)
{
    TestApp();
    const QStringList installed = QFontDatabase::families();
    // Qt may list a family with its foundry in brackets, so "Tahoma" matches "tahoma" and "Tahoma
    // [x]", but not "Tahoma Standard".
    auto isInstalled = [&](const QString& family) {
        return std::any_of(installed.begin(), installed.end(), [&](const QString& f) {
            return f.compare(family, Qt::CaseInsensitive) == 0 || f.startsWith(family + " [", Qt::CaseInsensitive);
        });
    };
    // The order is part of what is checked: with Arimo and DejaVu Sans installed but not
    // Liberation Sans, Arimo is expected. Tahoma has its own list, which starts with DejaVu Sans.
    const QStringList sans = {"Liberation Sans", "Arimo", "DejaVu Sans"};
    const struct {
        const char* face;
        QStringList standIns;
    } faces[] = {{"MS Sans Serif", sans},
                 {"Small Fonts", sans},
                 {"Arial", sans},
                 {"Tahoma", {"DejaVu Sans", "Liberation Sans"}}};
    // Counts the faces really compared, so that a system with every face installed fails the test
    // instead of passing it with nothing checked.
    int checked = 0;
    for (const auto& f : faces) {
        SCOPED_TRACE(f.face);
        if (isInstalled(f.face))
            continue;
        const auto standIn = std::find_if(f.standIns.begin(), f.standIns.end(), isInstalled);
        // ASSERT leaves the test here, so standIn is not dereferenced at the end of the list
        // below.
        ASSERT_NE(standIn, f.standIns.end()) << "no stand-in installed (scripts/debian-packages.txt)";
        for (const bool bold : {false, true}) {
            // QFont keeps the name that was asked for; QFontInfo gives the family Qt matched to
            // it, which is the one to compare.
            QFont font = Design(f.face);
            font.setBold(bold);
            EXPECT_EQ(QFontInfo(font).family().toStdString(), standIn->toStdString()) << (bold ? "bold" : "regular");
        }
        ++checked;
    }
    EXPECT_GT(checked, 0) << "every design face is installed: nothing stands in";
}

// Controls are given design faces through SetDesignFont: Qt is asked for the
// family that draws the face, and the face stays with the control, so that
// the Tahoma rules still tell "MS Sans Serif" from "Arial" where one stand-in
// draws both.
TEST_F(DialogFontsTest, DesignFontsDrawInTheStandInAndKeepTheirFace)
{
    QWidget form;
    SetDesignFont(&form, Design("MS Sans Serif"));
    auto* arial = new QLabel("a", &form);
    SetDesignFont(arial, Design("Arial", 13));
    auto* small = new QLabel("s", &form);
    SetDesignFont(small, Design("Small Fonts", 9));
    auto* inherits = new QLabel("i", &form);

    for (const char* face : {"MS Sans Serif", "Arial", "Small Fonts"}) {
        SCOPED_TRACE(face);
        // The same family Qt itself takes for the face through its substitutes.
        EXPECT_EQ(InstalledFamily(face), QFontInfo(Design(face)).family());
    }
    EXPECT_EQ(form.font().family(), InstalledFamily("MS Sans Serif"));
    EXPECT_EQ(arial->font().family(), InstalledFamily("Arial"));
    EXPECT_EQ(arial->font().pixelSize(), 13);
    EXPECT_EQ(DesignFace(&form), "MS Sans Serif");
    EXPECT_EQ(DesignFace(arial), "Arial");
    EXPECT_EQ(DesignFace(small), "Small Fonts");
    EXPECT_EQ(DesignFace(inherits), "MS Sans Serif"); // follows the window

    // DesignFontOf gives a font that still carries the design face. Starting from form.font()
    // would pass on the drawing family's name, and the new label would lose "MS Sans Serif".
    QFont bold = DesignFontOf(&form);
    bold.setBold(true);
    auto* sum = new QLabel("b", &form);
    SetDesignFont(sum, bold);
    EXPECT_EQ(DesignFace(sum), "MS Sans Serif");
    EXPECT_TRUE(sum->font().bold());

    // A font set another way afterwards is taken as it is.
    auto* replaced = new QLabel("r", &form);
    // A face is recorded first, so the check below shows that a later plain setFont wins over the
    // record.
    SetDesignFont(replaced, Design("Small Fonts"));
    replaced->setFont(Design("Courier New"));
    EXPECT_EQ(DesignFace(replaced), "Courier New");

    // Added only now, which works because no adaptation has run earlier in this test and so no
    // answer is remembered yet.
    platform.registry[FontsKeyNT]["Tahoma (TrueType)"] = "TAHOMA.TTF";
    AdaptWindowFonts(&form);
    EXPECT_EQ(DesignFace(&form), "Tahoma");
    EXPECT_EQ(form.font().family(), InstalledFamily("Tahoma"));
    EXPECT_EQ(DesignFace(small), "Tahoma");
    EXPECT_EQ(small->font().pixelSize(), 9);
    EXPECT_EQ(DesignFace(arial), "Arial"); // not a design face the rule changes
    EXPECT_EQ(arial->font().family(), InstalledFamily("Arial"));
    EXPECT_EQ(DesignFace(inherits), "Tahoma");
}

} // namespace
