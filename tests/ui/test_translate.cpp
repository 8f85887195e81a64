/*
 * Runs TranslateCaptions over a widget tree and over short caption tables, and LanguageForLocale
 * over a list of locale ids. A table row holds one caption in three columns; a text equal to any
 * column of a row is replaced by the column whose number is passed in. Tree places known texts in
 * nested containers, so a changed text shows that the walk got there and an unchanged one that it
 * did not. The widget tests call TestApp first, since Qt widgets need an application object.
 */
#include "app/Language.h"
#include "ui/Controls.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// With target 1 both "Zwei" and "2" become "Two && more". "Nichts", used below, stands in no row
// and must stay as it is.
const std::vector<TCaptionTriple> Table = {
    {"Eins", "One", "1"},
    {"Zwei", "Two && more", "2"},
    {"Fenster", "Window", "?"},
};

// A window with one control of every kind in every container the walk knows,
// plus the places it does not enter.
struct Tree {
    // Owns the whole tree: the other widgets hang below it as Qt children and are deleted with it,
    // so the pointers are good only while the Tree lives.
    QWidget form;
    TLabel* direct;
    QPushButton* button;
    QCheckBox* check;
    QRadioButton* radio;
    QGroupBox* group;
    QLabel* inGroup;
    QLabel* inScrollInGroup;
    TPanel* panel;
    QLabel* inPanel;
    QLabel* inScrollInPanel;
    QGroupBox* groupInPanel;
    QLabel* inGroupInPanel; // not entered
    QScrollArea* scroll;
    QLabel* inScroll;
    QTabWidget* notebook;
    QLabel* onPage;
    QLabel* inGroupOnPage;
    QLabel* inNotebookOnPage;
    QLabel* deeper; // a panel on a page: not entered
    QTabBar* tabs;
    QLabel* unmatched;

    static QScrollArea* MakeScroll(QWidget* parent, QLabel** child, const char* text)
    {
        auto* s = new QScrollArea(parent);
        // A scroll area shows a single widget, so the label sits in an inner one. It starts
        // without a parent, and setWidget hands it to the area.
        auto* inner = new QWidget;
        *child = new QLabel(text, inner);
        s->setWidget(inner);
        return s;
    }

    Tree()
    {
        form.setWindowTitle("Fenster");
        direct = new TLabel(&form, "Eins");
        button = new QPushButton("Zwei", &form);
        check = new QCheckBox("1", &form);
        radio = new QRadioButton("2", &form);
        group = new QGroupBox("Eins", &form);
        inGroup = new QLabel("Zwei", group);
        MakeScroll(group, &inScrollInGroup, "Eins");
        panel = new TPanel(&form);
        inPanel = new QLabel("Eins", panel);
        MakeScroll(panel, &inScrollInPanel, "Zwei");
        groupInPanel = new QGroupBox("Eins", panel);
        inGroupInPanel = new QLabel("Eins", groupInPanel);
        scroll = MakeScroll(&form, &inScroll, "Eins");
        notebook = new QTabWidget(&form);
        auto* page = new QWidget;
        onPage = new QLabel("Eins", page);
        auto* g = new QGroupBox("x", page);
        inGroupOnPage = new QLabel("Zwei", g);
        // The notebook inside the page is a bare stacked widget without tabs; its label is
        // expected to be translated like one on a tab page.
        auto* innerBook = new QStackedWidget(page);
        auto* innerPage = new QWidget;
        inNotebookOnPage = new QLabel("Eins", innerPage);
        innerBook->addWidget(innerPage);
        auto* p = new TPanel(page);
        deeper = new QLabel("Eins", p);
        notebook->addTab(page, "Eins"); // page tabs are not captions of the walk
        tabs = new QTabBar(&form);
        tabs->addTab("Eins");
        tabs->addTab("Nichts");
        unmatched = new QLabel("Nichts", &form);
    }
};

TEST(TranslateCaptions, EveryContainerKindBothDirections)
{
    TestApp();
    Tree t;
    TranslateCaptions(&t.form, 1, Table);
    EXPECT_EQ(t.form.windowTitle(), "Window");
    EXPECT_EQ(t.direct->Caption(), "One");
    EXPECT_EQ(t.button->text(), "Two && more"); // buttons show "&&" as "&" themselves
    EXPECT_EQ(t.check->text(), "One");           // third column matches
    EXPECT_EQ(t.radio->text(), "Two && more");
    EXPECT_EQ(t.group->title(), "One");
    EXPECT_EQ(t.inGroup->text(), "Two && more");
    EXPECT_EQ(t.inScrollInGroup->text(), "One");
    EXPECT_EQ(t.inPanel->text(), "One");
    EXPECT_EQ(t.inScrollInPanel->text(), "Two && more");
    EXPECT_EQ(t.groupInPanel->title(), "One");
    EXPECT_EQ(t.inGroupInPanel->text(), "Eins"); // group box inside a panel is not entered
    EXPECT_EQ(t.inScroll->text(), "One");
    EXPECT_EQ(t.onPage->text(), "One");
    EXPECT_EQ(t.inGroupOnPage->text(), "Two && more");
    EXPECT_EQ(t.inNotebookOnPage->text(), "One");
    EXPECT_EQ(t.deeper->text(), "Eins");
    EXPECT_EQ(t.notebook->tabText(0), "Eins");
    EXPECT_EQ(t.tabs->tabText(0), "One");
    EXPECT_EQ(t.tabs->tabText(1), "Nichts");
    EXPECT_EQ(t.unmatched->text(), "Nichts");

    // The second pass starts from the texts the first one left: "Two && more" is found in column 1
    // of its row and gives way to "Zwei" from column 0.
    TranslateCaptions(&t.form, 0, Table);
    EXPECT_EQ(t.form.windowTitle(), "Fenster");
    EXPECT_EQ(t.direct->Caption(), "Eins");
    EXPECT_EQ(t.button->text(), "Zwei");
    EXPECT_EQ(t.inScrollInPanel->text(), "Zwei");
    EXPECT_EQ(t.tabs->tabText(0), "Eins");
    EXPECT_EQ(t.unmatched->text(), "Nichts");
}

// Rows are applied in table order to the text as it stands at that moment, so the order of the
// rows is part of the result.
TEST(TranslateCaptions, LaterRowsSeeEarlierChanges)
{
    TestApp();
    QWidget form;
    auto* label = new TLabel(&form, "A");
    const std::vector<TCaptionTriple> chain = {{"A", "B", "?"}, {"X", "B", "Y"}};
    TranslateCaptions(&form, 2, chain); // A -> "?" ; then "?" matches nothing further
    EXPECT_EQ(label->Caption(), "?");
    label->SetCaption("A");
    TranslateCaptions(&form, 1, chain); // A -> B, then B matches row 2 -> B
    EXPECT_EQ(label->Caption(), "B");
    const std::vector<TCaptionTriple> onward = {{"A", "B", "?"}, {"B", "C", "?"}};
    label->SetCaption("A");
    TranslateCaptions(&form, 0, onward); // A -> A (column 0), B row untouched
    EXPECT_EQ(label->Caption(), "A");
    TranslateCaptions(&form, 1, onward); // A -> B -> C
    EXPECT_EQ(label->Caption(), "C");
    // comparisons are exact
    label->SetCaption("a");
    TranslateCaptions(&form, 1, onward);
    EXPECT_EQ(label->Caption(), "a");
}

TEST(DetectLanguage, LocalesTable)
{
    // The low ten bits of a locale id name the primary language: 0x0C07 & 0x3FF is 7, German, as
    // in the first five entries. 0x100C gives 0x0C and 0x0810 gives 0x10, so these fall to 1, as
    // does the id 0.
    struct {
        unsigned id;
        int language;
    } cases[] = {{0x0407, 0}, {0x0C07, 0}, {0x0807, 0}, {0x1007, 0}, {0x1407, 0},
                 {0x0409, 1}, {0x100C, 1}, {0x0810, 1}, {0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(LanguageForLocale(c.id), c.language) << std::hex << c.id;
}

} // namespace
